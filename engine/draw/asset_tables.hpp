#pragma once
// Reads the sprite manifest and the font table from the asset folder. No pictures are loaded
// here, so logic tests collide the very shapes the game uses without any platform library.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/draw/sprites.hpp"

namespace tb {

/// Reads `assets`/sprites/manifest into the table; the message names the file and line.
[[nodiscard]] std::optional<std::string> load_sprite_manifest(const std::filesystem::path& assets,
                                                              SpriteTable& t);
/// Reads `assets`/fonts/fonts into the table.
[[nodiscard]] std::optional<std::string> load_font_table(const std::filesystem::path& assets,
                                                         FontTable& t);

} // namespace tb
