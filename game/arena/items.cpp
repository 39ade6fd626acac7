/*
 * Moves the crystals, coins and shed coins, and keeps the fire ring's collision circles on their
 * owner. Crystals and coins enter the match registry at the start of on_create, skip the rest of
 * their setup if refused, and leave it in on_destroy. The ring rebuilds its shape from the owner's
 * position and angle every step and destroys itself once its handle finds no combatant. Random
 * choices come from the world's generator, so the order of the draws is part of the behaviour.
 */
#include "game/arena/items.hpp"

#include <cmath>

#include "engine/core/maths.hpp"
#include "game/arena/paredes.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"

namespace game {

namespace {
const std::array<tb::KindId, 1> solo_pared{borde_pantalla_solido::kind_info.id};
const std::array<tb::KindId, 2> pared_y_combatiente{borde_pantalla_solido::kind_info.id,
                                                    player_model::kind_info.id};
} // namespace

// ---- crystals ----------------------------------------------------------------------------------

void item_powerup::on_create() {
    image_angle = world().rng().irandom(359);
    image_speed = 0.2;
    rotsign = world().rng().choose({-1.0, 1.0});
    set_shape(tb::Shape::circle(0, 0, 18));
    depth = 100;
}

void item_powerup1::on_create() {
    dni = 3;
    // Registration comes before the shared setup, so a refused crystal draws no random numbers and
    // gets no shape.
    if (!add_to_array(*this)) return;
    item_powerup::on_create();
    sprite_index = game().sprite("spr_item_powerup1");
}

void item_powerup2::on_create() {
    dni = 4;
    if (!add_to_array(*this)) return;
    item_powerup::on_create();
    sprite_index = game().sprite("spr_item_powerup2");
}

void item_powerup::on_step() {
    // The spin follows the drift: at 3 pixels a frame the crystal turns 3 degrees a frame, in the
    // direction of rotsign.
    image_angle += speed() * rotsign;
    envolver(*this, 36, 36);
}

void item_powerup::on_destroy() {
    delete_from_array(*this);
    game().play(game().sound("sfx_crystal"));
}

void item_powerup::on_collision(tb::Instance& other) {
    if (other.is_a(borde_pantalla_solido::kind_info.id)) hspeed = -hspeed;
}

std::span<const tb::KindId> item_powerup::collides_with() const {
    return solo_pared;
}

// ---- fire ring body ----------------------------------------------------------------------------

void bloque_colision_powerup1::on_create() {
    depth = 0;
    sonido_ = game().sound("sfx_fire_ring");
    // Gives the ring a shape at once, at angle 0, until the first step reads the owner's real
    // angle.
    seguir_a(x, y, 0);
}

void bloque_colision_powerup1::seguir_a(double ox, double oy, double angulofuego) {
    std::vector<tb::Shape::Circle> bolas;
    bolas.reserve(10);
    for (int i = 0; i < 10; ++i) {
        const double a = angulofuego + 36.0 * i;
        // The ellipse reaches 80 to the sides and 144 up and down, with y negated because it grows
        // downward: angle 0 gives (80, 0) and angle 90 gives (0, -144), above the owner.
        bolas.push_back({80 * tb::dcos(a), -144 * tb::dsin(a), radio_bola});
    }
    x = ox;
    y = oy;
    // The circles are recomputed rather than rotated as one shape, since rotation would tilt the
    // ellipse itself instead of moving the balls along it.
    set_shape(tb::Shape::compound(std::move(bolas)));
}

void bloque_colision_powerup1::on_step() {
    Game& g = game();
    // Checked every step, so the loop comes back if it was stopped elsewhere, for instance by
    // another ring ending.
    if (!g.audio().is_playing(sonido_)) g.play(sonido_, true);
    if (auto* p = world().get<player_model>(seguir))
        seguir_a(p->x, p->y, p->angulofuego);
    else
        instance_destroy();
}

void bloque_colision_powerup1::on_destroy() {
    game().audio().stop(sonido_);
    // Keeps the destructor from stopping the sound again later, when a newer ring may be playing
    // it.
    sonido_parado_ = true;
    if (global().aventura_crear_powerup == 1)
        if (auto* p1 = world().first<player1>()) world().create<item_powerup1>(p1->x, p1->y);
}

bloque_colision_powerup1::~bloque_colision_powerup1() {
    // Leaving the room runs no destroy handler: the loop must not outlive the ring.
    if (!sonido_parado_) game().audio().stop(sonido_);
}

// ---- coins -------------------------------------------------------------------------------------

void coin::on_create() {
    dni = 5;
    if (!add_to_array(*this)) return;
    sprite_index = game().sprite("spr_coin");
    image_speed = 0;
    set_shape(tb::Shape::circle(0, 0, 16));
    depth = 100;
}

void coin::on_step() {
    tb::World& w = world();
    if (fin_existe(w)) {
        hspeed = 0;
        vspeed = 0;
        return;
    }
    if (moviendo == 0) {
        if (ready_de(w) != -1) return;
        s = w.rng().choose({-1.0, 1.0});
        // One sign serves both axes, so the coin drifts down and right or up and left, at 1 to 2
        // pixels a frame on each axis.
        hspeed = (1 + w.rng().random(1)) * s;
        vspeed = (1 + w.rng().random(1)) * s;
        moviendo = 1;
        return;
    }
    image_angle += speed() * s;
    const double rh = w.room_height;
    // 16 is the coin's radius, so it is fully out of sight when it jumps to the other side. It
    // lands exactly on the limit, which the strict comparisons do not count as outside, so it is
    // not sent straight back.
    if (y > rh + 16)
        y = -16;
    else if (y < -16)
        y = rh + 16;
}

void coin::on_destroy() {
    delete_from_array(*this);
    game().play(game().sound("sfx_coin"));
}

void coin::on_collision(tb::Instance& other) {
    if (other.is_a(borde_pantalla_solido::kind_info.id)) {
        hspeed = -hspeed;
        return;
    }
    auto* p = dynamic_cast<player_model*>(&other);
    // Once the match has ended, a touch neither pays nor removes the coin.
    if (!p || fin_existe(world())) return;
    p->ahorros += 1;
    game().particles.effect(tb::EffectKind::Ring, x, y, tb::EffectSize::Large,
                            tb::make_color_rgb(255, 255, 0));
    instance_destroy();
}

std::span<const tb::KindId> coin::collides_with() const {
    return pared_y_combatiente;
}

void coin::hash_state(tb::StateHasher& h) const {
    h.field("moviendo", moviendo);
}

void moneda_que_se_va::on_create() {
    sprite_index = game().sprite("spr_coin");
    image_speed = 0;
    depth = -50;
    vspeed = world().rng().choose({-6.0, -8.0, -10.0});
    hspeed = world().rng().choose({-1.0, -0.5, 0.0, 0.5, 1.0});
}

void moneda_que_se_va::on_step() {
    alfa_centesimas -= 1;
    image_alpha = alfa_centesimas / 100.0;
    // The count runs from 100 down to 9, so the coin lasts 91 steps.
    if (alfa_centesimas < 10) instance_destroy();
}

} // namespace game
