#pragma once
// What the headless runner prints about a frame: named globals and, for a named kind, its count
// and named fields of each object, one `name=value` line each. Game code registers its globals,
// kinds and fields here; the engine's own fields are there from the start, and every field an
// object hashes for the state hash is found by the name it hashes it under (numbers as the
// replay trails write them, texts in double quotes).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/world.hpp"

namespace tbh {

/// Shortest text that reads back as the same double.
std::string format_value(double v);

class Inspector {
  public:
    using GlobalGetter = std::function<std::string(const tb::World&)>;
    /// nullopt when the field does not apply to that object (another kind's field).
    using FieldGetter = std::function<std::optional<std::string>(const tb::Instance&)>;

    Inspector();
    void add_global(const std::string& name, GlobalGetter g) { globals_[name] = std::move(g); }
    void add_field(const std::string& name, FieldGetter f) { fields_[name] = std::move(f); }
    /// Names a kind under another name. Without it a kind is found by its own name once the
    /// world has met it; either way the count and the fields include the kinds derived from it.
    void add_kind(const std::string& name, tb::KindId id) { kinds_[name] = id; }
    template <class T> void add_kind() { add_kind(T::kind_info.name, T::kind_info.id); }

    /// The lines for one frame. Unknown names give `name=?`; the field name `*` lists every
    /// field the object hashes.
    [[nodiscard]] std::vector<std::string> report(const tb::World& w,
                                                  const std::vector<std::string>& globals,
                                                  const std::string& kind,
                                                  const std::vector<std::string>& fields) const;

  private:
    std::map<std::string, GlobalGetter> globals_;
    std::map<std::string, FieldGetter> fields_;
    std::map<std::string, tb::KindId> kinds_;
};

} // namespace tbh
