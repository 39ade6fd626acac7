#pragma once
// A stand-in picture codec for tests that run without SDL: a real PNG signature and IHDR chunk
// (so header checks see the real size), followed by the raw RGBA bytes. Decodes only what it
// encoded; encoding can be made to fail.
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/draw/image_codec.hpp"

namespace tbtest {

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

} // namespace tbtest
