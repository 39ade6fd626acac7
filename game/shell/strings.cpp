#include "game/shell/strings.hpp"

#include <cmath>

namespace game {

void string_split_into(std::vector<std::string>& out, std::string_view text, char delimiter) {
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = text.find(delimiter, start);
        if (p == std::string_view::npos) break;
        out.emplace_back(text.substr(start, p - start));
        start = p + 1;
    }
    out.emplace_back(text.substr(start)); // the last field (after the last delimiter)
    out.emplace_back();                   // and the closing empty entry
}

std::string dec_to_hex_pair(double number) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Only the whole part counts; past 2^63 the number has no meaningful low digits anyway.
    double n = std::floor(number);
    if (!(n < 9.2e18)) n = 9.2e18;
    auto v = n > 0 ? static_cast<unsigned long long>(n) : 0ULL;
    while (v > 0) {
        out.insert(out.begin(), digits[v % 16]);
        v /= 16;
    }
    while (out.size() < 2)
        out.insert(out.begin(), '0');
    return out;
}

} // namespace game
