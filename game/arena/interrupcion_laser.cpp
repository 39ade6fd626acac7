/*
 * Turns two crossed beams around the centre of the room, with four spots kept in the gaps between
 * them. interrupcion4 owns the angle: its alarms vary the speed in random ramps and end the
 * attack, and its draw moves the angle, its own beam and the spots. interrupcion4b reads that
 * angle and adds 90 degrees. Both beams share the fade in laser_haz, where app2 goes from 0
 * (appearing) to 1 (live) to 2 (vanishing). The host or an offline game runs the clock and the
 * rotation; a client's copy takes the angle through aplicar_extra.
 */
#include "game/arena/interrupcion_laser.hpp"

#include <cmath>

#include "engine/core/maths.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/fight/partida.hpp"
#include "game/online/registro/extras.hpp"

namespace game {

namespace {
void parar_lasers(Game& g) {
    g.audio().stop(g.sound("sfx_laser1"));
    g.audio().stop(g.sound("sfx_laser2"));
}
} // namespace

// ---- the shared beam ---------------------------------------------------------------------------

void laser_haz::preparar_haz() {
    // The box is centred on the instance, so one beam reaches out on both sides of the centre and
    // two beams make four arms.
    set_shape(tb::Shape::box(-laser_medio_largo, -laser_medio_grueso, laser_medio_largo,
                             laser_medio_grueso));
    x = y = laser_espera;
    depth = -70;
}

// The body is at the centre only while app2 is 1. In the other states it is parked elsewhere,
// although dibujar_haz still draws the beam across the room, so a beam that is fading in or out
// has no body where it is seen.
void laser_haz::situar(double a) {
    image_angle = a;
    if (app2 == 1) {
        x = world().room_width / 2.0;
        y = world().room_height / 2.0;
    } else {
        x = y = app2 == 0 ? laser_espera : laser_apagado;
    }
}

// Also advances the fade, so it must run once a frame for each beam; a second call would double
// the fade's speed. Returns true only in the call that turns the beam live.
bool laser_haz::dibujar_haz(tb::Canvas& c, double a) {
    const double cx = world().room_width / 2.0, cy = world().room_height / 2.0;
    const double dx = tb::lengthdir_x(laser_medio_largo, a),
                 dy = tb::lengthdir_y(laser_medio_largo, a);
    const double b = std::max(0.0, appear.value());
    if (b > 0) {
        // Wide lines go first so that narrow ones land on top: red from 76 down to 36 px, then
        // white from 32 px down. The overlapping faint layers add up to a glow that is brightest
        // in the middle.
        for (int i = 19; i >= 0; --i) {
            c.draw_set_color(i > 8 ? tb::make_color_rgb(255, 0, 0) : tb::c_white);
            c.draw_set_alpha((i > 8 ? 0.1 : 0.2) * b);
            c.draw_line_width(cx - dx, cy - dy, cx + dx, cy + dy, 4 * i);
        }
    }
    bool vivo = false;
    if (app2 == 0 && appear < 1) {
        appear += 0.05;
        // Passing 0.9 jumps straight to 1, so the step to 0.95 already makes the beam live.
        if (appear > 0.9) {
            appear = 1;
            app2 = 1;
            vivo = true;
        }
    } else if (app2 == 2 && appear > 0) {
        appear -= 0.1;
    }
    // Below half strength a thin red line marks the beam's path, both as a warning while it
    // appears and again as it vanishes.
    if (appear < 0.5) {
        c.draw_set_color(tb::make_color_rgb(255, 0, 0));
        c.draw_set_alpha(0.5);
        c.draw_line_width(cx - dx, cy - dy, cx + dx, cy + dy, 4);
    }
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
    return vivo;
}

// ---- interrupcion4 -----------------------------------------------------------------------------

void interrupcion4::on_create() {
    if (!interrupcion_admitida(*this, *this, 10, global().modo_juego_nombre != "Aventura")) return;
    Game& g = game();
    tb::World& w = world();
    g.play(g.sound("sfx_laser1"), true);
    preparar_haz();
    x2 = w.room_width / 2.0;
    y2 = w.room_height / 2.0;
    angulo = w.rng().irandom(359);
    rot_speed = 1;
    rot_direction = w.rng().irandom(1) == 0 ? 1 : -1;
    image_angle = angulo;
    // Only this side sets alarms, so a client's copy never runs the ramps or the ending from its
    // own clock.
    if (en_host_u_offline(global())) {
        alarm[timer_fin] = 1200;
        programar(w.rng().irandom(1) == 0 ? Rampa::Subir : Rampa::Bajar, 180);
    }
    w.create<interrupcion4b>(laser_espera, laser_espera);
    // The beams' arms lie at 0, 90, 180 and 270 degrees from angulo, so these offsets fall midway
    // between them.
    for (double d : {45.0, 135.0, 225.0, 315.0})
        if (auto* s = w.spawn<interrupcion4c>(0, 0)) {
            s->dir = d;
            s->situar(angulo);
        }
}

// There is a single ramp alarm, so a new call replaces whatever was pending; rampa tells the alarm
// which phase to run.
void interrupcion4::programar(Rampa r, int frames) {
    rampa = r;
    alarm[timer_rampa] = frames;
}

// Each call makes one small speed change or picks the next phase, then sets the alarm again. Going
// from 1 to 2 takes ten raises, 10 frames apart; the speed then holds for 120 frames before it
// drops.
void interrupcion4::paso_rampa() {
    tb::Random& r = world().rng();
    switch (rampa) {
    case Rampa::Subir:
        if (rot_speed < 2) {
            rot_speed += 0.1;
            programar(Rampa::Subir, 10);
        } else {
            programar(Rampa::Bajar, 120);
        }
        break;
    case Rampa::Bajar:
        if (rot_speed > 0.5) {
            rot_speed -= 0.1;
            programar(Rampa::Bajar, 10);
        } else {
            // At the slowest point there are three equal chances: speed up at once, wait 60 frames
            // first, or reverse and speed up. Reversing only here means the beams never flip
            // direction at full speed.
            switch (r.irandom(2)) {
            case 0:
                programar(Rampa::VolverA1, 1);
                break;
            case 1:
                programar(Rampa::VolverA1, 60);
                break;
            default:
                rot_direction = -rot_direction;
                programar(Rampa::VolverA1, 1);
                break;
            }
        }
        break;
    case Rampa::VolverA1:
        if (rot_speed < 1) {
            rot_speed += 0.1;
            programar(Rampa::VolverA1, 10);
        } else if (r.irandom(1) == 0) {
            programar(Rampa::Bajar, 120);
        } else {
            programar(Rampa::Subir, 60);
        }
        break;
    }
}

void interrupcion4::on_alarm(int i) {
    Game& g = game();
    if (i == timer_rampa) {
        paso_rampa();
    } else if (i == timer_fin) {
        // Cancels the pending ramp, so the speed stays fixed while the beams fade. The fade takes
        // off 0.1 a draw from 1, well within the 30 frames before timer_final.
        alarm[timer_rampa] = -1;
        app2 = 2;
        if (auto* b = world().first<interrupcion4b>()) b->app2 = 2;
        g.audio().stop(g.sound("sfx_laser2"));
        g.play(g.sound("sfx_laser1"), true);
        alarm[timer_final] = 30;
    } else if (i == timer_final) {
        g.audio().stop(g.sound("sfx_laser1"));
        // Adventure mode has no match to hand back, so there the instance just removes itself.
        if (global().modo_juego_nombre != "Aventura")
            terminar_interrupcion(*this);
        else
            instance_destroy();
    }
}

void interrupcion4::on_draw(tb::Canvas& c) {
    Game& g = game();
    // Adding 360 keeps the sum positive when turning backwards, since fmod keeps the sign: 0.5 - 2
    // + 360 gives 358.5 rather than -1.5.
    if (en_host_u_offline(global()))
        angulo = std::fmod(angulo + rot_speed.value() * rot_direction + 360, 360);
    if (dibujar_haz(c, angulo)) {
        g.audio().stop(g.sound("sfx_laser1"));
        g.play(g.sound("sfx_laser2"), true);
    }
    // Comes after dibujar_haz so that a beam that has just turned live gets its body at the centre
    // in the same frame.
    situar(angulo);
    // The spots follow this frame's angle, so they stay exactly between the beams.
    world().each<interrupcion4c>([&](interrupcion4c& s) { s.situar(angulo); });
    // Last in the draw, so it also silences a loop started a few lines above.
    if (fin_existe(world())) parar_lasers(g);
}

void interrupcion4::on_destroy() {
    delete_from_array(*this);
    parar_lasers(game());
}

void interrupcion4::hash_state(tb::StateHasher& h) const {
    hash_sincronizado(h);
    h.field("angulo", angulo);
    h.field("rot_speed", rot_speed.value());
    h.field("rot_direction", rot_direction);
    h.field("app2", app2);
}

std::uint16_t interrupcion4::extra_a_enviar() const {
    return empaquetar_rotacion(angulo);
}

// The next draw uses this angle for the beam and the spots, and interrupcion4b reads it too, so
// one number places the whole figure.
void interrupcion4::aplicar_extra(std::uint16_t extra) {
    angulo = desempaquetar_rotacion(extra);
}

// ---- interrupcion4b ----------------------------------------------------------------------------

void interrupcion4b::on_create() {
    preparar_haz();
    sprite_index = game().sprite("spr_laser_box");
}

void interrupcion4b::on_draw(tb::Canvas& c) {
    const interrupcion4* a = world().first<interrupcion4>();
    // Nobody destroys this beam directly: it notices that its owner is gone, bursts at the centre
    // and removes itself.
    if (!a) {
        game().particles.effect(tb::EffectKind::Explosion, world().room_width / 2.0,
                                world().room_height / 2.0, tb::EffectSize::Large,
                                tb::make_color_rgb(128, 128, 128));
        instance_destroy();
        return;
    }
    const double ang = a->angulo + 90;
    // The result is ignored because the owner already changes the sound for both beams.
    dibujar_haz(c, ang);
    situar(ang);
    const double cx = world().room_width / 2.0, cy = world().room_height / 2.0;
    // Drawn after the beam so that it covers the crossing point.
    if (sprite_index != tb::no_sprite) {
        c.draw_sprite_ext(sprite_index, 0, cx, cy, 1, 1, ang, tb::c_white, 1);
    } else {
        c.draw_set_color(tb::make_color_rgb(0x1b, 0x1b, 0x24));
        c.draw_circle(cx, cy, 22, false);
        c.draw_set_color(tb::c_white);
    }
}

// ---- interrupcion4c ----------------------------------------------------------------------------

void interrupcion4c::situar(double angulo) {
    // With angulo 0 and dir 45 the spot is about 141 px from the centre on each axis.
    x = world().room_width / 2.0 + tb::lengthdir_x(200, angulo + dir);
    y = world().room_height / 2.0 + tb::lengthdir_y(200, angulo + dir);
}

void interrupcion4c::on_step() {
    if (!world().any<interrupcion4>()) instance_destroy();
}

} // namespace game
