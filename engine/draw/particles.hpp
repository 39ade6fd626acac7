#pragma once
// Particles: short-lived cosmetic pictures that the engine moves and draws above every object.
// A particle type says how particles look and move over their life; an emitter bursts n of them
// at a point; the ready-made effects (ring, explosion, smoke) come in three sizes and a tint.
// Particles use the world's cosmetic random stream, so they never change a replay.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/draw/canvas.hpp"
#include "engine/world/world.hpp"

namespace tb {

/// Built-in particle pictures: white sprites named `pt_<shape>` in the sprite table; a shape
/// without its sprite is drawn as a plain disk.
enum class ParticleShape {
    Pixel,
    Disk,
    Square,
    Line,
    Star,
    Circle,
    Ring,
    Sphere,
    Flare,
    Spark,
    Explosion,
    Cloud,
    Smoke,
    Snow
};

struct ParticleType {
    ParticleShape shape = ParticleShape::Disk;
    SpriteId sprite = no_sprite; // a sprite of the game instead of a shape
    bool sprite_animate = false;
    double size_min = 1, size_max = 1, size_incr = 0, size_wiggle = 0;
    double xscale = 1, yscale = 1;
    double ang_min = 0, ang_max = 0, ang_incr = 0, ang_wiggle = 0;
    bool ang_relative = false; // the picture turns with the direction of motion
    double dir_min = 0, dir_max = 0, dir_incr = 0, dir_wiggle = 0;
    double speed_min = 0, speed_max = 0, speed_incr = 0, speed_wiggle = 0;
    double gravity = 0, gravity_dir = 270;
    /// Colour and opacity at the start, the middle and the end of life.
    std::array<Color, 3> color{c_white, c_white, c_white};
    std::array<double, 3> alpha{1, 1, 1};
    bool additive = false;
    int life_min = 30, life_max = 30;

    ParticleType& set_color3(Color a, Color b, Color c) {
        color = {a, b, c};
        return *this;
    }
    ParticleType& set_color2(Color a, Color b) {
        color = {a, merge_color(a, b, 0.5), b};
        return *this;
    }
    ParticleType& set_alpha3(double a, double b, double c) {
        alpha = {a, b, c};
        return *this;
    }
    ParticleType& set_alpha2(double a, double b) {
        alpha = {a, (a + b) / 2, b};
        return *this;
    }
};

using ParticleTypeId = int;

enum class EffectKind { Ring, Explosion, Smoke };
enum class EffectSize { Small, Medium, Large };

class ParticleSystem : public FrameSystem {
  public:
    /// Joins the world's frame: stepped after motion and drawn above all objects.
    explicit ParticleSystem(World& w);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    ParticleTypeId type_create(const ParticleType& t);
    [[nodiscard]] ParticleType* type(ParticleTypeId id);
    /// Bursts n particles of a type at (x, y); `tint` multiplies the type's colours.
    void burst(ParticleTypeId t, double x, double y, int n, Color tint = c_white);
    /// A ready-made burst that runs out by itself.
    void effect(EffectKind kind, double x, double y, EffectSize size, Color c);
    /// Removes every particle (the types stay).
    void clear() { parts_.clear(); }
    [[nodiscard]] std::size_t count() const { return parts_.size(); }

    void step(World& w) override;
    void draw(World& w, Canvas& c) override;
    void room_end(World&) override { clear(); }

    struct Particle {
        ParticleTypeId type;
        double x, y, dir, speed, size, angle;
        double hs_g = 0, vs_g = 0; // motion from the pull, kept apart from the direction
        int age = 0, life = 1;
        Color tint = c_white;
    };
    [[nodiscard]] const std::vector<Particle>& particles() const { return parts_; }

  private:
    double range(double a, double b);
    void make_effect_types();

    World* world_;
    std::vector<ParticleType> types_;
    std::vector<Particle> parts_;
    std::array<SpriteId, 14> shape_sprites_{};
    bool shapes_looked_up_ = false;
    ParticleTypeId ring_ = -1, flash_ = -1, debris_ = -1, smoke_ = -1;
};

} // namespace tb
