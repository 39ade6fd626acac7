#pragma once
// The doodle layer: the 128 x 256 picture drawn over a whole stick figure, its top-left corner
// at the figure's origin minus (64, 128) x scale, so the origin lies on its pixel (64, 128).
#include <utility>

#include "engine/draw/canvas.hpp"

namespace game {

constexpr int garabato_ancho = 128;
constexpr int garabato_alto = 256;
constexpr int garabato_origen_x = 64;
constexpr int garabato_origen_y = 128;

/// Built-in doodle sprites (frames 128 x 256, origin at the top-left corner).
constexpr const char* spr_garabato_vacio = "spr_garabato_vacio"; // the placeholder
constexpr const char* spr_garabato_default =
    "spr_garabato_default"; // the four first-run characters
constexpr const char* spr_garabato_escenario =
    "spr_garabato_escenario"; // the eight stage characters

/// A doodle picture ready to draw: one frame of a sprite whose origin is its top-left corner.
struct Garabato {
    tb::SpriteId sprite = tb::no_sprite;
    int subimg = 0;
    friend bool operator==(const Garabato&, const Garabato&) = default;
};

/// Draws a doodle over a figure whose origin is at (x, y), at the figure's scale.
void draw_garabato(tb::Canvas& c, const Garabato& g, double x, double y, double scale);

/// The picture as a doodle layer: exactly 128 x 256, the part of `img` that overlaps that
/// rectangle from the top-left kept and the rest transparent. A malformed picture (pixel
/// buffer of the wrong length) gives a fully transparent layer.
[[nodiscard]] tb::Image normalizar_garabato(const tb::Image& img);
/// A fully transparent doodle layer.
[[nodiscard]] tb::Image garabato_transparente();

/// A sprite made at run time from a picture, deleted with its owner. Move-only.
class SpriteOwner {
  public:
    SpriteOwner() = default;
    SpriteOwner(tb::Canvas& c, tb::SpriteId id) : canvas_(&c), id_(id) {}
    SpriteOwner(SpriteOwner&& o) noexcept
        : canvas_(std::exchange(o.canvas_, nullptr)), id_(std::exchange(o.id_, tb::no_sprite)) {}
    SpriteOwner& operator=(SpriteOwner&& o) noexcept {
        if (this != &o) {
            reset();
            canvas_ = std::exchange(o.canvas_, nullptr);
            id_ = std::exchange(o.id_, tb::no_sprite);
        }
        return *this;
    }
    SpriteOwner(const SpriteOwner&) = delete;
    SpriteOwner& operator=(const SpriteOwner&) = delete;
    ~SpriteOwner() { reset(); }

    void reset() {
        if (canvas_ && id_ != tb::no_sprite) canvas_->sprite_delete(id_);
        canvas_ = nullptr;
        id_ = tb::no_sprite;
    }
    [[nodiscard]] tb::SpriteId id() const { return id_; }

  private:
    tb::Canvas* canvas_ = nullptr;
    tb::SpriteId id_ = tb::no_sprite;
};

} // namespace game
