#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tb {

/// FNV-1a over the fields a frame's state hash covers. Doubles are hashed by their bits after
/// normalising -0 to 0, so equal values hash alike.
class StateHasher {
public:
    void add_bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ULL;
    }
    void add(std::int64_t v) { add_bytes(&v, sizeof v); }
    void add(double v) {
        if (v == 0.0) v = 0.0;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add_bytes(&bits, sizeof bits);
    }
    void add(std::string_view s) { add(static_cast<std::int64_t>(s.size())); add_bytes(s.data(), s.size()); }
    [[nodiscard]] std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ULL;
};

} // namespace tb
