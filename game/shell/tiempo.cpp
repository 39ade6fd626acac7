#include "game/shell/tiempo.hpp"

#include <cmath>
#include <cstdio>

#include "game/shell/numbers.hpp"

namespace game {

std::string normalizar_tiempo(double t) {
    if (!(t > 0)) t = 0; // durations are never negative; NaN counts as 0 too
    // A duration beyond the longest one shown (a broken reply, infinity) reads as that one,
    // so the text always keeps its three fields.
    if (t > max_tiempo_frames) t = max_tiempo_frames;
    const double minutes = std::floor(t / 3600);
    t = std::fmod(t, 3600);
    const int seconds = static_cast<int>(std::floor(t / 60));
    t = std::fmod(t, 60);
    const int ff = static_cast<int>(std::floor(t / 2.5));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f:%02d:%02d", minutes, seconds, ff);
    return buf;
}

std::string normalizar_tiempo(std::string_view t) {
    return normalizar_tiempo(parse_number(t).value_or(0));
}

} // namespace game
