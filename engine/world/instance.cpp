/*
 * Implements an instance's motion, collision shape, drawing and path following. hspeed and vspeed
 * hold the actual motion; speed and direction are derived from them, with the last direction
 * remembered for when both are zero. The placed shape is likewise cached and rebuilt when
 * something it depends on changes. Sprite data is reached through the world, so an instance
 * without one has zero sprite size and, unless it has its own shape, an empty shape.
 */
#include "engine/world/instance.hpp"

#include <cmath>

#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace tb {

namespace {
// Trig of exact right angles gives 6e-17 instead of 0; snap it so speeds set along an axis
// stay exactly on it.
double snap(double v) {
    return std::fabs(v) < 1e-12 ? 0.0 : v;
}
} // namespace

bool Instance::is_a(KindId k) const {
    return world_ && world_->is_a(kind_, k);
}

void Instance::instance_destroy() {
    if (world_ && !destroyed_) world_->destroy(*this);
}

double Instance::speed() const {
    return std::hypot(hspeed, vspeed);
}

double Instance::direction() const {
    if (hspeed == 0 && vspeed == 0) return dir_;
    // dir_h_ and dir_v_ are the speeds dir_ belongs to. A mismatch means hspeed or vspeed was
    // written since, so the angle is worked out again.
    if (hspeed != dir_h_ || vspeed != dir_v_) {
        dir_ = point_direction(0, 0, hspeed, vspeed);
        dir_h_ = hspeed;
        dir_v_ = vspeed;
    }
    return dir_;
}

void Instance::set_speed_dir(double spd, double dir) {
    hspeed = snap(spd * dcos(dir));
    // Up is negative y: speed 3 at 90 degrees gives hspeed 0 and vspeed -3.
    vspeed = snap(-spd * dsin(dir));
    dir_ = wrap_degrees(dir);
    dir_h_ = hspeed;
    dir_v_ = vspeed;
    if (spd < 0) {
        // NaN differs from everything, itself included, so direction() must recompute: speed -2 at
        // 0 degrees gives hspeed -2 and then reads as 180.
        dir_h_ = dir_v_ = std::nan("");
    } // a negative speed reverses: recompute later
}

void Instance::set_speed(double s) {
    set_speed_dir(s, direction());
}
void Instance::set_direction(double d) {
    // At speed 0 this still stores the angle, and a later set_speed() starts off along it.
    set_speed_dir(speed(), d);
}

void Instance::motion_add(double dir, double spd) {
    hspeed = snap(hspeed + spd * dcos(dir));
    vspeed = snap(vspeed - spd * dsin(dir));
}

void Instance::draw_self(Canvas& c) const {
    if (sprite_index == no_sprite) return;
    c.draw_sprite_ext(sprite_index, static_cast<int>(std::floor(image_index)), x, y, image_xscale,
                      image_yscale, image_angle, image_blend, image_alpha);
}

const Shape& Instance::shape() const {
    static const Shape none;
    if (own_shape_) return *own_shape_;
    if (!world_) return none;
    const SpriteId s = mask_index != no_sprite ? mask_index : sprite_index;
    const SpriteInfo* info = world_->canvas().sprites().get(s);
    return info ? info->shape : none;
}

const PlacedShape& Instance::placed_shape() const {
    const Shape& s = shape();
    // A new own shape can sit at the same address as the old one, so the version is needed to
    // notice the change.
    const PlacedKey key{&s, shape_version_, x, y, image_xscale, image_yscale, image_angle};
    if (!placed_valid_ || !(key == placed_key_)) {
        place_shape(s, placement(), placed_);
        placed_key_ = key;
        placed_valid_ = true;
    }
    return placed_;
}

Aabb Instance::bbox() const {
    return placed_shape().bounds;
}

int Instance::sprite_width() const {
    const SpriteInfo* info = world_ ? world_->canvas().sprites().get(sprite_index) : nullptr;
    return info ? static_cast<int>(std::lround(info->width * std::fabs(image_xscale))) : 0;
}
int Instance::sprite_height() const {
    const SpriteInfo* info = world_ ? world_->canvas().sprites().get(sprite_index) : nullptr;
    return info ? static_cast<int>(std::lround(info->height * std::fabs(image_yscale))) : 0;
}

void Instance::path_start(std::vector<PathPoint> points, double spd, bool absolute) {
    if (!absolute && !points.empty()) {
        // Taken before the loop, which moves the first point too. From (100, 50), the points (10,
        // 10) and (20, 10) become (100, 50) and (110, 50).
        const double dx = x - points.front().x, dy = y - points.front().y;
        for (auto& p : points) {
            p.x += dx;
            p.y += dy;
        }
    }
    path_ = std::move(points);
    path_next_ = 0;
    path_speed = spd;
    if (!path_.empty()) {
        x = path_.front().x;
        y = path_.front().y;
        path_next_ = 1;
    }
}

void Instance::advance_path() {
    double left = path_speed;
    while (left > 0 && path_next_ < path_.size()) {
        const auto& p = path_[path_next_];
        const double d = point_distance(x, y, p.x, p.y);
        // Distance left after reaching a point carries on to the next: with speed 5 and a point 3
        // away, 2 are spent beyond it. Coinciding points have d = 0 and are consumed here, so the
        // division below never sees zero.
        if (d <= left) {
            x = p.x;
            y = p.y;
            left -= d;
            ++path_next_;
        } else {
            x += (p.x - x) / d * left;
            y += (p.y - y) / d * left;
            left = 0;
        }
    }
    if (path_next_ >= path_.size()) {
        // Cleared before the handler runs, so that on_path_end can start a new path without it
        // being wiped.
        path_.clear();
        on_path_end();
    }
}

} // namespace tb
