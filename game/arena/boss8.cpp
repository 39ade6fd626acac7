/*
 * Runs a boss fight in which the oranges must all be used up to earn a glass that can hurt the
 * boss. Alarms lead from the shield and falling weights to the juicer and its oranges, then to a
 * time-out that clears them and loops back. The step between juicer and glass is not an alarm:
 * boss8::on_step watches the world and swaps one for the other when no objeto_rebotador is left. A
 * glass keeps its state in image_index, 0 while full and 1 once spent, which the boss reads and
 * writes.
 */
#include "game/arena/boss8.hpp"

#include <array>

#include "engine/core/maths.hpp"
#include "game/arena/efectos.hpp"
#include "game/arena/mecanicas.hpp"
#include "game/arena/paredes.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"

namespace game {

namespace {
constexpr tb::Color gris = tb::make_color_rgb(128, 128, 128);
constexpr tb::Color morado = tb::make_color_rgb(128, 0, 128);
// Every random free-spot search draws at most this many spots in a frame, then tries again in
// the next one, so a full arena never hangs the frame.
constexpr int sorteos_por_frame = 200;
constexpr std::array<tb::KindId, 1> tocados_boss8{boss8d::kind_info.id};
constexpr std::array<tb::KindId, 1> tocados_escudo{player_model::kind_info.id};
constexpr std::array<tb::KindId, 4> tocados_vaso{
    objeto_rebotador::kind_info.id, borde_pantalla_solido::kind_info.id,
    borde_pantalla_solidoBE::kind_info.id, borde_pantalla_solido2::kind_info.id};

// Draws new random values on every call, so it flickers from frame to frame. It uses the cosmetic
// stream because it runs while drawing, and the number of frames drawn must not shift the random
// numbers of the simulation.
void destello(tb::Canvas& c, const Object& i, double alfa_si, double alfa_no) {
    tb::Random& r = i.world().cosmetic_rng();
    const double sx = (2 + r.random(0.3)) * r.choose({-1.0, 1.0});
    const double sy = (2 + r.random(0.3)) * r.choose({-1.0, 1.0});
    c.draw_sprite_ext(i.game().sprite("spr_electrocutado"), 0, i.x, i.y, sx, sy, 0, tb::c_white,
                      r.choose({alfa_si, alfa_no}));
}

// Tests the instance's position, not its shape, and a position exactly on an edge still counts as
// inside.
bool fuera(const tb::Instance& i) {
    const tb::World& w = i.world();
    return i.x < 0 || i.x > w.room_width || i.y < 0 || i.y > w.room_height;
}
} // namespace

// ---- boss 8 ------------------------------------------------------------------------------------

void boss8::on_alarm(int i) {
    boss_base::on_alarm(i);
    tb::World& w = world();
    tb::Random& r = w.rng();
    Game& g = game();
    switch (i) {
    case timer_herido:
        electrocutado = 0;
        break;
    case timer_ciclo:
        // A hit cancels the time-out, so the spent glass is still around at this point and has to
        // be cleared here as well.
        w.destroy_all<boss8d>();
        w.destroy_all<objeto_rebotador>();
        ntridentes = caidas_para(k());
        itridentes = 0;
        alarm[timer_caidas] = 60;
        if (!w.any<boss8c>()) w.create<boss8c>(x, y);
        break;
    case timer_caidas:
        // Rearms itself once per falling weight; the firing after the last one leads on to the
        // juicer.
        if (itridentes < ntridentes) {
            w.create<boss8b>(64 + r.irandom(static_cast<int>(w.room_width) - 129), -128);
            ++itridentes;
            alarm[timer_caidas] = r.choose({50, 55});
        } else {
            alarm[timer_exprimidor] = 60;
        }
        break;
    case timer_exprimidor:
        if (auto* e = w.spawn<exprimidor>(0, 0))
            g.particles.effect(tb::EffectKind::Ring, e->x, e->y, tb::EffectSize::Large, morado);
        // Wherever player1 was, it is put at mid-width, 150 px above the bottom edge. With no
        // player1 the phase goes on without the move.
        if (auto* p = w.first<player1>()) {
            p->x = w.room_width / 2;
            p->y = w.room_height - 150;
            g.particles.effect(tb::EffectKind::Ring, p->x, p->y, tb::EffectSize::Large, morado);
        }
        // These must be made in the same alarm as the juicer: on_step takes a juicer with no
        // rebounders as finished and would turn it into a glass at once.
        for (int n = 0; n < naranjas_para(k()); ++n)
            w.create<objeto_rebotador>(-1000, -1000);
        alarm[timer_tiempo] = frames_tiempo;
        break;
    case timer_tiempo:
        // The juicer takes its intake and gauge with it; its cover and sound go here too.
        w.destroy_all<exprimidor>();
        w.destroy_all<tapa_agujeros_invisibleB8>();
        g.audio().stop(g.sound("sfx_orange_machine"));
        w.destroy_all<objeto_rebotador>();
        w.destroy_all<boss8d>();
        alarm[timer_ciclo] = 30;
        break;
    default:
        break;
    }
}

void boss8::on_step() {
    tb::World& w = world();
    const bool fin = fin_existe(w);
    // Every orange squeezed: the juicer turns into a full glass just below it.
    if (auto* e = w.first<exprimidor>(); e && !fin && !w.any<objeto_rebotador>()) {
        // The glass is placed from the juicer's position, so it is made before the juicer is
        // destroyed. Once fin_existe holds, no glass is made even if the oranges are gone.
        w.create<boss8d>(e->x, e->y + 64);
        e->instance_destroy();
    }
    if (fin) {
        Game& g = game();
        g.audio().stop(g.sound("sfx_orange_machine"));
    }
    // A rebounder pushed out of the room comes straight back at a clear spot; a frame whose
    // draws find none leaves it for the next frame.
    w.each<objeto_rebotador>([&](objeto_rebotador& o) {
        // Only rebounders in play are brought back; those with another jugar value are left where
        // they are, even outside the room.
        if (o.jugar == 1 && fuera(o)) (void)saltar_a_sitio_libre(o, sorteos_por_frame);
    });
}

void boss8::on_collision(tb::Instance& other) {
    if (other.image_index != 0) return; // an empty glass does nothing
    Game& g = game();
    golpe(nullptr);
    alarm[timer_ciclo] = 180;
    // A time-out firing during the wait would destroy the glass and replace the 180 frames with
    // 30.
    alarm[timer_tiempo] = -1;
    // Has to be set before the splash uses it. A glass level with the boss and to its left gives
    // direction 0, so its angle becomes 90.
    other.image_angle = tb::point_direction(other.x, other.y, x, y) + 90;
    // Marks the glass as spent, so the same glass still overlapping the boss on the next step does
    // not count as a second hit.
    other.image_index = 1;
    // The juice splashes over the boss, turned away from the glass (the spill reads the
    // glass's angle on its first frame).
    if (auto* s = world().spawn<efecto_cubo_derramadoZUMO>(x, y)) {
        s->seguir = id();
        s->origen = other.id();
    }
    electrocutado = 1;
    g.play(g.sound("sfx_electrocutado_shock"));
}

std::span<const tb::KindId> boss8::collides_with() const {
    return tocados_boss8;
}

void boss8::hash_state(tb::StateHasher& h) const {
    boss_base::hash_state(h);
    h.field("electrocutado", electrocutado);
}

void boss8::dibujar_antes(tb::Canvas& c) {
    if (electrocutado == 1) destello(c, *this, 0.8, 1.0);
}

// ---- heavy object ------------------------------------------------------------------------------

void boss8b::on_create() {
    sprite_index = game().sprite("spr_boss8_peso");
    set_shape(tb::Shape::circle(0, 0, 20));
    image_xscale = image_yscale = 2;
    // The starting half decides the direction: one made at -128 falls at 8, while one made in the
    // lower half would rise at 8.
    vspeed = y > world().room_height / 2 ? -8 : 8;
    depth = 40;
}

void boss8b::on_step() {
    const double H = world().room_height;
    // Each limit applies only to its own direction, so a rising weight made below the room is not
    // removed before it has crossed.
    if ((vspeed > 0 && y > H + 128) || (vspeed < 0 && y < -128)) instance_destroy();
}

// ---- shield ------------------------------------------------------------------------------------

void boss8c::on_create() {
    sprite_index = game().sprite("spr_boss8_escudo");
    set_shape(tb::Shape::circle(0, 0, 112));
    depth = 90;
    image_xscale = image_yscale = image_alpha = crecer_centesimas / 100.0;
}

void boss8c::on_step() {
    // Size and opacity follow one whole-number count, which stops growing at 100.
    if (crecer_centesimas < 100) crecer_centesimas += 5;
    image_xscale = image_yscale = image_alpha = crecer_centesimas / 100.0;
}

void boss8c::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, tb::c_white,
                      image_alpha);
    c.draw_sprite_ext(game().sprite("spr_cartel_peligro_rayo"), 0, x, y, image_xscale, image_yscale,
                      0, tb::c_white, image_alpha);
}

