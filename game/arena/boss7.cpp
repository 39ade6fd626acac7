/*
 * Runs a boss fight as a loop of alarms: timer_ciclo brings the darkness and sets the spark count,
 * timer_chispas sends the sparks, timer_maletas lifts the darkness and brings the suitcases, and
 * timer_tiempo clears them and starts again. A fast player touch on the premio suitcase releases a
 * bomb, and the boss takes its hit from an expanding blast, which rearms the cycle. The darkness
 * also acts as a shared flag: sparks keep the shock sound going only while a boss7b exists, and
 * its destruction stops that sound.
 */
#include "game/arena/boss7.hpp"

#include <array>

#include "game/arena/bola_pinchos.hpp"
#include "game/arena/paredes.hpp"
#include "game/fight/player_model.hpp"

namespace game {

namespace {
constexpr tb::Color gris = tb::make_color_rgb(128, 128, 128);
constexpr std::array<tb::KindId, 1> tocados_boss7{efecto_bomba_onda_expansiva::kind_info.id};
// The family's touches plus the combatants, for the suitcase.
constexpr std::array<tb::KindId, 7> tocados_maleta{objeto_rebotador::kind_info.id,
                                                   objeto_pateable::kind_info.id,
                                                   objeto_bola_pinchos::kind_info.id,
                                                   borde_pantalla_solido::kind_info.id,
                                                   borde_pantalla_solidoBE::kind_info.id,
                                                   borde_pantalla_solido2::kind_info.id,
                                                   player_model::kind_info.id};

void humo(Game& g, const tb::Instance& i) {
    g.particles.effect(tb::EffectKind::Smoke, i.x, i.y, tb::EffectSize::Large, gris);
}
} // namespace

// ---- boss 7 ------------------------------------------------------------------------------------

void boss7::on_alarm(int i) {
    boss_base::on_alarm(i);
    tb::World& w = world();
    tb::Random& r = w.rng();
    switch (i) {
    case timer_ciclo:
        ntridentes = chispas_para(k());
        itridentes = 0;
        alarm[timer_chispas] = 60;
        // A time-out still pending after a hit is dropped only here, at the next cycle start.
        alarm[timer_tiempo] = -1;
        if (!w.any<boss7b>()) w.create<boss7b>(0, 0);
        break;
    case timer_chispas:
        // The firing after the last spark moves on. With k() at 0, 12 sparks at gaps of 50 or 55
        // bring the suitcases 720 to 780 frames after the cycle start (60 + 600 to 660 + 60).
        if (itridentes < ntridentes) {
            // Starts 100 px outside either side; boss7c::on_create reads this x to choose the
            // direction of flight.
            const double cx = r.choose({-100.0, w.room_width + 100.0});
            w.create<boss7c>(cx, 48 + r.irandom(w.room_height - 97));
            ++itridentes;
            alarm[timer_chispas] = r.choose({50, 55});
        } else {
            alarm[timer_maletas] = 60;
        }
        break;
    case timer_maletas: {
        // The cover is told to fade rather than destroyed, so the light returns gradually and the
        // sound stops when the fade ends.
        w.each<boss7b>([](boss7b& b) { b.time = boss7b::aclarando; });
        const int vacias = 5 + k();
        // The inclusive bound makes one more than vacias: with k() at 0 there are six suitcases,
        // and the one at m == 5 holds the bomb.
        for (int m = 0; m <= vacias; ++m)
            if (auto* maleta = w.spawn<boss7d>(-1000, -1000)) maleta->premio = m == vacias ? 1 : 0;
        alarm[timer_tiempo] = frames_tiempo;
        break;
    }
    case timer_tiempo:
        w.each<boss7d>([&](boss7d& m) {
            humo(game(), m);
            m.instance_destroy();
        });
        // Each bomb goes off where it is; its blast may still reach the boss.
        w.destroy_all<objeto_bomba>();
        // If this fires during the 180-frame wait after a hit, it replaces what is left of that
        // wait: with 100 frames still to go, the next cycle starts in 30.
        alarm[timer_ciclo] = 30;
        break;
    default:
        break;
    }
}

void boss7::on_collision(tb::Instance& other) {
    golpe(&other);
    alarm[timer_ciclo] = 180;
}

std::span<const tb::KindId> boss7::collides_with() const {
    return tocados_boss7;
}

// ---- darkness ----------------------------------------------------------------------------------

void boss7b::on_create() {
    depth = -60;
}

// Darkening goes 5, 10, up to 50, and the eleventh step would give 55 but is set to 60, the full
// darkness. Nothing changes then until the boss sets aclarando; from 60 the eleventh step down
// reaches 5 and ends the cover.
void boss7b::on_step() {
    if (time == oscureciendo) {
        alfa_centesimas += 5;
        if (alfa_centesimas > 50) {
            alfa_centesimas = 60;
            time = oscuro;
        }
    } else if (time == aclarando) {
        alfa_centesimas -= 5;
        if (alfa_centesimas < 10) instance_destroy();
    }
}

void boss7b::on_draw(tb::Canvas& c) {
    c.draw_set_color(tb::c_black);
    c.draw_set_alpha(alfa());
    c.draw_rectangle(0, 0, world().room_width, world().room_height, false);
    // Later drawing on the same canvas would be see-through if the alpha were left lowered.
    c.draw_set_alpha(1);
}

void boss7b::on_destroy() {
    Game& g = game();
    // Sparks still in flight cannot bring the sound back, since they check for a boss7b before
    // playing it.
    g.audio().stop(g.sound("sfx_electrocutado_shock"));
}

void boss7b::hash_state(tb::StateHasher& h) const {
    h.field("alfa", alfa_centesimas);
    h.field("time", time);
}

// ---- spark -------------------------------------------------------------------------------------

void boss7c::on_create() {
    tb::Random& r = world().rng();
    sprite_index = game().sprite("spr_boss7_chispa");
    image_speed = 0;
    image_blend = tb::make_color_rgb(64, 64, 64);
    set_shape(tb::Shape::circle(0, 0, 14));
    const double v = r.choose({4.0, 6.0, 8.0});
    // A spark made at -100 flies right and one made past the right edge flies left, so both head
    // into the room.
    hspeed = x > world().room_width / 2 ? -v : v;
    depth = 30;
    alarm[0] = 10;
    sortear_destello();
}

void boss7c::sortear_destello() {
    // The flash only flickers: its draws come from the cosmetic stream.
    tb::Random& r = world().cosmetic_rng();
    // Each factor is 0.98 to 1.127 in size (2 to 2.3 times 0.49), and a negative sign mirrors the
    // sprite. The values are stored, so the flash holds its shape until the next alarm.
    auto escala = [&] { return r.choose({-1.0, 1.0}) * (2 + r.random(0.3)) * 0.7 * 0.7; };
    destello_sx_ = escala();
    destello_sy_ = escala();
    destello_alfa_ = r.choose({0.2, 0.4});
}

void boss7c::on_alarm(int i) {
    if (i != 0) return;
    sortear_destello();
    alarm[0] = world().cosmetic_rng().choose({2, 3, 4});
}

void boss7c::on_step() {
    tb::World& w = world();
    Game& g = game();
    if (w.any<boss7b>()) {
        const tb::SoundId shock = g.sound("sfx_electrocutado_shock");
        // The sparks share one sound; without this check each of them would start it again on
        // every step.
        if (!g.audio().is_playing(shock)) g.play(shock);
    }
    // The limit lies 20 px beyond the 100 px starting offset, and the direction is tested too, so
    // a spark is removed only after it has crossed.
    if ((hspeed > 0 && x > w.room_width + 120) || (hspeed < 0 && x < -120)) instance_destroy();
}

void boss7c::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(game().sprite("spr_electrocutado"), 0, x, y, destello_sx_, destello_sy_, 90,
                      tb::c_white, destello_alfa_);
    c.draw_sprite_ext(sprite_index, 0, x, y, 0.7, 0.7, 0, image_blend, 1);
}

