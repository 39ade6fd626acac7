// Every sprite, font and sound that the game's code names by a literal exists among the assets,
// so no screen draws nothing or stays silent because of a typo or a forgotten file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/draw/sprites.hpp"
#include "engine/io/files.hpp"

namespace {

namespace fs = std::filesystem;

// Collects quoted names from the .cpp and .hpp files under game and app, and checks them against
// the sprite and font manifests and the sound folders. The match is on plain text, so a name
// quoted in a comment counts too, while one joined together at run time is missed. Capture group 1
// drops the quotes, and the set keeps a repeated name once. A file that cannot be read counts as
// empty.
std::set<std::string> names_in_code(const std::regex& pattern) {
    std::set<std::string> out;
    for (const char* dir : {"game", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(TUMBOLT_SOURCE_DIR) / dir)) {
            const auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
            const std::string text = tb::io::read_text_file(e.path()).value_or("");
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
                out.insert((*it)[1].str());
        }
    }
    return out;
}

TEST(AssetsNamedInCode, EverySpriteFontAndSoundExists) {
    const fs::path assets = TUMBOLT_ASSET_DIR;
    tb::SpriteTable sprites;
    ASSERT_FALSE(sprites.parse(tb::io::read_text_file(assets / "sprites" / "manifest").value_or("")));
    tb::FontTable fonts;
    ASSERT_FALSE(fonts.parse(tb::io::read_text_file(assets / "fonts" / "fonts").value_or("")));

    const auto sprite_names = names_in_code(std::regex("\"((?:spr|pt)_[A-Za-z0-9_]+)\""));
    // Without a minimum, a wrong folder or pattern would find no names and the loop below would
    // pass without checking anything.
    EXPECT_GT(sprite_names.size(), 20U);
    for (const auto& n : sprite_names) EXPECT_NE(sprites.find(n), tb::no_sprite) << n;

    for (const auto& n : names_in_code(std::regex("\"(fnt_[A-Za-z0-9_]+)\"")))
        EXPECT_NE(fonts.find(n), tb::no_font) << n;

    const auto sound_names = names_in_code(std::regex("\"((?:sfx|snd)_[A-Za-z0-9_]+)\""));
    EXPECT_FALSE(sound_names.empty());
    for (const auto& n : sound_names) {
        // The prefix picks the folder: sfx_ names are looked up in sounds, snd_ names in music.
        const bool effect = n.rfind("sfx_", 0) == 0;
        const fs::path file = assets / (effect ? "sounds" : "music") / (n + ".txt");
        EXPECT_TRUE(fs::is_regular_file(file)) << n;
    }
}

} // namespace
