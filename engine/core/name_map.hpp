#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tb {

/// Hashes names the same whether they come as std::string or std::string_view, so lookups by
/// a view build no string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

/// A map from names that is looked up by std::string_view without allocating.
template <class V> using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

} // namespace tb
