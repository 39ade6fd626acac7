/*
 * Drives a fight in which the boss must be stripped of its defences in order: a bomb's blast
 * breaks the shield, a full bucket puts its fire out, and a bulb then deals the hit.
 * boss3::on_alarm moves between these stages and goes back to the start when one of them is
 * missed. Collisions only change flags such as fuego_on; the alarms and dibujar_despues read them
 * to choose what follows. Rock waves fill the opening of the cycle, their entry points shifted by
 * counters that advance with each draw.
 */
#include "game/arena/boss3.hpp"

#include <array>
#include <cmath>

#include "game/arena/rebotador.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"

namespace game {

namespace {
constexpr std::array<tb::KindId, 2> tocados_boss3{objeto_cubo_agua::kind_info.id,
                                                  objeto_rebotador::kind_info.id};
constexpr std::array<tb::KindId, 1> tocados_escudo{efecto_bomba_onda_expansiva::kind_info.id};
constexpr tb::Color gris = tb::make_color_rgb(128, 128, 128);
constexpr tb::Color morado = tb::make_color_rgb(128, 0, 128);
constexpr tb::Color tierra = tb::make_color_rgb(56, 31, 7);
constexpr int olas_por_ciclo = 6;
constexpr double velocidad_cubo_minima = 3;

/// The reduction of c and d modulo 300 that keeps their signs.
int modulo_300(int v) {
    // The remainder truncates toward zero: 310 gives 10 and -310 gives -10, so offsets stay within
    // -299 to 299.
    return v % 300;
}
} // namespace

// ---- boss 3 ------------------------------------------------------------------------------------

void boss3::on_alarm(int i) {
    boss_base::on_alarm(i);
    tb::World& w = world();
    Game& g = game();
    switch (i) {
    // Relights the fire and clears the shock, so progress from a failed cycle is lost, except for
    // a broken shield, which timer_escudo replaces. Six waves run from 300 to 900, and the bomb
    // follows at 1080.
    case timer_ciclo:
        alarm[timer_escudo] = 60;
        ntridentes = olas_por_ciclo;
        itridentes = 0;
        alarm[timer_olas] = 300;
        fuego_on = 1;
        electrocutado = 0;
        decay = 0;
        decax = 0;
        break;
    case timer_escudo:
        // A shield that outlived the last cycle is kept, and then the players are not moved
        // either; they are brought to the lower middle only when a new one appears.
        if (!w.any<boss3b>()) {
            w.create<boss3b>(x, y);
            const double W = w.room_width, H = w.room_height;
            auto mover = [&](tb::Instance* p) {
                if (!p) return;
                p->x = W / 2;
                p->y = H - 150;
                g.particles.effect(tb::EffectKind::Ring, p->x, p->y, tb::EffectSize::Large, morado);
            };
            mover(w.first<player1>());
            mover(w.first<player1_regreso>());
        }
        break;
    case timer_olas:
        if (itridentes < ntridentes) {
            ola();
            ++itridentes;
            alarm[timer_olas] = 120;
        } else {
            alarm[timer_bomba] = 60;
        }
        break;
    case timer_bomba:
        w.create<objeto_bomba>(0, 0);
        alarm[timer_esperar_bomba] = 60;
        break;
    case timer_esperar_bomba:
        // Polls every 60 frames until the bomb is gone, then the shield decides: still standing
        // means a new cycle, broken opens the bucket stage.
        if (w.any<objeto_bomba>())
            alarm[timer_esperar_bomba] = 60;
        else if (w.any<boss3b>())
            alarm[timer_ciclo] = 60;
        else
            alarm[timer_cubo] = 60;
        break;
    case timer_cubo:
        w.create<objeto_cubo_agua>(0, 0);
        alarm[timer_fin_cubo] = 600;
        break;
    case timer_fin_cubo:
        w.each<objeto_cubo_agua>([&](objeto_cubo_agua& c) {
            g.particles.effect(tb::EffectKind::Smoke, c.x, c.y, tb::EffectSize::Large, gris);
            c.instance_destroy();
        });
        // fuego_on tells whether the bucket did its job. This also runs after a success, when
        // dibujar_despues has already removed the bucket and the loop above finds none.
        if (fuego_on == 1)
            alarm[timer_ciclo] = 60;
        else
            alarm[timer_bombilla] = 1;
        break;
    case timer_bombilla:
        // The sprite is what marks this rebounder as the bulb: on_collision compares it before
        // counting a hit.
        if (auto* r = w.spawn<objeto_rebotador>(0, 0))
            r->sprite_index = g.sprite("spr_bombilla_lluvia_deco");
        alarm[timer_fin_bombilla] = 600;
        break;
    case timer_fin_bombilla:
        w.each<objeto_rebotador>([&](objeto_rebotador& r) {
            // The loop also meets derived kinds; only the plain rebounder is the bulb, so the
            // others are left alone.
            if (r.kind() != objeto_rebotador::kind_info.id) return;
            g.particles.effect(tb::EffectKind::Smoke, r.x, r.y, tb::EffectSize::Large, gris);
            r.instance_destroy();
        });
        alarm[timer_ciclo] = 60;
        break;
    default:
        break;
    }
}

// Throws five rocks from the left and top, plus five from the right and top when vidas2() is 0.
// With decay 120 and decax -120 the left ones enter at y 120, 270 and 570, and the top ones at x
// 180 and 480.
void boss3::ola() {
    tb::World& w = world();
    decay = modulo_300(decay);
    decax = modulo_300(decax);
    const double d = decay, c = decax, W = w.room_width;
    for (const auto& [px, py] : std::array<std::pair<double, double>, 5>{
             {{-64, d}, {-64, 150 + d}, {-64, 450 + d}, {300 + c, -64}, {600 + c, -64}}})
        w.create<boss3c>(px, py);
    if (vidas2() != 0) return;
    for (const auto& [px, py] : std::array<std::pair<double, double>, 5>{{{W + 64, d},
                                                                          {W + 64, 300 + d},
                                                                          {W + 64, 600 + d},
                                                                          {W - 300 + c, -64},
                                                                          {W - 600 + c, -64}}})
        w.create<boss3c2>(px, py);
}

void boss3::on_collision(tb::Instance& other) {
    Game& g = game();
    if (other.is_a(objeto_cubo_agua::kind_info.id)) {
        auto& cubo = static_cast<objeto_cubo_agua&>(other);
        // Either body may bring the speed, so a boss running into a resting bucket counts too.
        // Exactly 3 px a frame is not enough.
        const bool deprisa =
            cubo.speed() > velocidad_cubo_minima || speed() > velocidad_cubo_minima;
        if (cubo.lleno == 1 && cubo.jugar == 1 && fuego_on == 1 && deprisa) {
            // Emptying the bucket and putting out the fire make this a single event;
            // dibujar_despues then sees fuego_on at 0 and removes the bucket.
            cubo.lleno = 0;
            fuego_on = 0;
        }
        return;
    }
    // Only the plain rebounder wears the bulb; the other members of the family do nothing.
    if (other.kind() != objeto_rebotador::kind_info.id) return;
    // The fire must be out first; while it burns the bulb passes without effect.
    if (fuego_on != 0 || other.sprite_index != g.sprite("spr_bombilla_lluvia_deco")) return;
    g.play(g.sound("sfx_electrocutado_shock"));
    golpe(&other);
    alarm[timer_ciclo] = 90;
    // Cancels the bulb's time-out. Left running, it would arm timer_ciclo again and restart a
    // cycle already under way.
    alarm[timer_fin_bombilla] = -1;
    electrocutado = 1;
}

std::span<const tb::KindId> boss3::collides_with() const {
    return tocados_boss3;
}

void boss3::hash_state(tb::StateHasher& h) const {
    boss_base::hash_state(h);
    h.field("fuego_on", fuego_on);
    h.field("electrocutado", electrocutado);
    // These counters place the rocks, so they belong in the hash although they advance while
    // drawing.
    h.field("decay", decay);
    h.field("decax", decax);
}

void boss3::dibujar_antes(tb::Canvas& c) {
    if (electrocutado != 1) return;
    // The flicker uses the cosmetic generator, so its draws do not shift the sequence that rocks
    // and drops take from rng().
    tb::Random& r = world().cosmetic_rng();
    const double sx = (2 + r.random(0.3)) * (r.irandom(1) == 0 ? -1 : 1);
    const double sy = (2 + r.random(0.3)) * (r.irandom(1) == 0 ? -1 : 1);
    c.draw_sprite_ext(game().sprite("spr_electrocutado"), 0, x, y, sx, sy, 0, tb::c_white,
                      r.irandom(1) == 0 ? 0.8 : 1.0);
}

void boss3::dibujar_despues(tb::Canvas& c) {
    (void)c;
    tb::World& w = world();
    // Runs once per success, since it destroys the bucket it tests for. It also replaces what is
    // left of the 600 frame wait with 240, which leads on to the bulb.
    if (fuego_on == 0 && w.any<objeto_cubo_agua>()) {
        w.each<objeto_cubo_agua>([&](objeto_cubo_agua& cubo) {
            game().particles.effect(tb::EffectKind::Ring, cubo.x, cubo.y, tb::EffectSize::Large,
                                    gris);
            cubo.instance_destroy();
        });
        alarm[timer_fin_cubo] = 240;
    }
    // While the fire is out, a drop falls every fourth draw, within 64 px of the boss on each
    // axis.
    if (fuego_on == 0 && ++minigota > 3) {
        tb::Random& r = w.rng();
        w.create<efecto_gota>(x - 64 + r.random(128), y - 64 + r.random(128));
        minigota = 0;
    }
    decay += 1;
    decax -= 1;
}

// ---- shield ------------------------------------------------------------------------------------

void boss3b::on_create() {
    sprite_index = game().sprite("spr_boss3_escudo");
    set_shape(tb::Shape::circle(0, 0, 96));
    depth = 90;
}

void boss3b::on_draw(tb::Canvas& c) {
    // Fades in over ten draws; the four mirrored copies build the whole shield from one sprite.
    if (alfa_decimas < 10) ++alfa_decimas;
    const double a = alfa_decimas / 10.0;
    for (const auto& [sx, sy] :
         std::array<std::pair<double, double>, 4>{{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}})
        c.draw_sprite_ext(sprite_index, 0, x, y, sx, sy, 0, tb::c_white, a);
}

// No kind test is needed, as collides_with lists only the blast. The blast is destroyed along with
// the shield, so it does not go on to touch anything else.
void boss3b::on_collision(tb::Instance& other) {
    game().particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Large, tierra);
    other.instance_destroy();
    instance_destroy();
}

