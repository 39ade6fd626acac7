#pragma once
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

/// FNV-1a over the fields a frame's state hash covers. Doubles are hashed by their bits after
/// normalising -0 to 0, so equal values hash alike.
///
/// A hasher may also record what it is given, as text, for replay trails that name the field
/// that differs: `field("lives", lives)` hashes like `add(lives)` and records it by name; a
/// plain `add` is recorded by its position ("#0", "#1", ...). Names are never hashed.
class StateHasher {
  public:
    using Record = std::vector<std::pair<std::string, std::string>>;

    void add_bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h_ = (h_ ^ b[i]) * 1099511628211ULL;
    }
    void add(std::int64_t v) {
        add_bytes(&v, sizeof v);
        if (record_) note(std::to_string(v));
    }
    /// Any whole number or bool (an int would otherwise be ambiguous between the two above).
    template <std::integral I> void add(I v) { add(static_cast<std::int64_t>(v)); }
    void add(double v) {
        if (v == 0.0) v = 0.0;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add_bytes(&bits, sizeof bits);
        if (record_) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.12g", v);
            note(buf);
        }
    }
    void add(std::string_view s) {
        const auto n = static_cast<std::int64_t>(s.size());
        add_bytes(&n, sizeof n);
        add_bytes(s.data(), s.size());
        if (record_) note("\"" + std::string(s) + "\"");
    }
    void add(const char* s) { add(std::string_view(s)); }
    template <class T> void field(std::string_view name, const T& v) {
        next_name_ = name;
        add(v);
        next_name_ = {};
    }
    [[nodiscard]] std::uint64_t value() const { return h_; }

    /// Records every value added from now on into `r` (nullptr stops recording).
    void record_into(Record* r) {
        record_ = r;
        position_ = 0;
    }

  private:
    void note(std::string text) {
        std::string name =
            next_name_.empty() ? "#" + std::to_string(position_) : std::string(next_name_);
        ++position_;
        record_->emplace_back(std::move(name), std::move(text));
    }

    std::uint64_t h_ = 1469598103934665603ULL;
    Record* record_ = nullptr;
    std::string_view next_name_{};
    int position_ = 0;
};

} // namespace tb
