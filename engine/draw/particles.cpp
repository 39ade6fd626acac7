/*
 * Spawns, moves and draws cosmetic particles, kept in one vector in the order they were spawned. A
 * burst copies random starting values from a type into each particle, while stepping and drawing
 * look the type up again by its index, so editing a type also changes how its live particles move
 * and look. The ready-made effects use four types built in the constructor, filling in their sizes
 * and lives just before each burst.
 */
#include "engine/draw/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"

namespace tb {

namespace {
// The order must follow ParticleShape, because draw uses the enum value as the index of the sprite
// found under each name. A new shape needs a name here and a larger shape_sprites_ array, whose
// size also bounds the lookup loop.
constexpr const char* shape_names[] = {
    "pt_pixel",  "pt_disk",  "pt_square", "pt_line",      "pt_star",  "pt_circle", "pt_ring",
    "pt_sphere", "pt_flare", "pt_spark",  "pt_explosion", "pt_cloud", "pt_smoke",  "pt_snow"};

Color multiply(Color a, Color b) {
    // Adding 127 rounds to the nearest value instead of down. A factor of 255 leaves the other
    // channel as it was, so a white tint changes nothing.
    auto m = [](int x, int y) { return (x * y + 127) / 255; };
    return make_color_rgb(m(color_get_red(a), color_get_red(b)),
                          m(color_get_green(a), color_get_green(b)),
                          m(color_get_blue(a), color_get_blue(b)));
}

/// Value of a three-stop ramp at t in [0, 1].
template <class T, class Mix> T ramp(const std::array<T, 3>& s, double t, Mix mix) {
    // Each half of the life gets its own 0-1 mix: t = 0.25 lies midway between the first two
    // stops, and t = 0.5 is exactly the middle one.
    return t < 0.5 ? mix(s[0], s[1], t * 2) : mix(s[1], s[2], (t - 0.5) * 2);
}
} // namespace

ParticleSystem::ParticleSystem(World& w) : world_(&w) {
    w.add_system(this);
    // The effect types are created first and take ids 0 to 3, so types added later start at 4.
    make_effect_types();
}

// The id is the index in types_. Types are not removed, so ids stay valid, but growing the vector
// can move its elements: a pointer from type() must not be kept across this call.
ParticleTypeId ParticleSystem::type_create(const ParticleType& t) {
    types_.push_back(t);
    return static_cast<ParticleTypeId>(types_.size() - 1);
}

ParticleType* ParticleSystem::type(ParticleTypeId id) {
    return id >= 0 && static_cast<std::size_t>(id) < types_.size() ? &types_[id] : nullptr;
}

double ParticleSystem::range(double a, double b) {
    // Equal bounds return at once and take no number from the random stream.
    return a == b ? a : world_->cosmetic_rng().random_range(a, b);
}

void ParticleSystem::burst(ParticleTypeId id, double x, double y, int n, Color tint) {
    const ParticleType* t = type(id);
    if (!t || n <= 0) return;
    // The cap is per call, not on the total number of live particles.
    n = std::min(n, 10000);
    for (int i = 0; i < n; ++i) {
        Particle p{};
        p.type = id;
        p.x = x;
        p.y = y;
        p.dir = range(t->dir_min, t->dir_max);
        p.speed = range(t->speed_min, t->speed_max);
        p.size = range(t->size_min, t->size_max);
        p.angle = range(t->ang_min, t->ang_max);
        // Life is at least 1 even if the type gives zero or less.
        p.life = std::max(1, t->life_min == t->life_max
                                 ? t->life_min
                                 : world_->cosmetic_rng().irandom_range(t->life_min, t->life_max));
        p.tint = tint;
        parts_.push_back(p);
    }
}

void ParticleSystem::step(World&) {
    for (auto& p : parts_) {
        // No range check is needed: burst only accepts ids that type() knows, and types_ never
        // shrinks.
        const ParticleType& t = types_[p.type];
        ++p.age;
        p.x += lengthdir_x(p.speed, p.dir) + p.hs_g;
        p.y += lengthdir_y(p.speed, p.dir) + p.vs_g;
        // The pull is added after the move, so it shows one step later: a gravity of 1 adds 0, 1,
        // then 2 pixels. It builds up apart from speed and dir, so turning or stopping the
        // particle's own motion leaves the fall alone.
        if (t.gravity != 0) {
            p.hs_g += lengthdir_x(t.gravity, t.gravity_dir);
            p.vs_g += lengthdir_y(t.gravity, t.gravity_dir);
        }
        auto wiggle = [&](double amount) {
            return amount == 0 ? 0.0 : world_->cosmetic_rng().random_range(-amount, amount);
        };
        p.size = std::max(0.0, p.size + t.size_incr + wiggle(t.size_wiggle));
        p.angle += t.ang_incr + wiggle(t.ang_wiggle);
        p.dir += t.dir_incr + wiggle(t.dir_wiggle);
        // The floor at zero makes a slowing particle stop instead of running backwards. Small
        // debris starting at 0.75 and losing 0.08 a step stands still from the tenth step.
        p.speed = std::max(0.0, p.speed + t.speed_incr + wiggle(t.speed_wiggle));
    }
    // Survivors keep their order, which is also the drawing order, so older particles stay
    // underneath.
    std::erase_if(parts_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::draw(World&, Canvas& c) {
    if (parts_.empty()) return;
    // The lookup runs once, on the first draw that has particles, and its results are kept, so the
    // shape sprites must be in the table by then.
    if (!shapes_looked_up_) {
        for (std::size_t i = 0; i < shape_sprites_.size(); ++i)
            shape_sprites_[i] = c.sprites().find(shape_names[i]);
        shapes_looked_up_ = true;
    }
    // Tracking the mode here limits blend changes to the points where neighbouring particles
    // differ.
    BlendMode current = c.blend_mode();
    for (const auto& p : parts_) {
        const ParticleType& t = types_[p.type];
        const BlendMode want = t.additive ? BlendMode::Add : BlendMode::Normal;
        if (want != current) {
            c.gpu_set_blendmode(want);
            current = want;
        }
        // The step that brings age to life removes the particle, so the last age drawn is life -
        // 1. Dividing by that lets the ramps reach their final stop: with a life of 30, age 29
        // gives 1. A life of 1 would divide by zero and uses the start values.
        const double life_t =
            p.life > 1 ? std::min(1.0, static_cast<double>(p.age) / (p.life - 1)) : 0.0;
        const Color col = multiply(
            ramp(t.color, life_t, [](Color a, Color b, double u) { return merge_color(a, b, u); }),
            p.tint);
        const double a =
            ramp(t.alpha, life_t, [](double x, double y, double u) { return x + (y - x) * u; });
        const double angle = t.ang_relative ? p.angle + p.dir : p.angle;
        SpriteId spr =
            t.sprite != no_sprite ? t.sprite : shape_sprites_[static_cast<std::size_t>(t.shape)];
        if (spr != no_sprite) {
            int sub = 0;
            if (t.sprite_animate) {
                const int frames = std::max(1, c.sprite_get_number(spr));
                // At the end of life the product equals the frame count, so it is held to the last
                // frame: with 4 frames, 0.5 picks frame 2 and 1.0 picks 3.
                sub = std::min(frames - 1, static_cast<int>(life_t * frames));
            }
            c.draw_sprite_ext(spr, sub, p.x, p.y, p.size * t.xscale, p.size * t.yscale, angle, col,
                              a);
        } else {
            c.draw_set_color(col);
            c.draw_set_alpha(a);
            c.draw_circle(p.x, p.y, std::max(0.5, 16 * p.size * t.xscale), false);
        }
    }
    // Later drawing gets normal blending and full opacity, whatever the canvas had on entry.
    if (current != BlendMode::Normal) c.gpu_set_blendmode(BlendMode::Normal);
    c.draw_set_alpha(1);
}

void ParticleSystem::make_effect_types() {
    // The shape pictures are 64 px across, so size 1 is a 64 px particle.
    ParticleType ring;
    // Sizes and lives keep their defaults in these types, since effect sets them before every
    // burst.
    ring.shape = ParticleShape::Ring;
    ring.set_alpha3(1, 0.6, 0);
    ring_ = type_create(ring);

    ParticleType flash;
    flash.shape = ParticleShape::Flare;
    flash.additive = true;
    flash.set_alpha3(1, 0.5, 0);
    flash_ = type_create(flash);

    ParticleType debris;
    debris.shape = ParticleShape::Sphere;
    debris.dir_min = 0;
    debris.dir_max = 360;
    debris.speed_incr = -0.08;
    debris.set_color3(c_white, c_white, make_color_rgb(90, 90, 90));
    debris.set_alpha3(1, 0.8, 0);
    debris_ = type_create(debris);

    ParticleType smoke;
    smoke.shape = ParticleShape::Smoke;
    smoke.dir_min = 80;
    smoke.dir_max = 100;
    smoke.ang_min = 0;
    smoke.ang_max = 360;
    smoke.ang_incr = 1;
    smoke.set_color3(c_white, make_color_rgb(200, 200, 200), make_color_rgb(150, 150, 150));
    smoke.set_alpha3(0.8, 0.5, 0);
    smoke_ = type_create(smoke);
}

void ParticleSystem::effect(EffectKind kind, double x, double y, EffectSize size, Color c) {
    const int s = static_cast<int>(size); // 0 small, 1 medium, 2 large
    const double k = s == 0 ? 0.5 : s == 1 ? 1.0 : 2.0;
    switch (kind) {
    case EffectKind::Ring: {
        // The reference stays valid through the burst, which adds to parts_ and not to types_.
        ParticleType& t = types_[ring_];
        t.size_min = t.size_max = 0.1 * k;
        // A medium ring starts at 0.1 and lives 20 steps, so it is last drawn after 19 growths, at
        // 0.1 + 19 * 0.06 = 1.24.
        t.size_incr = 0.06 * k;
        t.life_min = t.life_max = 14 + 6 * s;
        burst(ring_, x, y, 1, c);
        break;
    }
    case EffectKind::Explosion: {
        ParticleType& f = types_[flash_];
        f.size_min = f.size_max = 0.6 * k;
        f.size_incr = 0.05 * k;
        f.life_min = f.life_max = 12 + 4 * s;
        // The flash is spawned before the debris so that it is drawn beneath it.
        burst(flash_, x, y, 1, c);
        ParticleType& d = types_[debris_];
        d.size_min = 0.15 * k;
        d.size_max = 0.3 * k;
        d.size_incr = -0.004 * k;
        d.speed_min = 1.5 * k;
        d.speed_max = 3.5 * k;
        d.life_min = 18 + 6 * s;
        d.life_max = 30 + 8 * s;
        burst(debris_, x, y, 8 + 6 * s, c);
        break;
    }
    case EffectKind::Smoke: {
        ParticleType& t = types_[smoke_];
        t.size_min = 0.2 * k;
        t.size_max = 0.35 * k;
        t.size_incr = 0.01 * k;
        t.speed_min = 0.4 * k;
        t.speed_max = 1.0 * k;
        t.life_min = 30 + 10 * s;
        t.life_max = 45 + 15 * s;
        burst(smoke_, x, y, 3 + 2 * s, c);
        break;
    }
    }
}

} // namespace tb
