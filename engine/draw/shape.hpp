#pragma once
#include <vector>

namespace tb {

/// A collision shape in a sprite's own pixels, relative to its origin. It turns and scales
/// with the instance that wears it. No per-pixel masks.
struct Shape {
    enum class Type { None, Circle, Box, Circles };
    struct Circle {
        double cx = 0, cy = 0, r = 0;
    };

    Type type = Type::None;
    // Box: the rectangle [x1, x2) x [y1, y2) around the origin.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Circle (one entry) or Circles (several).
    std::vector<Circle> circles;

    static Shape none() { return {}; }
    static Shape circle(double cx, double cy, double r) {
        Shape s;
        s.type = Type::Circle;
        s.circles = {{cx, cy, r}};
        return s;
    }
    static Shape box(double x1, double y1, double x2, double y2) {
        Shape s;
        s.type = Type::Box;
        s.x1 = x1;
        s.y1 = y1;
        s.x2 = x2;
        s.y2 = y2;
        return s;
    }
    static Shape compound(std::vector<Circle> cs) {
        Shape s;
        s.type = Type::Circles;
        s.circles = std::move(cs);
        return s;
    }
};

/// A shape placed in the room: position, scale and angle of the instance wearing it.
struct Placement {
    double x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
};

struct Aabb {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// A shape placed in the room, in room coordinates, with its bounding box: what the overlap
/// tests work on. Kept per instance by the world and refilled only when the instance moves,
/// turns, scales or changes shape, so the collision pass allocates nothing.
struct PlacedShape {
    struct Circle {
        double x = 0, y = 0, r = 0;
    };
    /// An oriented box: centre, half sizes along its own axes, the axes as unit vectors.
    struct Box {
        double cx = 0, cy = 0, hw = 0, hh = 0, ux = 1, uy = 0, vx = 0, vy = 1;
    };
    std::vector<Circle> circles;
    bool has_box = false;
    Box box{};
    Aabb bounds{1e300, 1e300, -1e300, -1e300};
    // The turn of the last placement, kept so that moving without turning costs no cosine.
    double angle = 0, cos_angle = 1, sin_angle = 0;
    [[nodiscard]] bool empty() const { return circles.empty() && !has_box; }
};

/// Whether two bounding boxes overlap (touching edges do not count; inverted boxes never do).
inline bool aabb_overlap(const Aabb& a, const Aabb& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

/// Fills `out` with `s` placed at `p`, reusing its storage.
void place_shape(const Shape& s, const Placement& p, PlacedShape& out);
/// Whether two placed shapes overlap (touching edges do not count); the bounding boxes are
/// compared first.
bool placed_overlap(const PlacedShape& a, const PlacedShape& b);

/// Bounding box of a placed shape; empty shapes give an inverted box.
Aabb shape_bounds(const Shape& s, const Placement& p);
/// Whether two placed shapes overlap (touching edges do not count).
bool shapes_overlap(const Shape& a, const Placement& pa, const Shape& b, const Placement& pb);
/// Whether a placed shape covers a point.
bool shape_contains(const Shape& s, const Placement& p, double x, double y);
/// Whether a placed shape overlaps an axis-aligned rectangle.
bool shape_overlaps_rect(const Shape& s, const Placement& p, double x1, double y1, double x2,
                         double y2);

} // namespace tb
