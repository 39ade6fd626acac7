/*
 * Holds what the bosses and the two arena barriers share. A hit goes through `golpe`, which lowers
 * the controller's `vidas2` and raises `hurt`; `on_draw` reads `hurt` until timer 10 clears it,
 * and `k()` turns `vidas2` into the round number. Drawing also changes state here: it fetches the
 * boss's look, advances the sway and notices when a barrier has arrived. `llegar` then stops the
 * barrier and starts the shake, which two alarms pass back and forth.
 */
#include "game/arena/bosses.hpp"

#include "game/arena/boss1.hpp"
#include "game/arena/boss2.hpp"
#include "game/arena/boss3.hpp"
#include "game/arena/boss4.hpp"
#include "game/arena/boss5.hpp"
#include "game/arena/boss6.hpp"
#include "game/arena/boss7.hpp"
#include "game/arena/boss8.hpp"
#include "game/arena/paredes.hpp"
#include "game/characters/personajes_internos.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "game/shell/widgets_draw.hpp"

namespace game {

// ---- boss body ---------------------------------------------------------------------------------

void boss_cuerpo::on_create() {
    set_shape(tb::Shape::circle(0, 0, 64));
    depth = 100;
}

// ---- boss base ---------------------------------------------------------------------------------

void boss_base::on_create() {
    // This override replaces the body's own `on_create`, so without this call the boss would miss
    // its collision circle and depth.
    boss_cuerpo::on_create();
    piezas_ = game().sprite("spr_character_pieces");
    if (CTRL_nivel* c = ctrl_nivel(world()))
        c->name2 = game().texts.texto_idioma(global().idioma, texto_nombre());
    alarm[timer_ciclo] = primer_ciclo();
}

// A boss with its own `on_alarm` must pass timer 10 on to this one, or `hurt` stays 1 after the
// first hit.
void boss_base::on_alarm(int i) {
    if (i == timer_herido) hurt = 0;
}

int boss_base::vidas2() const {
    const CTRL_nivel* c = ctrl_nivel(world());
    return c ? c->vidas2 : 2;
}

// With `vidas2` at 2, 1 and 0 this gives 0, 1 and 2; boss 8, for example, sizes its rounds from it
// as 3, 4 and 5 oranges.
int boss_base::k() const {
    return 2 - vidas2();
}

// `hurt` is not tested here: a second call within the 30 frames takes another life and restarts
// the flash. A null `quien` still counts as a hit, with nothing to remove.
void boss_base::golpe(tb::Instance* quien) {
    game().play(game().sound("sfx_boss_hurt"));
    if (CTRL_nivel* c = ctrl_nivel(world())) c->vidas2 -= 1;
    hurt = 1;
    alarm[timer_herido] = frames_herido;
    if (quien) quien->instance_destroy();
}

// The test comes after the step, so the value swings between 5.5 and -5.5: 22 frames each way once
// it is under way.
void boss_base::mecer() {
    if (mov_brazos2 == 0) {
        mov_brazos += 0.5;
        if (mov_brazos > 5) mov_brazos2 = 1;
    } else {
        mov_brazos -= 0.5;
        if (mov_brazos < -5) mov_brazos2 = 0;
    }
}

// Each call moves `mov_brazos`, which `hash_state` records, so the number of draws is part of the
// boss's state.
void boss_base::on_draw(tb::Canvas& c) {
    dibujar_antes(c);
    if (hurt == 1) draw_circle_negative(c, x, y, radio_disco);
    // The first frame only fetches the look; the figure and its sway start on the second.
    if (loading == 0) {
        (void)load_internal_character(global().escenario_skin, game().canvas().sprites(), aspecto);
        loading = 1;
    } else {
        dibujar_figura(c, piezas_, aspecto, x, y, mov_brazos, hspeed, vspeed);
        mecer();
    }
    if (hurt == 1) draw_circle_negative(c, x, y, radio_disco);
    dibujar_despues(c);
}

void boss_base::hash_state(tb::StateHasher& h) const {
    h.field("hurt", hurt);
    h.field("mov_brazos", mov_brazos);
    h.field("ntridentes", ntridentes);
    h.field("itridentes", itridentes);
    h.field("npinchos", npinchos);
    h.field("ipinchos", ipinchos);
}

tb::Instance* objetivo_boss(const tb::World& w) {
    if (auto* f = w.first<player1_regreso>()) return f;
    return w.first<player1>();
}

tb::Handle crear_boss(tb::World& w, int n, double x, double y) {
    switch (n) {
    case 1:
        return w.create<boss1>(x, y);
    case 2:
        return w.create<boss2>(x, y);
    case 3:
        return w.create<boss3>(x, y);
    case 4:
        return w.create<boss4>(x, y);
    case 5:
        return w.create<boss5>(x, y);
    case 6:
        return w.create<boss6>(x, y);
    case 7:
        return w.create<boss7>(x, y);
    case 8:
        return w.create<boss8>(x, y);
    default:
        return {};
    }
}

// ---- barriers ----------------------------------------------------------------------------------

void barrera_base::llegar(double x_final) {
    game().play(game().sound("sfx_barrera_golpe"));
    x = x_final;
    // Gravity has to go with the speed, or the barrier would start sliding again on the next
    // frame.
    hspeed = 0;
    vspeed = 0;
    gravity = 0;
    // `on_draw` tests this flag, so the arrival happens once and not on every later frame.
    moviendo = 0;
    alarm[0] = 1;
}

void barrera_base::on_alarm(int i) {
    tb::World& w = world();
    if (i == 0) {
        if (!w.views.empty()) w.views[0].x -= temblor;
        alarm[1] = 3;
    } else if (i == 1) {
        if (!w.views.empty()) w.views[0].x += temblor;
        // The amplitude drops only after the view has moved back by the same amount, so each pass
        // cancels out: 10 left, 10 right, then 9 and 9. Changing it earlier would leave the view
        // displaced.
        temblor -= 1;
        if (temblor > 0) alarm[0] = 3;
    }
}

void barrera_base::hash_state(tb::StateHasher& h) const {
    h.field("temblor", temblor);
    h.field("moviendo", moviendo);
}

void barrera_bosses::on_create() {
    depth = 100;
    tira_ = game().sprite("spr_barrera_bosses");
    x = world().room_width;
    y = 0;
    hspeed = -1;
    // Gravity pulls left (180 degrees), so the slide speeds up by 0.5 a frame.
    gravity = 0.5;
    gravity_direction = 180;
    // The solid bar is made at once in its final place and does not slide with the picture.
    world().create<borde_pantalla_solido2>(0, -152);
}

void barrera_bosses::on_draw(tb::Canvas& c) {
    const double W = world().room_width;
    c.draw_sprite_part(tira_, 0, 0, 0, 16, alto_tira, x, y);
    for (double i = 16; i < W; i += 80)
        c.draw_sprite_part(tira_, 0, 24, 0, 80, alto_tira, x + i, y);
    // The last step can overshoot, so anything under 15 counts as arrived and `llegar` sets x to
    // exactly 0.
    if (moviendo == 1 && x < 15) llegar(0);
}

void barrera_bosses2::on_create() {
    depth = 100;
    tira_ = game().sprite("spr_barrera_bosses");
    x = -48;
    hspeed = 1;
    gravity = 0.5;
    gravity_direction = 0;
    world().create<borde_pantalla_solido2>(0, world().room_height - 48);
}

void barrera_bosses2::on_draw(tb::Canvas& c) {
    const double W = world().room_width;
    // Pieces are laid leftwards from the leading end: the first covers x - 64 to x + 16, where the
    // 16 px end piece joins. At rest x is W - 32, so that end piece finishes exactly at W.
    for (double i = 32; i < W + 32; i += 80)
        c.draw_sprite_part(tira_, 0, 24, 0, 80, alto_tira, x - i - 32, y);
    c.draw_sprite_part(tira_, 0, 112, 0, 16, alto_tira, x + 16, y);
    if (moviendo == 1 && x > W - 47) llegar(W - 32);
}

} // namespace game
