#pragma once
#include <cmath>
#include <numbers>

// Degree maths with y growing downward: 0 degrees points right, 90 up the screen.
namespace tb {

constexpr double deg_to_rad = std::numbers::pi / 180.0;

inline double dsin(double deg) {
    return std::sin(deg * deg_to_rad);
}
inline double dcos(double deg) {
    return std::cos(deg * deg_to_rad);
}
inline double lengthdir_x(double len, double dir) {
    return len * dcos(dir);
}
inline double lengthdir_y(double len, double dir) {
    return -len * dsin(dir);
}

/// Direction from (x1, y1) to (x2, y2) in [0, 360).
inline double point_direction(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0.0;
    double d = std::atan2(-(y2 - y1), x2 - x1) / deg_to_rad;
    if (d < 0) d += 360.0;
    return d;
}
inline double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}
/// Signed smallest turn from `b` to `a`, in (-180, 180].
inline double angle_difference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}
/// Wraps an angle into [0, 360).
inline double wrap_degrees(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}
inline double sign(double v) {
    return (v > 0) - (v < 0);
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
template <class T> constexpr T clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace tb
