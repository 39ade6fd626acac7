#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/name_map.hpp"
#include <vector>

#include "engine/draw/shape.hpp"

namespace tb {

using SpriteId = int;
constexpr SpriteId no_sprite = -1;

struct SpriteInfo {
    std::string name;
    int frames = 1;
    int width = 0, height = 0;
    int xorigin = 0, yorigin = 0;
    Shape shape; // relative to the origin
};

/// The sprite manifest: one line per sprite,
///   name frames width height xorigin yorigin [shape]
/// with shape one of `none`, `circle cx cy r`, `box x1 y1 x2 y2` or `circles n cx cy r ...`
/// in the frame's own pixels (top-left 0,0). No shape means the whole frame as a box.
/// Blank lines and lines starting with '#' are ignored. Sprites made at run time (pictures
/// loaded from files, screen snapshots) are added after the manifest's.
class SpriteTable {
  public:
    /// Parses manifest text; on a bad line returns its message ("line N: ...").
    [[nodiscard]] std::optional<std::string> parse(std::string_view text);
    [[nodiscard]] SpriteId find(std::string_view name) const;
    /// Like find, but a missing name is a programming error: returns no_sprite and records it.
    SpriteId id(std::string_view name) const;
    [[nodiscard]] const SpriteInfo* get(SpriteId id) const;
    /// A new sprite; it takes the place of one removed before, if any, so a screen that makes
    /// and frees a run-time sprite every frame keeps the table its size.
    SpriteId add(SpriteInfo info);
    void remove(SpriteId id);
    [[nodiscard]] std::size_t size() const { return sprites_.size(); }
    [[nodiscard]] const std::vector<std::string>& missing() const { return missing_; }

  private:
    std::vector<std::optional<SpriteInfo>> sprites_;
    std::vector<SpriteId> free_; // removed entries, taken again by add
    NameMap<SpriteId> by_name_;
    mutable std::vector<std::string> missing_;
};

using FontId = int;
constexpr FontId no_font = -1;

struct FontInfo {
    std::string name;
    std::string file; // a font file path, or a bare file name searched in the system font folders
    int size = 16;
    bool bold = false;
};

/// The font table: one line per font, `fnt_name size file [bold]`.
class FontTable {
  public:
    [[nodiscard]] std::optional<std::string> parse(std::string_view text);
    [[nodiscard]] FontId find(std::string_view name) const;
    [[nodiscard]] const FontInfo* get(FontId id) const;
    FontId add(FontInfo f);
    [[nodiscard]] std::size_t size() const { return fonts_.size(); }

  private:
    std::vector<FontInfo> fonts_;
    NameMap<FontId> by_name_;
};

} // namespace tb
