/*
 * Finds the asset folder by probing fixed places in order, then loads from its subfolders. The
 * folder from find_asset_dir is passed on to both loaders, and load_graphics turns an empty one
 * into a message.
 */
#include "platform/sdl/sdl_assets.hpp"

#include <SDL.h>

#include "platform/sdl/sdl_canvas.hpp"

namespace tbsdl {

std::filesystem::path find_asset_dir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder counts only if it holds sprites/manifest. The error_code form makes a path that
    // cannot be checked count as absent instead of throwing.
    auto good = [&](const fs::path& p) { return fs::exists(p / "sprites" / "manifest", ec); };
    if (char* base = SDL_GetBasePath()) {
        const fs::path b(base);
        SDL_free(base);
        for (const fs::path& p : {b / "assets", b / ".." / "share" / "tumbolt" / "assets"})
            if (good(p)) return fs::weakly_canonical(p, ec);
    }
#ifdef TUMBOLT_ASSET_DIR
    if (good(TUMBOLT_ASSET_DIR)) return fs::path(TUMBOLT_ASSET_DIR);
#endif
    return {};
}

std::optional<std::string> load_graphics(const std::filesystem::path& assets, SdlCanvas& canvas) {
    if (assets.empty()) return std::string("no asset folder found beside the program");
    if (auto e = canvas.load_sprite_pictures(assets / "sprites")) return e;
    if (auto e = canvas.load_fonts(assets / "fonts")) return e;
    return std::nullopt;
}

std::optional<std::string> load_audio(const std::filesystem::path& assets, tb::SoundTable& table,
                                      std::vector<tb::SoundSource>& sources, int rate) {
    return tb::load_sound_sources(assets, table, sources, rate);
}

} // namespace tbsdl
