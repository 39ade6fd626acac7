#pragma once
#include <cstdint>
#include <functional>

namespace tb {

/// A reference to an instance that survives its destruction: the slot may be reused, but
/// the generation then differs, so a stale handle finds nothing.
struct Handle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t gen = 0;

    [[nodiscard]] constexpr bool is_none() const { return slot == UINT32_MAX; }
    friend constexpr bool operator==(Handle, Handle) = default;
};

inline constexpr Handle noone{};

} // namespace tb

template <> struct std::hash<tb::Handle> {
    std::size_t operator()(tb::Handle h) const noexcept {
        return (static_cast<std::size_t>(h.gen) << 32) ^ h.slot;
    }
};
