/*
 * Runs a boss fight as a chain of alarms on the boss plus collisions between the pieces it puts in
 * the world. timer_ciclo resets the counters and the shield, timer_rocas drops rocks one at a
 * time, timer_tesoro brings the diamonds and the breaker, and timer_tiempo clears them and loops
 * back while a shield stands. From a broken diamond to the boss6f inside it to the shield, each
 * collision opens the way for the next. The pieces hold no pointers to each other: the boss only
 * asks the world whether a boss6c exists.
 */
#include "game/arena/boss6.hpp"

#include <array>

#include "game/arena/bola_pinchos.hpp"
#include "game/arena/efectos.hpp"
#include "game/arena/paredes.hpp"
#include "game/fight/partida.hpp"

namespace game {

namespace {
constexpr tb::Color gris = tb::make_color_rgb(128, 128, 128);
constexpr std::array<tb::KindId, 1> tocados_boss6{boss6e::kind_info.id};
// The family's touches plus the shield, for the prize.
constexpr std::array<tb::KindId, 7> tocados_premio{objeto_rebotador::kind_info.id,
                                                   objeto_pateable::kind_info.id,
                                                   objeto_bola_pinchos::kind_info.id,
                                                   borde_pantalla_solido::kind_info.id,
                                                   borde_pantalla_solidoBE::kind_info.id,
                                                   borde_pantalla_solido2::kind_info.id,
                                                   boss6c::kind_info.id};

} // namespace

// ---- boss 6 ------------------------------------------------------------------------------------

void boss6::on_alarm(int i) {
    boss_base::on_alarm(i);
    tb::World& w = world();
    tb::Random& r = w.rng();
    switch (i) {
    case timer_ciclo:
        recoger_tesoro();
        ntridentes = rocas_para(k());
        itridentes = 0;
        alarm[timer_rocas] = 60;
        // After a time-out the old shield is still there and is kept; only a cycle that follows
        // its loss makes a new one, which grows in from small.
        if (!w.any<boss6c>()) w.create<boss6c>(x, y);
        break;
    case timer_rocas:
        // The alarm rearms itself once per rock, and the firing after the last rock moves on. With
        // k() at 0, 25 rocks at gaps of 20 or 25 put the treasure 620 to 745 frames after the
        // cycle start (60 + 500 to 625 + 60).
        if (itridentes < ntridentes) {
            // Rock centres stay at least 64 px from both side edges and start above the visible
            // room.
            w.create<boss6b>(64 + r.irandom(static_cast<int>(w.room_width) - 129), -128);
            ++itridentes;
            alarm[timer_rocas] = r.choose({20, 25});
        } else {
            alarm[timer_tesoro] = 60;
        }
        break;
    case timer_tesoro: {
        const int comunes = 2 + k();
        // The bound is inclusive, so the last pass is the prize diamond: with k() at 0, comunes is
        // 2, d runs 0 to 2, and d == 2 gets premio 1.
        for (int d = 0; d <= comunes; ++d)
            if (auto* diamante = w.spawn<boss6d>(-1000, -1000))
                diamante->premio = d == comunes ? 1 : 0;
        w.create<boss6e>(-1000, -1000);
        alarm[timer_tiempo] = frames_tiempo;
        break;
    }
    case timer_tiempo:
        // Once the shield is broken the phase runs until the hit.
        if (w.any<boss6c>()) {
            recoger_tesoro();
            alarm[timer_ciclo] = 30;
        }
        break;
    default:
        break;
    }
}

// Diamonds leave here without passing through romper, so the prize one drops no boss6f.
void boss6::recoger_tesoro() {
    tb::World& w = world();
    w.destroy_all<boss6d>();
    w.destroy_all<boss6e>();
    w.destroy_all<boss6f>();
}

void boss6::on_collision(tb::Instance& other) {
    if (world().any<boss6c>()) return;
    golpe(&other);
    // A time-out left running could fire in the next cycle, once a new shield is up, and restart
    // it in the middle of the rocks. The remaining treasure is cleared when timer_ciclo fires, 180
    // frames on.
    alarm[timer_tiempo] = -1;
    alarm[timer_ciclo] = 180;
}

std::span<const tb::KindId> boss6::collides_with() const {
    return tocados_boss6;
}

// ---- rock --------------------------------------------------------------------------------------

void boss6b::on_create() {
    tb::Random& r = world().rng();
    sprite_index = game().sprite("spr_boss6_roca");
    set_shape(tb::Shape::circle(0, 0, 20));
    // Listing 1.0 twice makes the small size twice as likely as the large one.
    const double tam = r.choose({1.0, 1.0, 2.0});
    image_xscale = tam;
    image_yscale = tam;
    vspeed = r.choose({6.0, 8.0, 10.0});
    image_angle = r.irandom(359);
    giro = r.choose({2.0, 3.0, 4.0}) * r.choose({-1.0, 1.0});
    depth = 40;
}

void boss6b::on_step() {
    image_angle += giro;
    if (y > world().room_height + 128) instance_destroy();
}

// ---- shield ------------------------------------------------------------------------------------

void boss6c::on_create() {
    boss_cuerpo::on_create();
    sprite_index = game().sprite("spr_boss6_escudo");
    set_shape(tb::Shape::circle(0, 0, radio_escudo));
    depth = 90;
    image_xscale = image_yscale = image_alpha = crecer_centesimas / 100.0;
}

void boss6c::on_step() {
    // From 10 in steps of 5, full size takes 18 steps; after that the count stays at 100.
    if (crecer_centesimas < 100) crecer_centesimas += 5;
    image_xscale = image_yscale = image_alpha = crecer_centesimas / 100.0;
}

void boss6c::hash_state(tb::StateHasher& h) const {
    h.field("crecer", crecer_centesimas);
}

// ---- diamond -----------------------------------------------------------------------------------

void boss6d::on_create() {
    preparar(game().sprite("spr_diamante_deco"), 19);
}

void boss6d::on_collision(tb::Instance& other) {
    // One fast partner is enough: a breaker at 3 smashes a resting diamond, while two moving at
    // exactly 2 just bounce. The return matters because romper has already destroyed this diamond.
    if (other.is_a(boss6e::kind_info.id) &&
        (speed() > velocidad_rotura || other.speed() > velocidad_rotura)) {
        romper();
        return;
    }
    tocar_familia(other);
}

void boss6d::romper() {
    Game& g = game();
    g.play(g.sound("sfx_cristal_roto_diamond"));
    world().create<efecto_diamante_destrozado>(x, y);
    if (premio == 1) world().create<boss6f>(x, y);
    instance_destroy();
}

void boss6d::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("premio", premio);
}

