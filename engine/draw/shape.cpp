/*
 * Places scaled and rotated collision shapes in room coordinates and tests them against each
 * other, a point or a rectangle. Placing turns a shape into circles or one oriented box, with
 * upright bounds around it; the overlap test needs only those results, so a shape placed once can
 * be tested many times. The functions that take a Shape and a Placement place into temporaries on
 * each call. Comparisons are strict: shapes that merely touch do not overlap.
 */
#include "engine/draw/shape.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"

namespace tb {
namespace {

using WCircle = PlacedShape::Circle;
using WBox = PlacedShape::Box;

// Cosine and sine of a rotation, computed once and shared by all parts of a shape. Angle 0 skips
// the trigonometry and gives exactly 1 and 0.
struct Frame {
    double c, s;
    explicit Frame(double angle)
        : c(angle == 0 ? 1.0 : dcos(angle)), s(angle == 0 ? 0.0 : dsin(angle)) {}
    Frame(double cos_angle, double sin_angle) : c(cos_angle), s(sin_angle) {}
    // Local (already scaled) offset to room coordinates: counterclockwise on a y-down screen.
    [[nodiscard]] std::pair<double, double> apply(const Placement& p, double lx, double ly) const {
        // At 90 degrees c is 0 and s is 1, so the local offset (1, 0) lands at (0, -1), straight
        // up on the screen.
        return {p.x + lx * c + ly * s, p.y - lx * s + ly * c};
    }
};

WCircle place_circle(const Shape::Circle& c, const Placement& p, const Frame& f) {
    const auto [x, y] = f.apply(p, c.cx * p.xscale, c.cy * p.yscale);
    // A circle stays a circle under uneven scaling and takes the larger factor: radius 5 with
    // scales 2 and -3 becomes 15.
    return {x, y, c.r * std::max(std::fabs(p.xscale), std::fabs(p.yscale))};
}

WBox place_box(const Shape& s, const Placement& p, const Frame& f) {
    const double ax = s.x1 * p.xscale, bx = s.x2 * p.xscale;
    const double ay = s.y1 * p.yscale, by = s.y2 * p.yscale;
    // A negative scale swaps the edges, but the midpoint and the absolute half sizes still hold:
    // edges 0 and 10 mirrored give centre -5 and half width 5.
    const double lx = (ax + bx) / 2, ly = (ay + by) / 2;
    const auto [cx, cy] = f.apply(p, lx, ly);
    // Unit axes of the box in room coordinates.
    return {cx, cy, std::fabs(bx - ax) / 2, std::fabs(by - ay) / 2, f.c, -f.s, f.s, f.c};
}

bool circle_circle(const WCircle& a, const WCircle& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, r = a.r + b.r;
    return dx * dx + dy * dy < r * r;
}

bool circle_box(const WCircle& c, const WBox& b) {
    const double dx = c.x - b.cx, dy = c.y - b.cy;
    const double lu = dx * b.ux + dy * b.uy, lv = dx * b.vx + dy * b.vy;
    // Clamping the circle's centre in the box's own axes gives the nearest point of the box. A
    // centre inside is its own nearest point, so the distance is 0 and any positive radius
    // overlaps.
    const double qu = std::clamp(lu, -b.hw, b.hw), qv = std::clamp(lv, -b.hh, b.hh);
    const double eu = lu - qu, ev = lv - qv;
    return eu * eu + ev * ev < c.r * c.r;
}

// Half the length of the box's shadow on the unit axis (ax, ay). A 10 by 10 box turned 45 degrees
// reaches about 7.07 along the x axis.
double project_radius(const WBox& b, double ax, double ay) {
    return b.hw * std::fabs(b.ux * ax + b.uy * ay) + b.hh * std::fabs(b.vx * ax + b.vy * ay);
}

bool box_box(const WBox& a, const WBox& b) {
    const double dx = b.cx - a.cx, dy = b.cy - a.cy;
    // Two rectangles are apart exactly when a gap shows along one of their edge directions, so
    // these four axes are enough and the first gap settles it.
    const double axes[4][2] = {{a.ux, a.uy}, {a.vx, a.vy}, {b.ux, b.uy}, {b.vx, b.vy}};
    for (const auto& ax : axes) {
        const double dist = std::fabs(dx * ax[0] + dy * ax[1]);
        if (dist >= project_radius(a, ax[0], ax[1]) + project_radius(b, ax[0], ax[1])) return false;
    }
    return true;
}

} // namespace

void place_shape(const Shape& s, const Placement& p, PlacedShape& out) {
    out.circles.clear();
    out.has_box = false;
    // Inside-out limits let the first circle set all four sides. A shape with no circles and no
    // box keeps them.
    Aabb a{1e300, 1e300, -1e300, -1e300};
    // The angle, cosine and sine in out must always match. Reusing the same PlacedShape then costs
    // trigonometry only when the angle changes.
    if (p.angle != out.angle) {
        const Frame turned(p.angle);
        out.angle = p.angle;
        out.cos_angle = turned.c;
        out.sin_angle = turned.s;
    }
    const Frame f(out.cos_angle, out.sin_angle);
    if (s.type == Shape::Type::Box) {
        out.has_box = true;
        out.box = place_box(s, p, f);
        const double ex = project_radius(out.box, 1, 0), ey = project_radius(out.box, 0, 1);
        a = {out.box.cx - ex, out.box.cy - ey, out.box.cx + ex, out.box.cy + ey};
    } else if (s.type == Shape::Type::Circle || s.type == Shape::Type::Circles) {
        for (const auto& c : s.circles) {
            const WCircle w = place_circle(c, p, f);
            out.circles.push_back(w);
            a.x1 = std::min(a.x1, w.x - w.r);
            a.y1 = std::min(a.y1, w.y - w.r);
            a.x2 = std::max(a.x2, w.x + w.r);
            a.y2 = std::max(a.y2, w.y + w.r);
        }
    }
    out.bounds = a;
}

bool placed_overlap(const PlacedShape& x, const PlacedShape& y) {
    // The cheap bounds test comes first to spare distant pairs the exact tests below.
    if (x.empty() || y.empty() || !aabb_overlap(x.bounds, y.bounds)) return false;
    for (const auto& c : x.circles) {
        for (const auto& d : y.circles)
            if (circle_circle(c, d)) return true;
        if (y.has_box && circle_box(c, y.box)) return true;
    }
    // Box against circle needs its own pass, since the loop above only pairs the circles of x with
    // the box of y.
    if (x.has_box) {
        for (const auto& d : y.circles)
            if (circle_box(d, x.box)) return true;
        if (y.has_box && box_box(x.box, y.box)) return true;
    }
    return false;
}

Aabb shape_bounds(const Shape& s, const Placement& p) {
    PlacedShape pl;
    place_shape(s, p, pl);
    return pl.bounds;
}

bool shapes_overlap(const Shape& a, const Placement& pa, const Shape& b, const Placement& pb) {
    if (a.type == Shape::Type::None || b.type == Shape::Type::None) return false;
    PlacedShape x, y;
    place_shape(a, pa, x);
    place_shape(b, pb, y);
    return placed_overlap(x, y);
}

bool shape_contains(const Shape& s, const Placement& p, double x, double y) {
    PlacedShape pl;
    place_shape(s, p, pl);
    for (const auto& c : pl.circles) {
        const double dx = x - c.x, dy = y - c.y;
        if (dx * dx + dy * dy < c.r * c.r) return true;
    }
    if (pl.has_box) {
        const double dx = x - pl.box.cx, dy = y - pl.box.cy;
        const double lu = dx * pl.box.ux + dy * pl.box.uy, lv = dx * pl.box.vx + dy * pl.box.vy;
        // The point is measured along the box's own axes, so rotation needs no special case; a
        // point on the edge counts as outside.
        if (std::fabs(lu) < pl.box.hw && std::fabs(lv) < pl.box.hh) return true;
    }
    return false;
}

bool shape_overlaps_rect(const Shape& s, const Placement& p, double x1, double y1, double x2,
                         double y2) {
    // The corners may come in any order. The rectangle is already in room coordinates, so it goes
    // in with a default Placement.
    const Shape r =
        Shape::box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    return shapes_overlap(s, p, r, Placement{});
}

} // namespace tb
