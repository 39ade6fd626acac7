/*
 * Encodes and decodes packet fields as consecutive bytes, lowest byte first and without padding.
 * The writer appends to one growing buffer, while the reader moves a position through bytes it
 * does not own, so they must outlive it. Reads check the remaining length first, and the first
 * failure is kept and turns every later read into a zero or empty result. A caller can thus read a
 * whole packet and test ok() once at the end. Both sides must agree on the field order, since no
 * names or types are written.
 */
#include "engine/io/packets.hpp"

#include <bit>
#include <cmath>

namespace tb::io {

namespace {
// Little-endian, whatever the host's byte order.
template <typename U> void put_le(std::vector<std::uint8_t>& buf, U v) {
    // The cast keeps the low byte of each shift, so a 16-bit 0x1234 goes out as 34 then 12.
    for (std::size_t i = 0; i < sizeof(U); ++i)
        buf.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Does no length check of its own: callers run need() for sizeof(U) bytes first.
template <typename U> U get_le(std::span<const std::uint8_t> d, std::size_t pos) {
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i)
        v = static_cast<U>(v | (static_cast<U>(d[pos + i]) << (8 * i)));
    return v;
}

// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte's high bits give n, the count of continuation bytes, and its low bits
        // start the code point. For E2 82 AC, n is 2 and cp goes 0x2, 0x82, 0x20AC. A stray
        // continuation byte matches no pattern and is refused.
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else
            return false;
        if (i + n >= s.size()) return false; // the sequence is cut short
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Indexed by n, the smallest code point that needs that many continuation bytes: C0 80
        // decodes to 0 with n = 1, below 0x80, so it is refused as overlong.
        static constexpr std::uint32_t min_for[] = {0, 0x80, 0x800, 0x10000};
        if (cp < min_for[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}
} // namespace

void ByteWriter::u8(std::uint8_t v) {
    buf_.push_back(v);
}
void ByteWriter::s8(std::int8_t v) {
    buf_.push_back(static_cast<std::uint8_t>(v));
}
void ByteWriter::u16(std::uint16_t v) {
    put_le(buf_, v);
}
void ByteWriter::s16(std::int16_t v) {
    put_le(buf_, static_cast<std::uint16_t>(v));
}
void ByteWriter::u32(std::uint32_t v) {
    put_le(buf_, v);
}
void ByteWriter::s32(std::int32_t v) {
    put_le(buf_, static_cast<std::uint32_t>(v));
}
void ByteWriter::f32(float v) {
    put_le(buf_, std::bit_cast<std::uint32_t>(v));
}
void ByteWriter::f64(double v) {
    put_le(buf_, std::bit_cast<std::uint64_t>(v));
}
void ByteWriter::flag(bool v) {
    buf_.push_back(v ? 1 : 0);
}

void ByteWriter::text(std::string_view s) {
    // The reader stops at the first zero byte, so anything written after one would be taken for
    // the next field.
    const auto end = s.find('\0');
    if (end != std::string_view::npos) s = s.substr(0, end);
    buf_.insert(buf_.end(), s.begin(), s.end());
    buf_.push_back(0);
}

void ByteReader::fail(const char* field, const char* why) {
    if (!error_.empty()) return; // the first failure names the culprit
    error_ = std::string(field ? field : "?") + ": " + why;
}

bool ByteReader::need(std::size_t n, const char* field) {
    if (!ok()) return false;
    // Subtracting cannot wrap because pos_ never passes the end, whereas pos_ + n could overflow
    // for a huge n.
    if (data_.size() - pos_ < n) {
        fail(field, "past the end of the packet");
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8(const char* field) {
    if (!need(1, field)) return 0;
    return data_[pos_++];
}

std::int8_t ByteReader::s8(const char* field) {
    return static_cast<std::int8_t>(u8(field));
}

std::uint16_t ByteReader::u16(const char* field) {
    if (!need(2, field)) return 0;
    const auto v = get_le<std::uint16_t>(data_, pos_);
    pos_ += 2;
    return v;
}

std::int16_t ByteReader::s16(const char* field) {
    return static_cast<std::int16_t>(u16(field));
}

std::uint32_t ByteReader::u32(const char* field) {
    if (!need(4, field)) return 0;
    const auto v = get_le<std::uint32_t>(data_, pos_);
    pos_ += 4;
    return v;
}

std::int32_t ByteReader::s32(const char* field) {
    return static_cast<std::int32_t>(u32(field));
}

float ByteReader::f32(const char* field) {
    if (!need(4, field)) return 0.0f;
    const float v = std::bit_cast<float>(get_le<std::uint32_t>(data_, pos_));
    // Checked before pos_ moves, so position() still points at the start of the refused field.
    if (!std::isfinite(v)) {
        fail(field, "not a finite number");
        return 0.0f;
    }
    pos_ += 4;
    return v;
}

double ByteReader::f64(const char* field) {
    if (!need(8, field)) return 0.0;
    const double v = std::bit_cast<double>(get_le<std::uint64_t>(data_, pos_));
    if (!std::isfinite(v)) {
        fail(field, "not a finite number");
        return 0.0;
    }
    pos_ += 8;
    return v;
}

bool ByteReader::flag(const char* field) {
    if (!need(1, field)) return false;
    const std::uint8_t v = data_[pos_];
    if (v > 1) {
        fail(field, "not 0 or 1");
        return false;
    }
    ++pos_;
    return v == 1;
}

std::string ByteReader::text(const char* field, std::size_t max_len) {
    if (!ok()) return {};
    std::size_t end = pos_;
    while (end < data_.size() && data_[end] != 0) {
        // Tested only on a non-zero byte, so a text of exactly max_len bytes passes: with max_len
        // 3, "abc" and its zero are read, while a fourth letter fails.
        if (end - pos_ >= max_len) {
            fail(field, "text too long");
            return {};
        }
        ++end;
    }
    if (end == data_.size()) {
        fail(field, "text without its end");
        return {};
    }
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), end - pos_);
    if (!valid_utf8(s)) {
        fail(field, "text is not UTF-8");
        return {};
    }
    pos_ = end + 1;
    return s;
}

void ByteReader::skip(const char* field, std::size_t n) {
    if (need(n, field)) pos_ += n;
}

int ByteReader::u8_in(const char* field, int lo, int hi) {
    const int v = u8(field);
    // The 0 returned on failure may lie inside or outside lo..hi, so only ok() tells it from a
    // real value. By now pos_ has already moved past the refused byte.
    if (ok() && (v < lo || v > hi)) {
        fail(field, "out of range");
        return 0;
    }
    return ok() ? v : 0;
}

int ByteReader::u16_in(const char* field, int lo, int hi) {
    const int v = u16(field);
    if (ok() && (v < lo || v > hi)) {
        fail(field, "out of range");
        return 0;
    }
    return ok() ? v : 0;
}

int ByteReader::s16_in(const char* field, int lo, int hi) {
    const int v = s16(field);
    if (ok() && (v < lo || v > hi)) {
        fail(field, "out of range");
        return 0;
    }
    return ok() ? v : 0;
}

int ByteReader::s32_in(const char* field, int lo, int hi) {
    const int v = s32(field);
    if (ok() && (v < lo || v > hi)) {
        fail(field, "out of range");
        return 0;
    }
    return ok() ? v : 0;
}

double ByteReader::f64_in(const char* field, double lo, double hi) {
    const double v = f64(field);
    // Written as a negated "inside" test so that a NaN bound refuses the value instead of letting
    // it through.
    if (ok() && !(v >= lo && v <= hi)) {
        fail(field, "out of range");
        return 0.0;
    }
    return ok() ? v : 0.0;
}

} // namespace tb::io
