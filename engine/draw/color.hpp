#pragma once
#include <cstdint>

namespace tb {

/// Colours are 24-bit integers with red in the low byte (white is 16777215).
using Color = std::uint32_t;

constexpr Color make_color_rgb(int r, int g, int b) {
    return static_cast<Color>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr int color_get_red(Color c) {
    return static_cast<int>(c & 255U);
}
constexpr int color_get_green(Color c) {
    return static_cast<int>((c >> 8) & 255U);
}
constexpr int color_get_blue(Color c) {
    return static_cast<int>((c >> 16) & 255U);
}
/// Clamps a colour read from outside (a file, a packet) to 24 bits.
constexpr Color clamp_color(long long v) {
    return v < 0 ? 0 : (v > 16777215 ? 16777215U : static_cast<Color>(v));
}

/// HSV with every component 0-255, as the colour picker uses it.
Color make_color_hsv(int h, int s, int v);
int color_get_hue(Color c);
int color_get_saturation(Color c);
int color_get_value(Color c);
/// Linear mix of two colours, t in [0, 1].
Color merge_color(Color a, Color b, double t);

constexpr Color c_white = 16777215;
constexpr Color c_black = 0;
constexpr Color c_red = make_color_rgb(255, 0, 0);
constexpr Color c_lime = make_color_rgb(0, 255, 0);
constexpr Color c_blue = make_color_rgb(0, 0, 255);
constexpr Color c_yellow = make_color_rgb(255, 255, 0);
constexpr Color c_gray = make_color_rgb(128, 128, 128);
constexpr Color c_dkgray = make_color_rgb(64, 64, 64);
constexpr Color c_ltgray = make_color_rgb(192, 192, 192);
constexpr Color c_orange = make_color_rgb(255, 160, 64);
constexpr Color c_aqua = make_color_rgb(0, 255, 255);
constexpr Color c_fuchsia = make_color_rgb(255, 0, 255);
constexpr Color c_green = make_color_rgb(0, 128, 0);
constexpr Color c_purple = make_color_rgb(128, 0, 128);

} // namespace tb
