#pragma once
// The two touch classes of the arena, kinds derived from them being what a combatant dies on or
// kicks, and the small rules every prop shares: its picture's size and the bounce rule.
// Neither class has behaviour of its own; the combatant asks only "is it one of these".
#include <cmath>

#include "game/shell/game.hpp"

namespace game {

/// The deadly class: a combatant that touches a member breaks apart.
class objeto_mortal : public Object {
    TB_KIND(objeto_mortal, Object, 10)
};

/// The kickable class: a combatant kicks a member with one of the four kickable looks and
/// bounces off any other member.
class objeto_pateable : public Object {
    TB_KIND(objeto_pateable, Object, 14)
};

/// The goal's sensor: a football that touches it scores. No behaviour of its own.
class ctrl_porteria : public Object {
    TB_KIND(ctrl_porteria, Object, 51)
};

/// The picture's width at its current scale, unrotated (the collision box's width when the
/// object has no picture).
[[nodiscard]] inline double ancho_imagen(const tb::Instance& i) {
    const int w = i.sprite_width();
    return w > 0 ? w : i.bbox().x2 - i.bbox().x1;
}
[[nodiscard]] inline double alto_imagen(const tb::Instance& i) {
    const int h = i.sprite_height();
    return h > 0 ? h : i.bbox().y2 - i.bbox().y1;
}

/// A prop's speed on one axis as it sets off, or when it has stopped on that axis: -1, -0.5,
/// 0.5 or 1.
[[nodiscard]] inline double velocidad_inicial(tb::Random& r) {
    return r.choose({-1.0, -0.5, 0.5, 1.0});
}

/// A kicked prop slows by 0.1 a frame on each axis until it is back within 1 of rest, and is
/// never faster than 8 (the 1e-9 tolerance keeps the tenths steps exact).
inline void frenar_patada(tb::Instance& i) {
    constexpr double tolerancia = 1e-9;
    if (i.vspeed > 1 + tolerancia) i.vspeed -= 0.1;
    if (i.hspeed > 1 + tolerancia) i.hspeed -= 0.1;
    if (i.vspeed < -1 - tolerancia) i.vspeed += 0.1;
    if (i.hspeed < -1 - tolerancia) i.hspeed += 0.1;
    if (i.speed() > 8 + tolerancia) i.set_speed(8);
}

/// The bounce rule, from `self`'s own position: its vertical speed turns when its x lies
/// strictly within the other's picture width, else its horizontal speed.
inline void regla_rebote(tb::Instance& self, const tb::Instance& other) {
    const double mitad = ancho_imagen(other) / 2;
    if (other.x - mitad < self.x && self.x < other.x + mitad)
        self.vspeed = -self.vspeed;
    else
        self.hspeed = -self.hspeed;
}

/// A prop on a lap wall, which is not solid and so can be entered by several px: its
/// horizontal speed points away from the wall's middle, so it always leaves.
inline void alejarse_de(tb::Instance& self, const tb::Instance& pared) {
    const double medio = (pared.bbox().x1 + pared.bbox().x2) / 2;
    self.hspeed = self.x < medio ? -std::fabs(self.hspeed) : std::fabs(self.hspeed);
}

} // namespace game