void boss8c::on_collision(tb::Instance& other) {
    tb::World& w = world();
    // The flash doubles as a cooldown shared by all players: while one exists, about 15 frames,
    // further touches on the shield do nothing.
    if (w.any<electro_FX_B8>()) return;
    // The cast is valid only because collides_with lists player_model alone; adding another kind
    // there would need a check here first. It also means that glasses pass through the shield.
    static_cast<player_model&>(other).despedazarse = 1;
    w.create<electro_FX_B8>(other.x, other.y);
}

std::span<const tb::KindId> boss8c::collides_with() const {
    return tocados_escudo;
}

void boss8c::hash_state(tb::StateHasher& h) const {
    h.field("crecer", crecer_centesimas);
}

// ---- electric flash ----------------------------------------------------------------------------

void electro_FX_B8::on_create() {
    Game& g = game();
    g.play(g.sound("sfx_electrocutado_shock"));
    alarm[0] = 15;
    depth = -20;
}

void electro_FX_B8::on_alarm(int i) {
    if (i == 0) instance_destroy();
}

void electro_FX_B8::on_draw(tb::Canvas& c) {
    destello(c, *this, 0.8, 1.0);
}

// ---- glass -------------------------------------------------------------------------------------

void boss8d::on_create() {
    tb::Random& r = world().rng();
    sprite_index = game().sprite("spr_vasoZumoRebotadorBoss8");
    image_speed = 0;
    // Starts full; boss8::on_collision ignores a glass with any other frame.
    image_index = 0;
    set_shape(tb::Shape::box(-12, -18, 12, 20));
    hspeed = velocidad_inicial(r);
    vspeed = velocidad_inicial(r);
    rotsign = r.choose({-1.0, 1.0});
    depth = 100;
    Game& g = game();
    // The juicer's sound ends here when the glass replaces it, since that path does not go through
    // the time-out.
    g.audio().stop(g.sound("sfx_orange_machine"));
}

void boss8d::on_step() {
    deriva_suelta(*this, rotsign);
}

void boss8d::on_destroy() {
    game().particles.effect(tb::EffectKind::Ring, x, y, tb::EffectSize::Large, gris);
}

// Sorts the touch by kind: side borders reverse hspeed, so 3 becomes -3, and
// borde_pantalla_solidoBE pushes the glass away. The last branch has no test of its own and relies
// on borde_pantalla_solido2 being the one kind left in tocados_vaso; a new kind in that list would
// also reverse vspeed.
void boss8d::on_collision(tb::Instance& other) {
    if (other.is_a(objeto_rebotador::kind_info.id)) {
        // Slow contact is silent, but the bounce rule applies at any speed.
        if (speed() > 2) sonidos_rebotador(game(), sprite_index);
        regla_rebote(*this, other);
    } else if (other.is_a(borde_pantalla_solido::kind_info.id)) {
        hspeed = -hspeed;
    } else if (other.is_a(borde_pantalla_solidoBE::kind_info.id)) {
        alejarse_de(*this, other);
    } else {
        vspeed = -vspeed;
    }
}

std::span<const tb::KindId> boss8d::collides_with() const {
    return tocados_vaso;
}

} // namespace game
