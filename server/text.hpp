#pragma once
// Text helpers of the web service: form decoding, UTF-8 checks, the characters the lists
// reserve, LIKE patterns and the time-trial time form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tbs {

/// A decoded application/x-www-form-urlencoded body. Empty pieces (a leading '&', "&&") are
/// skipped; the first of repeated names wins.
class Form {
  public:
    /// Decodes `body`; `malformed` is set when a value or name is not valid UTF-8 after
    /// decoding or holds a broken percent escape.
    static Form parse(std::string_view body);

    [[nodiscard]] std::optional<std::string_view> get(std::string_view name) const;
    /// The value, or "" when the field is missing.
    [[nodiscard]] std::string_view text(std::string_view name) const;
    [[nodiscard]] bool has(std::string_view name) const { return get(name).has_value(); }
    [[nodiscard]] bool malformed() const { return malformed_; }

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
    bool malformed_ = false;
};

/// Percent-encodes every byte but letters, digits and "-_.~" (for tests and tools).
std::string form_encode(std::string_view value);

[[nodiscard]] bool valid_utf8(std::string_view s);
/// Number of code points of valid UTF-8 text.
[[nodiscard]] std::size_t utf8_length(std::string_view s);
/// The first `n` code points of valid UTF-8 text.
[[nodiscard]] std::string_view utf8_prefix(std::string_view s, std::size_t n);

/// True when `s` is 1 to `max` characters of A-Z a-z 0-9 - _ . (account names and passwords).
[[nodiscard]] bool account_token(std::string_view s, std::size_t max);

/// Removes '$', '#', '|', ';' and control characters, which separate the lists' fields.
[[nodiscard]] std::string strip_separators(std::string_view s);

/// A LIKE pattern that matches `s` as a literal substring, with '\' as the escape character.
[[nodiscard]] std::string like_substring(std::string_view s);

/// A whole decimal number of at most 18 digits (no sign, no blanks), or nothing.
[[nodiscard]] std::optional<std::int64_t> parse_decimal(std::string_view s);

/// A time in frames as minutes, two-digit seconds and two-digit 1/24 s ("1:05:12").
[[nodiscard]] std::string normalizar_tiempo(std::int64_t frames);

} // namespace tbs
