/*
 * Turns request text into checked values and values into the forms that lists and queries need. A
 * body is cut at '&' and '=', percent-decoded and then checked as UTF-8, in that order, because
 * escapes can produce bytes that the raw body does not show. The other helpers keep no state; the
 * two that count or cut code points rely on text that has already passed the UTF-8 check.
 */
#include "server/text.hpp"

namespace tbs {
namespace {

constexpr std::size_t max_fields = 32;

// Returns -1 for a character that is no hex digit, which `decode` takes as a broken escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one name or value; false on a broken escape.
bool decode(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the input: "%41" has size 3 and passes at i = 0, while
            // "%4" is refused before anything past its end is read.
            if (i + 2 >= in.size()) return false;
            const int hi = hex_value(in[i + 1]);
            const int lo = hex_value(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

} // namespace

Form Form::parse(std::string_view body) {
    Form f;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view piece = body.substr(0, amp);
        // The rest is taken before any `continue`, so each turn shortens the body and the loop
        // ends. Without an '&', `piece` is the whole remainder, as substr with npos runs to the
        // end.
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        std::string name;
        std::string value;
        // A piece without '=' becomes a name with an empty value; only the first '=' splits, so
        // "a=b=c" gives "a" the value "b=c".
        const bool ok =
            decode(piece.substr(0, eq), name) &&
            decode(eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1), value);
        if (!ok || !valid_utf8(name) || !valid_utf8(value)) {
            // The bad field is dropped and the rest is still read, so a form can hold usable
            // fields and be malformed too.
            f.malformed_ = true;
            continue;
        }
        // Tested before the limit, so repeats of a known name never count towards it.
        if (f.has(name)) continue;
        // No endpoint takes more than a handful of fields; a body of thousands is refused
        // rather than searched field by field.
        if (f.fields_.size() == max_fields) {
            f.malformed_ = true;
            break;
        }
        f.fields_.emplace_back(std::move(name), std::move(value));
    }
    return f;
}

// The view points into this form's own strings and must not outlive it.
std::optional<std::string_view> Form::get(std::string_view name) const {
    for (const auto& [n, v] : fields_)
        if (n == name) return std::string_view{v};
    return std::nullopt;
}

std::string_view Form::text(std::string_view name) const {
    return get(name).value_or("");
}

std::string form_encode(std::string_view value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        // Without the cast, a byte from 0x80 up could be negative as a plain char, and the shift
        // below would give a negative index into `digits`.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // With n continuation bytes to come, the last sits at i + n, so a sequence cut off by the
        // end of the text fails here.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // `least` is indexed by the number of continuation bytes. C0 80 decodes to 0, below the
        // 0x80 that a two-byte form must reach, so it is refused.
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (const char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

// Cuts just before the lead byte of code point n + 1, so no sequence is split; shorter text comes
// back whole.
std::string_view utf8_prefix(std::string_view s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == n) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

bool account_token(std::string_view s, std::size_t max) {
    if (s.empty() || s.size() > max) return false;
    for (const char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string strip_separators(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up are kept, so multi-byte characters stay whole.
        if (c == '$' || c == '#' || c == '|' || c == ';' || c < 0x20 || c == 0x7F) continue;
        out.push_back(ch);
    }
    return out;
}

// "50%" becomes "%50\%%". SQLite has no default escape character, so the query must say ESCAPE
// '\'.
std::string like_substring(std::string_view s) {
    std::string out = "%";
    for (const char c : s) {
        if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('%');
    return out;
}

std::optional<std::int64_t> parse_decimal(std::string_view s) {
    // Eighteen nines are below the 64-bit limit of about 9.22e18, so the sum cannot overflow.
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Counts 60 frames to the second: 3930 frames are 1 minute, 330 left make 5 seconds, and the last
// 30 give 30 * 2 / 5 = 12, so "1:05:12". Negative times count as 0.
std::string normalizar_tiempo(std::int64_t frames) {
    if (frames < 0) frames = 0;
    const std::int64_t minutes = frames / 3600;
    const std::int64_t seconds = frames % 3600 / 60;
    const std::int64_t ff = frames % 60 * 2 / 5; // floor(frames mod 60 / 2.5)
    auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(minutes) + ":" + two(seconds) + ":" + two(ff);
}

} // namespace tbs
