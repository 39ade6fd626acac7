/*
 * Turns one frame of a world into printable `name=value` lines. The constructor fills one map of
 * getters that read the world and another of getters that read a single object; registering a name
 * again replaces its getter, so game code can override an engine field. report only reads these
 * maps and answers the requested names in the order given. A field the maps cannot answer is
 * looked up among the values the object gives to a state hasher.
 */
#include "platform/headless/inspect.hpp"

#include <charconv>

namespace tbh {

// to_chars without a precision gives the shortest digits that round-trip, 0.1 for the double
// nearest to 0.1, so 64 bytes are ample. It writes no terminating null, hence the string is built
// from the range that ends at r.ptr.
std::string format_value(double v) {
    if (v == 0) v = 0; // no "-0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

Inspector::Inspector() {
    // The stored getter copies the member pointer and does not keep `this`, so it reads whichever
    // instance report hands it and does not depend on this constructor's locals.
    auto num = [this](const char* name, double tb::Instance::*m) {
        add_field(name, [m](const tb::Instance& i) -> std::optional<std::string> {
            return format_value(i.*m);
        });
    };
    num("x", &tb::Instance::x);
    num("y", &tb::Instance::y);
    num("xprevious", &tb::Instance::xprevious);
    num("yprevious", &tb::Instance::yprevious);
    num("xstart", &tb::Instance::xstart);
    num("ystart", &tb::Instance::ystart);
    num("hspeed", &tb::Instance::hspeed);
    num("vspeed", &tb::Instance::vspeed);
    num("gravity", &tb::Instance::gravity);
    num("gravity_direction", &tb::Instance::gravity_direction);
    num("depth", &tb::Instance::depth);
    num("image_index", &tb::Instance::image_index);
    num("image_speed", &tb::Instance::image_speed);
    num("image_xscale", &tb::Instance::image_xscale);
    num("image_yscale", &tb::Instance::image_yscale);
    num("image_angle", &tb::Instance::image_angle);
    num("image_alpha", &tb::Instance::image_alpha);
    // Speed and direction are methods on the instance, not data members, so the helper above
    // cannot register them.
    add_field("speed", [](const tb::Instance& i) -> std::optional<std::string> {
        return format_value(i.speed());
    });
    add_field("direction", [](const tb::Instance& i) -> std::optional<std::string> {
        return format_value(i.direction());
    });
    add_field("visible", [](const tb::Instance& i) -> std::optional<std::string> {
        return std::to_string(i.visible ? 1 : 0);
    });
    add_field("solid", [](const tb::Instance& i) -> std::optional<std::string> {
        return std::to_string(i.solid ? 1 : 0);
    });
    add_field("sprite_index", [](const tb::Instance& i) -> std::optional<std::string> {
        return std::to_string(i.sprite_index);
    });
    add_field("image_blend", [](const tb::Instance& i) -> std::optional<std::string> {
        return std::to_string(i.image_blend);
    });
    // The object's own kind, which may be one derived from the kind that report was asked for.
    add_field("kind", [](const tb::Instance& i) -> std::optional<std::string> {
        return std::string(i.world().kind_name(i.kind()));
    });
    // t is captured by value because the getters outlive the loop. The names run from alarm0 up to
    // one below timer_count.
    for (int t = 0; t < tb::timer_count; ++t)
        add_field("alarm" + std::to_string(t),
                  [t](const tb::Instance& i) -> std::optional<std::string> {
                      return std::to_string(i.alarm[static_cast<std::size_t>(t)]);
                  });
    add_global("room", [](const tb::World& w) { return std::string(w.room_name()); });
    add_global("frame", [](const tb::World& w) { return std::to_string(w.frame()); });
    add_global("instance_count",
               [](const tb::World& w) { return std::to_string(w.instance_count()); });
}

// With kind "ball", field "x" and two objects, the lines after the globals are ball.count=2,
// ball[0].x=... and ball[1].x=.... The index is only the place in this frame's list, so one object
// may have another index in a later frame.
std::vector<std::string> Inspector::report(const tb::World& w,
                                           const std::vector<std::string>& globals,
                                           const std::string& kind,
                                           const std::vector<std::string>& fields) const {
    std::vector<std::string> out;
    for (const auto& g : globals) {
        auto it = globals_.find(g);
        out.push_back(g + "=" + (it == globals_.end() ? std::string("?") : it->second(w)));
    }
    // Fields belong to objects of a kind, so without a kind the field list has no effect.
    if (kind.empty()) return out;
    // A registered name first, then any kind the world has met by that name; a name neither
    // knows has no instances (a kind not created yet is not known to the world either).
    tb::KindId id = tb::no_kind;
    if (auto k = kinds_.find(kind); k != kinds_.end())
        id = k->second;
    else
        id = w.kind_by_name(kind);
    // Handles that get answers with null are dropped before counting, so the count always matches
    // the indices printed below. A kind that was not found leaves the list empty and prints a
    // count of 0.
    std::vector<tb::Instance*> objs;
    if (id != tb::no_kind)
        for (tb::Handle h : w.instances_of(id))
            if (tb::Instance* i = w.get(h)) objs.push_back(i);
    out.push_back(kind + ".count=" + std::to_string(objs.size()));
    for (std::size_t n = 0; n < objs.size(); ++n) {
        // The fields the object hashes for the state hash, by the names it hashes them under,
        // recorded once per object and only when a field is not one registered here.
        std::optional<tb::StateHasher::Record> hashed;
        for (const auto& f : fields) {
            if (f == "*") { // every field the object hashes, by its name
                tb::StateHasher h;
                tb::StateHasher::Record all;
                h.record_into(&all);
                objs[n]->hash_state(h);
                for (const auto& [name, text] : all)
                    out.push_back(kind + "[" + std::to_string(n) + "]." + name + "=" + text);
                continue;
            }
            auto it = fields_.find(f);
            // An unregistered name and a getter that returns nullopt both leave v empty, and both
            // go on to the hashed fields.
            std::optional<std::string> v =
                it == fields_.end() ? std::nullopt : it->second(*objs[n]);
            if (!v) {
                if (!hashed) {
                    hashed.emplace();
                    tb::StateHasher h;
                    h.record_into(&*hashed);
                    objs[n]->hash_state(h);
                }
                // The first entry with the name wins if an object hashes several under it.
                for (const auto& [name, text] : *hashed)
                    if (name == f) {
                        v = text;
                        break;
                    }
            }
            out.push_back(kind + "[" + std::to_string(n) + "]." + f + "=" + v.value_or("?"));
        }
    }
    return out;
}

} // namespace tbh