// ---- suitcase ----------------------------------------------------------------------------------

void boss7d::on_create() {
    preparar(game().sprite("spr_maleta_avion_deco"), 22);
}

void boss7d::on_collision(tb::Instance& other) {
    if (!other.is_a(player_model::kind_info.id)) {
        tocar_familia(other);
        return;
    }
    // Either side being fast is enough: a player at 3 opens a resting suitcase, but two speeds of
    // exactly 2 do nothing.
    if (speed() <= velocidad_apertura && other.speed() <= velocidad_apertura) return;
    tb::World& w = world();
    // An ordinary suitcase stays in the arena, so later fast touches throw out more.
    if (premio == 0) {
        w.create<ropa_interior>(x, y);
        return;
    }
    if (auto* bomba = w.spawn<objeto_bomba>(x, y)) bomba->jugar = 1;
    humo(game(), *this);
    instance_destroy();
}

std::span<const tb::KindId> boss7d::collides_with() const {
    return tocados_maleta;
}

void boss7d::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("premio", premio);
}

// ---- underwear ---------------------------------------------------------------------------------

void ropa_interior::on_create() {
    tb::Random& r = world().rng();
    sprite_index = game().sprite("spr_ropa_interior_deco");
    image_speed = 0;
    image_index = r.irandom(1);
    const double v = r.choose({4.0, 6.0, 8.0});
    vspeed = -v;
    image_angle = r.irandom(359);
    // The turn rate takes its size from the rise speed, so a piece rising at 6 px turns 6 degrees
    // a step.
    giro = v * r.choose({-1.0, 1.0});
    depth = 20;
}

void ropa_interior::on_step() {
    image_angle += giro;
    if (y < -64) instance_destroy();
}

} // namespace game
