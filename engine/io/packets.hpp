#pragma once
// Little-endian typed packet fields. The reader validates every field and keeps a sticky
// error naming the first field that failed; it never asserts on input.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb::io {

class ByteWriter {
  public:
    void u8(std::uint8_t v);
    void s8(std::int8_t v);
    void u16(std::uint16_t v);
    void s16(std::int16_t v);
    void u32(std::uint32_t v);
    void s32(std::int32_t v);
    void f32(float v);
    void f64(double v);
    /// A bool field: one byte, 0 or 1.
    void flag(bool v);
    /// UTF-8 text, ended by a zero byte (text after an embedded zero byte is not written).
    void text(std::string_view s);
    /// Starts over, keeping the buffer's capacity (one buffer reused for every request).
    void clear() { buf_.clear(); }
    [[nodiscard]] std::size_t size() const { return buf_.size(); }
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return buf_; }
    [[nodiscard]] std::vector<std::uint8_t> take() { return std::move(buf_); }

  private:
    std::vector<std::uint8_t> buf_;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    // Each read names its field for the error; on failure it returns 0 / "" and sets error.
    std::uint8_t u8(const char* field);
    std::int8_t s8(const char* field);
    std::uint16_t u16(const char* field);
    std::int16_t s16(const char* field);
    std::uint32_t u32(const char* field);
    std::int32_t s32(const char* field);
    float f32(const char* field);  // NaN and infinities are errors
    double f64(const char* field); // NaN and infinities are errors
    /// A bool field: anything but 0 or 1 is an error.
    bool flag(const char* field);
    /// Zero-ended UTF-8 text of at most `max_len` bytes; a missing end, a longer text or
    /// bytes that are not UTF-8 are errors.
    std::string text(const char* field, std::size_t max_len = 4096);
    /// Skips `n` bytes (filler); past the end is an error.
    void skip(const char* field, std::size_t n);
    /// Reads and checks a range; out of range is an error.
    int u8_in(const char* field, int lo, int hi);
    int u16_in(const char* field, int lo, int hi);
    int s16_in(const char* field, int lo, int hi);
    int s32_in(const char* field, int lo, int hi);
    double f64_in(const char* field, double lo, double hi);
    [[nodiscard]] bool ok() const { return error_.empty(); }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] std::size_t remaining() const { return ok() ? data_.size() - pos_ : 0; }
    /// Bytes read so far.
    [[nodiscard]] std::size_t position() const { return pos_; }

  private:
    bool need(std::size_t n, const char* field);
    void fail(const char* field, const char* why);
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace tb::io
