/*
 * Converts between packed RGB colours and hue, saturation and value on a 0-255 scale, and blends
 * two colours channel by channel. Each HSV getter runs the whole conversion in doubles and rounds
 * only its own component. Results are rounded to 8 bits in both directions, so a round trip can
 * shift a channel slightly.
 */
#include "engine/draw/color.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

Color make_color_hsv(int h, int s, int v) {
    const double hh = std::clamp(h, 0, 255) / 255.0 * 360.0;
    const double ss = std::clamp(s, 0, 255) / 255.0;
    const double vv = std::clamp(v, 0, 255) / 255.0;
    const double c = vv * ss;
    // Hue 255 becomes 360 degrees, or sector 6; the wrap brings it back to 0, so hues 0 and 255
    // give the same red.
    const double hp = std::fmod(hh / 60.0, 6.0);
    const double x = c * (1.0 - std::fabs(std::fmod(hp, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c;
        g = x;
    } else if (hp < 2) {
        r = x;
        g = c;
    } else if (hp < 3) {
        g = c;
        b = x;
    } else if (hp < 4) {
        g = x;
        b = c;
    } else if (hp < 5) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    const double m = vv - c;
    auto to8 = [&](double u) { return static_cast<int>(std::lround((u + m) * 255.0)); };
    return make_color_rgb(to8(r), to8(g), to8(b));
}

namespace {
struct Hsv {
    double h, s, v;
};
Hsv to_hsv(Color c) {
    const double r = color_get_red(c) / 255.0, g = color_get_green(c) / 255.0,
                 b = color_get_blue(c) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0;
    // Grey has no spread: its hue stays 0 and nothing is divided by zero. Otherwise fmod keeps the
    // sign, so pure fuchsia gives -60, which the correction below turns into 300.
    if (d > 0) {
        if (mx == r)
            h = 60.0 * std::fmod((g - b) / d, 6.0);
        else if (mx == g)
            h = 60.0 * ((b - r) / d + 2.0);
        else
            h = 60.0 * ((r - g) / d + 4.0);
    }
    if (h < 0) h += 360.0;
    return {h, mx > 0 ? d / mx : 0.0, mx};
}
} // namespace

int color_get_hue(Color c) {
    return static_cast<int>(std::lround(to_hsv(c).h / 360.0 * 255.0)) % 256;
}
int color_get_saturation(Color c) {
    return static_cast<int>(std::lround(to_hsv(c).s * 255.0));
}
int color_get_value(Color c) {
    return static_cast<int>(std::lround(to_hsv(c).v * 255.0));
}

Color merge_color(Color a, Color b, double t) {
    // The result must stay between the two inputs, because make_color_rgb masks to 8 bits and 256
    // would wrap to 0.
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return make_color_rgb(mix(color_get_red(a), color_get_red(b)),
                          mix(color_get_green(a), color_get_green(b)),
                          mix(color_get_blue(a), color_get_blue(b)));
}

} // namespace tb
