#pragma once
// Finding the asset folder and loading everything in it for the SDL backends.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/synth.hpp"
#include "engine/draw/sprites.hpp"

namespace tbsdl {

class SdlCanvas;

/// The asset folder: next to the executable (assets/ or ../share/tumbolt/assets), or the one
/// the build was configured with. Never the working directory.
[[nodiscard]] std::filesystem::path find_asset_dir();

/// The pictures and fonts of the canvas's tables (read them first with tb::load_sprite_manifest
/// and tb::load_font_table). A missing or broken asset stops the load with a
/// message naming its file.
[[nodiscard]] std::optional<std::string> load_graphics(const std::filesystem::path& assets,
                                                       SdlCanvas& canvas);
/// Reads every sound's description and names it in the table, with its length at `rate`;
/// nothing is rendered yet (SdlAudio::load renders them in the background).
[[nodiscard]] std::optional<std::string> load_audio(const std::filesystem::path& assets,
                                                    tb::SoundTable& table,
                                                    std::vector<tb::SoundSource>& sources,
                                                    int rate);

} // namespace tbsdl