// ---- breaker -----------------------------------------------------------------------------------

void boss6e::on_create() {
    preparar(game().sprite("spr_boss6_rompedor"), 20);
}

void boss6e::on_destroy() {
    objeto_rebotador::on_destroy();
    game().particles.effect(tb::EffectKind::Smoke, x, y, tb::EffectSize::Large, gris);
}

// ---- prize -------------------------------------------------------------------------------------

void boss6f::on_create() {
    preparar(game().sprite("spr_boss6_premio"), 18);
    tb::Random& r = world().rng();
    hspeed = velocidad_inicial(r);
    vspeed = velocidad_inicial(r);
    jugar = 1;
}

void boss6f::on_collision(tb::Instance& other) {
    // No speed is needed here, unlike the diamond's smash. The return keeps the ordinary bounce
    // from running on a prize that has just been destroyed.
    if (other.is_a(boss6c::kind_info.id)) {
        Game& g = game();
        g.particles.effect(tb::EffectKind::Ring, other.x, other.y, tb::EffectSize::Large, gris);
        g.particles.effect(tb::EffectKind::Ring, x, y, tb::EffectSize::Medium, gris);
        other.instance_destroy();
        instance_destroy();
        return;
    }
    tocar_familia(other);
}

std::span<const tb::KindId> boss6f::collides_with() const {
    return tocados_premio;
}

} // namespace game
