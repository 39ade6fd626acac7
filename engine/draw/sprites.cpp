/*
 * Turns manifest text into sprite and font tables that can be searched by name or read by integer
 * id. A shared line walker skips blank and comment lines, hands the others to a parser lambda and
 * puts the line number in front of the first error. An id is an index into the table's vector, and
 * by_name_ maps names to those indices. Removing a sprite leaves an empty slot, whose id waits in
 * free_ for the next add.
 */
#include "engine/draw/sprites.hpp"

#include <sstream>

namespace tb {

namespace {
std::string line_error(int n, const std::string& what) {
    return "line " + std::to_string(n) + ": " + what;
}

// Calls `f(n, stream)` for each line of a table that is neither blank nor a '#' comment; the
// first error `f` returns stops the walk and comes back with the line number in front.
template <class F> std::optional<std::string> for_each_table_line(std::string_view text, F&& f) {
    std::istringstream in{std::string(text)};
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // With CRLF line ends getline leaves a '\r' behind, so it has to count as blank too.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream ls(line);
        if (auto err = f(ls)) return line_error(n, *err);
    }
    return std::nullopt;
}
} // namespace

// Each line is added as soon as it passes, so after an error the sprites of the lines before it
// stay in the table.
std::optional<std::string> SpriteTable::parse(std::string_view text) {
    return for_each_table_line(text, [this](std::istringstream& ls) -> std::optional<std::string> {
        SpriteInfo s;
        if (!(ls >> s.name >> s.frames >> s.width >> s.height >> s.xorigin >> s.yorigin))
            return std::string("expected: name frames width height xorigin yorigin [shape]");
        if (s.frames < 1 || s.width < 1 || s.height < 1)
            return std::string("bad frame count or size");
        // Shape positions are written in frame pixels but kept relative to the origin, so ox and
        // oy come off each of them below; radii need no shift.
        const double ox = s.xorigin, oy = s.yorigin;
        std::string kind;
        if (!(ls >> kind)) {
            // A 32x48 frame with origin 16,40 gives the box -16,-40 to 16,8.
            s.shape = Shape::box(-ox, -oy, s.width - ox, s.height - oy);
        } else if (kind == "none") {
            s.shape = Shape::none();
        } else if (kind == "circle") {
            double cx = 0, cy = 0, r = 0;
            if (!(ls >> cx >> cy >> r)) return std::string("circle needs cx cy r");
            s.shape = Shape::circle(cx - ox, cy - oy, r);
        } else if (kind == "box") {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!(ls >> x1 >> y1 >> x2 >> y2)) return std::string("box needs x1 y1 x2 y2");
            s.shape = Shape::box(x1 - ox, y1 - oy, x2 - ox, y2 - oy);
        } else if (kind == "circles") {
            int count = 0;
            if (!(ls >> count) || count < 1 || count > 64)
                return std::string("circles needs a count 1-64");
            std::vector<Shape::Circle> cs;
            for (int i = 0; i < count; ++i) {
                double cx = 0, cy = 0, r = 0;
                if (!(ls >> cx >> cy >> r)) return std::string("circles: missing cx cy r");
                cs.push_back({cx - ox, cy - oy, r});
            }
            s.shape = Shape::compound(std::move(cs));
        } else {
            return std::string("unknown shape '" + kind + "'");
        }
        // Checked here because add itself accepts a known name and would point it at the new
        // sprite.
        if (by_name_.count(s.name)) return std::string("sprite '" + s.name + "' listed twice");
        add(std::move(s));
        return std::nullopt;
    });
}

SpriteId SpriteTable::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? no_sprite : it->second;
}

// Each failed lookup appends, so one name can appear in missing_ several times.
SpriteId SpriteTable::id(std::string_view name) const {
    const SpriteId s = find(name);
    if (s == no_sprite) missing_.emplace_back(name);
    return s;
}

// Null for ids out of range and for removed slots. The pointer leads into the vector, so a later
// add may invalidate it.
const SpriteInfo* SpriteTable::get(SpriteId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= sprites_.size() || !sprites_[id]) return nullptr;
    return &*sprites_[id];
}

SpriteId SpriteTable::add(SpriteInfo info) {
    SpriteId id = static_cast<SpriteId>(sprites_.size());
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    }
    // Has to come before the moves below, which take the name out of info. A sprite without a name
    // can be reached by id only.
    if (!info.name.empty()) by_name_[info.name] = id;
    // The id equals the size only if no free slot was taken. With 5 entries and slot 2 free, id is
    // 2 and that slot is refilled.
    if (id == static_cast<SpriteId>(sprites_.size()))
        sprites_.emplace_back(std::move(info));
    else
        sprites_[id] = std::move(info);
    return id;
}

// The slot is emptied, not erased, so the ids of other sprites stay valid. Removing an id twice
// does nothing, which keeps it from entering free_ twice.
void SpriteTable::remove(SpriteId id) {
    if (id < 0 || static_cast<std::size_t>(id) >= sprites_.size() || !sprites_[id]) return;
    if (!sprites_[id]->name.empty()) by_name_.erase(sprites_[id]->name);
    sprites_[id].reset();
    free_.push_back(id);
}

std::optional<std::string> FontTable::parse(std::string_view text) {
    return for_each_table_line(text, [this](std::istringstream& ls) -> std::optional<std::string> {
        FontInfo f;
        if (!(ls >> f.name >> f.size >> f.file))
            return std::string("expected: fnt_name size file [bold]");
        std::string flag;
        // A fourth word other than "bold" is accepted and leaves the font regular.
        if (ls >> flag) f.bold = (flag == "bold");
        if (f.size < 4 || f.size > 400) return std::string("bad font size");
        add(std::move(f));
        return std::nullopt;
    });
}

FontId FontTable::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? no_font : it->second;
}

const FontInfo* FontTable::get(FontId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= fonts_.size()) return nullptr;
    return &fonts_[id];
}

// A repeated name gets a new id and find returns the latest one; the older entry stays reachable
// by its id.
FontId FontTable::add(FontInfo f) {
    const auto id = static_cast<FontId>(fonts_.size());
    by_name_[f.name] = id;
    fonts_.push_back(std::move(f));
    return id;
}

} // namespace tb
