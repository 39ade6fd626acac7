#pragma once
// A game on a recording canvas with the real sprite manifest, a fresh work folder and a
// stand-in PNG codec (a real PNG header, then the raw pixels).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/io/files.hpp"
#include "game/shell/game.hpp"

namespace chartest {

namespace fs = std::filesystem;

/// Encodes as the PNG signature and an IHDR chunk (so header checks see the real size),
/// followed by the RGBA bytes; decodes only what it encoded.
class FakePng : public tb::ImageCodec {
  public:
    std::optional<tb::Image> decode_png(const std::vector<std::uint8_t>& b) const override {
        if (b.size() < 33 || std::memcmp(b.data() + 1, "PNG", 3) != 0) return std::nullopt;
        const int w = be32(b, 16), h = be32(b, 20);
        const auto n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        if (b.size() != 33 + n) return std::nullopt;
        tb::Image img;
        img.width = w;
        img.height = h;
        img.rgba.assign(b.begin() + 33, b.end());
        return img;
    }
    std::optional<std::vector<std::uint8_t>> encode_png(const tb::Image& img) const override {
        if (fail_encoding) return std::nullopt;
        return bytes(img);
    }
    static std::vector<std::uint8_t> bytes(const tb::Image& img) {
        std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        put32(b, static_cast<std::uint32_t>(img.width));
        put32(b, static_cast<std::uint32_t>(img.height));
        b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
        b.insert(b.end(), img.rgba.begin(), img.rgba.end());
        return b;
    }
    bool fail_encoding = false;

  private:
    static int be32(const std::vector<std::uint8_t>& b, std::size_t o) {
        return static_cast<int>((std::uint32_t{b[o]} << 24) | (std::uint32_t{b[o + 1]} << 16) |
                                (std::uint32_t{b[o + 2]} << 8) | std::uint32_t{b[o + 3]});
    }
    static void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<std::uint8_t>(v >> s));
    }
};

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

class CharacterTest : public ::testing::Test {
  protected:
    CharacterTest() {
        static std::atomic<int> n{0};
        work = fs::temp_directory_path() /
               ("tumbolt_chars_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::remove_all(work);
        fs::create_directories(work);
        const auto manifest =
            tb::io::read_text_file(fs::path(TUMBOLT_ASSET_DIR) / "sprites" / "manifest");
        EXPECT_TRUE(manifest.has_value());
        if (manifest) {
            EXPECT_EQ(sprites.parse(*manifest), std::nullopt);
        }
        game::Services s;
        s.images = &png;
        g = std::make_unique<game::Game>(canvas, audio, game::Paths{TUMBOLT_ASSET_DIR, work}, s);
    }
    ~CharacterTest() override {
        g.reset();
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    [[nodiscard]] fs::path players() const { return work / "Players"; }
    [[nodiscard]] std::string read(const fs::path& p) const {
        return tb::io::read_text_file(p).value_or("<missing>");
    }
    void write(const fs::path& p, std::string_view text) const {
        fs::create_directories(p.parent_path());
        ASSERT_TRUE(tb::io::write_file_atomic(p, text));
    }

    fs::path work;
    FakePng png;
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::RecordingCanvas canvas{sprites, fonts};
    tb::NullAudio audio;
    std::unique_ptr<game::Game> g;
};

} // namespace chartest
