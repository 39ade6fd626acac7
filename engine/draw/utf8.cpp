/*
 * Decodes, encodes and upper-cases UTF-8 text, and splits drawn text into lines. utf8_next is the
 * one decoder: utf8_upper and utf8_length step through a text with it, and it moves at least one
 * byte per call, so their loops end even on broken input. The line functions work on single bytes,
 * which is enough because '#', '\\' and '\n' are ASCII and never occur inside a multi-byte
 * sequence.
 */
#include "engine/draw/utf8.hpp"

namespace tb {

// Needs pos < s.size(), as the first byte is read unchecked; the bytes after it are bounds-checked
// by cont.
char32_t utf8_next(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    auto cont = [&](std::size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0U) == 0x80U;
    };
    auto bits = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(s[i]) & 0x3FU);
    };
    if (b0 < 0x80U) {
        ++pos;
        return b0;
    }
    // Lead bytes C0 and C1 could only spell ASCII in two bytes, so they count as broken. C3 A9
    // gives (3 << 6) | 0x29 = U+00E9.
    if ((b0 & 0xE0U) == 0xC0U && b0 >= 0xC2U && cont(pos + 1)) {
        const char32_t cp = (static_cast<char32_t>(b0 & 0x1FU) << 6) | bits(pos + 1);
        pos += 2;
        return cp;
    }
    if ((b0 & 0xF0U) == 0xE0U && cont(pos + 1) && cont(pos + 2)) {
        const char32_t cp =
            (static_cast<char32_t>(b0 & 0x0FU) << 12) | (bits(pos + 1) << 6) | bits(pos + 2);
        // Refuses values that fit in two bytes, and the surrogates, which are not characters.
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            pos += 3;
            return cp;
        }
    }
    if ((b0 & 0xF8U) == 0xF0U && cont(pos + 1) && cont(pos + 2) && cont(pos + 3)) {
        const char32_t cp = (static_cast<char32_t>(b0 & 0x07U) << 18) | (bits(pos + 1) << 12) |
                            (bits(pos + 2) << 6) | bits(pos + 3);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            pos += 4;
            return cp;
        }
    }
    // Only the lead byte is skipped, so a good character right after it survives: E2 41 gives
    // U+FFFD, then 'A'.
    ++pos;
    return 0xFFFD;
}

// Picks the shortest form by range and does not validate cp. U+20AC becomes E2 82 AC.
void utf8_append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {
// In the paired ranges the capital sits just before its small letter, but which of the two is odd
// changes from range to range, hence the differing parity tests. U+0142 is even and becomes
// U+0141.
char32_t upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à-þ except ÷
    if (c == 0xFF) return 0x178;                             // ÿ -> Ÿ
    if (c >= 0x100 && c <= 0x137 && (c & 1U)) return c - 1;  // Ā..ķ pairs
    if (c >= 0x139 && c <= 0x148 && !(c & 1U)) return c - 1; // Ĺ..ň pairs
    if (c >= 0x14A && c <= 0x177 && (c & 1U)) return c - 1;  // Ŋ..ŷ pairs
    if (c >= 0x179 && c <= 0x17E && !(c & 1U)) return c - 1; // Ź..ž pairs
    return c;
}
} // namespace

std::string utf8_upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = utf8_next(text, pos);
        // A genuine U+FFFD in the text takes three bytes, so a step of one byte marks a broken
        // one.
        if (cp == 0xFFFD && pos - start == 1) {
            out += text[start]; // keep broken bytes as they were
            continue;
        }
        utf8_append(out, upper(cp));
    }
    return out;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t n = 0, pos = 0;
    while (pos < text.size()) {
        utf8_next(text, pos);
        ++n;
    }
    return n;
}

std::vector<std::string> text_lines(std::string_view text) {
    // Starts with one line, so an empty text gives one empty line and a trailing '#' adds an empty
    // last line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before the plain '#', or the escape would break the line: "a#b\#c" gives "a" and
        // "b#c". A backslash before anything else is kept.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            lines.back() += '#';
            ++i;
        } else if (c == '#' || c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Backslashes need no escape of their own, since text_lines only treats the one directly before a
// '#' as special.
std::string literal_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '#') out += '\\';
        out += c;
    }
    return out;
}

} // namespace tb