std::span<const tb::KindId> boss3b::collides_with() const {
    return tocados_escudo;
}

// ---- rocks -------------------------------------------------------------------------------------

void boss3c::on_create() {
    sprite_index = game().sprite("spr_boss3_roca");
    set_shape(tb::Shape::circle(0, 0, 20));
    angle = world().rng().irandom(359);
    hspeed = 2;
    vspeed = 2;
    depth = 40;
}

void boss3c2::on_create() {
    // The base must run first: it sets the rightward speed and sprite that the next lines replace,
    // while the fall speed, shape and random angle are kept.
    boss3c::on_create();
    sprite_index = game().sprite("spr_boss3_roca2");
    hspeed = -2;
    sentido = -1;
}

void boss3c::on_step() {
    // sentido gives both the spin and the side on_step checks for leaving, so it has to agree with
    // the sign of hspeed.
    angle += sentido > 0 ? -1 : 1;
    // Rocks go once well past the bottom or the side they drift to, so a long fight does not
    // pile up dozens of deadly objects beyond the room.
    const tb::World& w = world();
    if (y > w.room_height + 64 || (sentido > 0 && x > w.room_width + 64) ||
        (sentido < 0 && x < -64))
        instance_destroy();
}

void boss3c::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, angle, tb::c_white, 1);
}

// ---- drop --------------------------------------------------------------------------------------

void efecto_gota::on_create() {
    sprite_index = game().sprite("spr_gota");
    vspeed = 3;
    depth = -10;
}

void efecto_gota::on_step() {
    if (--vida <= 0) instance_destroy();
}

void efecto_gota::on_draw(tb::Canvas& c) {
    // The remaining life doubles as opacity: 30 is solid, 15 is half, and the drop is gone at 0.
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, 0, tb::c_white, vida / 30.0);
}

} // namespace game
