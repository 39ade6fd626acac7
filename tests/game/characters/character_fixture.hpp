#pragma once
// Character tests: the whole-game harness with the real sprite manifest, a fresh work folder
// and the stand-in PNG codec (a real PNG header, then the raw pixels), and picture helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/files.hpp"
#include "game/shell/game.hpp"
#include "tests/support/game_harness.hpp"

namespace chartest {

namespace fs = std::filesystem;

using FakePng = tbtest::FakePng;

inline tb::Image picture(int w, int h) {
    tb::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return img;
}
inline void set_pixel(tb::Image& img, int x, int y, std::uint8_t v) {
    auto* p = img.rgba.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
    p[0] = v;
    p[1] = v;
    p[2] = v;
    p[3] = 255;
}
inline std::uint8_t pixel(const tb::Image& img, int x, int y) {
    return img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
}

/// The whole-game harness with the real sprite manifest and the stand-in codec, under the
/// names these tests use.
class CharacterTest : public ::testing::Test {
  protected:
    CharacterTest() : harness(options()) {}
    static tbtest::GameOptions options() {
        tbtest::GameOptions o;
        o.assets = true;
        o.stand_in_png = true;
        return o;
    }
    [[nodiscard]] fs::path players() const { return work / "Players"; }
    [[nodiscard]] std::string read(const fs::path& p) const {
        return tb::io::read_text_file(p).value_or("<missing>");
    }
    void write(const fs::path& p, std::string_view text) const {
        fs::create_directories(p.parent_path());
        ASSERT_TRUE(tb::io::write_file_atomic(p, text));
    }

    tbtest::GameHarness harness;
    const fs::path work = harness.work_folder();
    FakePng& png = harness.png;
    tb::SpriteTable& sprites = harness.sprites;
    tb::FontTable& fonts = harness.fonts;
    tbtest::HarnessCanvas& canvas = harness.canvas;
    tb::NullAudio& audio = harness.audio;
    std::unique_ptr<game::Game>& g = harness.game;
};

} // namespace chartest
