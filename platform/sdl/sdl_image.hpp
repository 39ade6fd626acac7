#pragma once
// Pictures through SDL2_image: PNG bytes to and from tb::Image (with alpha), and SVG files
// rasterised at a given size.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/draw/canvas.hpp"
#include "engine/draw/image_codec.hpp"

namespace tbsdl {

/// The largest side a decoded picture may have, in pixels.
constexpr std::uint32_t max_picture_side = 4096;
/// Decodes a PNG picture from bytes (from a file or the network), and nothing else: the
/// signature and header are checked (sides 1 to max_picture_side) before anything is
/// allocated, and only the PNG reader runs. nullopt and a message for anything else.
[[nodiscard]] std::optional<tb::Image> decode_image(std::span<const std::uint8_t> bytes,
                                                    std::string* error = nullptr);
/// Encodes a picture as PNG with its alpha; empty on failure.
[[nodiscard]] std::vector<std::uint8_t> encode_png(const tb::Image& img);
[[nodiscard]] bool write_png(const std::filesystem::path& file, const tb::Image& img);
[[nodiscard]] std::optional<tb::Image> read_png(const std::filesystem::path& file,
                                                std::string* error = nullptr);
/// RGBA copy of an SDL surface of any format.
[[nodiscard]] tb::Image image_from_sdl(SDL_Surface* s);
/// Rasterises an SVG file at w x h; nullopt and a message if missing or broken.
[[nodiscard]] std::optional<tb::Image> load_svg(const std::filesystem::path& file, int w, int h,
                                                std::string* error = nullptr);

} // namespace tbsdl

namespace tbsdl {

/// The engine's PNG codec on SDL2_image.
class SdlImageCodec : public tb::ImageCodec {
  public:
    [[nodiscard]] std::optional<tb::Image>
    decode_png(const std::vector<std::uint8_t>& bytes) const override {
        return decode_image(bytes);
    }
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    encode_png(const tb::Image& img) const override {
        auto b = tbsdl::encode_png(img);
        if (b.empty()) return std::nullopt;
        return b;
    }
};

} // namespace tbsdl
