/*
 * Turns a whole piece of text into a finite double, or nullopt if anything is left over.
 */
#include "game/shell/numbers.hpp"

#include <charconv>
#include <cmath>

namespace game {

std::optional<double> parse_number(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    if (s.empty()) return std::nullopt;
    // from_chars does not accept a leading plus.
    if (s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // Rejects trailing text such as "12x", overflow, and the words inf and nan, which from_chars
    // does parse.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace game
