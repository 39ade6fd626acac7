/*
 * Plays the mine scene as a chain of alarms and flags rather than from one clock. After the right
 * miner's last strike an alarm starts the controller's rumble, the rumble arms the rock rain, and
 * the first rock to touch the floor sinks its middle band. A sunk piece leaving the room sets
 * `suelo_perdido`, which makes both miners fall, and the right miner's fall arms the end. Objects
 * look the controller up through the world and test it for null before use.
 */
#include "game/frontend/escenas_mina.hpp"

#include <algorithm>
#include <cmath>

#include "game/characters/garabato.hpp"

namespace game {

namespace {
constexpr double depth_fondo = 1000, depth_diamantes = 600, depth_mineros = 500, depth_rocas = 400,
                 depth_suelo = 300;

ctrl_escena_mina* control(const tb::World& w) {
    return w.first<ctrl_escena_mina>();
}
// Tests one pixel lower, so an object resting on the floor's top without overlapping it still
// counts as standing.
bool sobre_suelo(const tb::World& w, const tb::Instance& i) {
    return w.place_meeting(i, i.x, i.y + 1, escena_suelo_mina_deco::kind_info.id);
}
} // namespace

// ---- timeline -----------------------------------------------------------------------------------

void ctrl_escena_mina::on_create() {
    EscenaCTRL::on_create();
    depth = depth_fondo;
}

void ctrl_escena_mina::on_alarm(int i) {
    tb::World& w = world();
    switch (i) {
    case timer_temblor:
        game().play(game().sound("snd_temblor"));
        alarm[timer_lluvia] = 60;
        break;
    case timer_lluvia: {
        tb::Random& r = w.rng();
        (void)w.create<escena_mina_diamante2>(480 + r.irandom(159), -80);
        alarm[timer_lluvia] = r.choose({1, 2, 3});
        break;
    }
    case timer_fin:
        terminar();
        break;
    default:
        EscenaCTRL::on_alarm(i);
    }
}

// Runs again on each frame that a rock overlaps the floor, so it has to be repeatable: the speed
// is set to the same 10, and `temblar` lets the shake start once. The limits are exclusive: a
// piece at exactly 256 or 800 stays.
void ctrl_escena_mina::hundir_suelo() {
    world().each<escena_suelo_mina_deco>([](escena_suelo_mina_deco& s) {
        if (s.x > mina_hundido_desde && s.x < mina_hundido_hasta) s.vspeed = 10;
    });
    if (temblar == 0) {
        temblar = 1;
        vista.iniciar(8, 4);
    }
}

void ctrl_escena_mina::on_step() {
    vista.paso(world());
}

void ctrl_escena_mina::on_draw(tb::Canvas& c) {
    const tb::World& w = world();
    const tb::SpriteId fondo = game().sprite("bg_escena_mina");
    // At least 1, because a width of 0 would keep the tiling loop from ever advancing.
    const double ancho = std::max(1, c.sprite_get_width(fondo));
    for (double tx = -escena_margen; tx < w.room_width + escena_margen; tx += ancho)
        c.draw_sprite(fondo, 0, tx, -32);
    c.draw_set_color(tb::make_color_rgb(20, 20, 20));
    c.draw_rectangle(400, 200, 664, 464, false);
}

void ctrl_escena_mina::hash_state(tb::StateHasher& h) const {
    h.field("temblar", temblar);
    h.field("suelo_perdido", suelo_perdido ? 1 : 0);
}

// ---- miners -------------------------------------------------------------------------------------

void minero_deco_escena::on_create() {
    ActorEscena::on_create();
    depth = depth_mineros;
    mov_pico = izquierda ? -98 : -128;
    tirar = izquierda ? 6 : 9;
    ninicial = world().count<escena_suelo_mina_deco>();
}

void minero_deco_escena::on_alarm(int i) {
    if (i != timer_temblor) return;
    if (auto* c = control(world())) c->alarm[ctrl_escena_mina::timer_temblor] = 1;
}

void minero_deco_escena::on_step() {
    tb::World& w = world();
    // `pic` 1 takes `mov_pico` down past -142, 2 holds it for 8 frames, 3 swings it back past -98
    // and 0 pauses for 20. After the first strike that is -95 to -143 in 16 frames and back in 8,
    // so 52 frames a cycle with the two waits. 8 has no case: a finished miner keeps still.
    switch (pic) {
    case 1:
        mov_pico -= 3;
        if (mov_pico < -142) pic = 2, espera = 8;
        break;
    case 2:
        if (--espera <= 0) pic = 3;
        break;
    case 3:
        mov_pico += 6;
        if (mov_pico > -98) {
            game().play(game().sound(izquierda ? "sfx_pickaxe" : "sfx_pickaxe2"));
            --tirar;
            pic = 0;
            espera = 20;
        }
        break;
    case 0:
        if (tirar <= 0) {
            // No strikes left: the nearest diamond comes loose, and the right miner sets off
            // the rumble a second later.
            pic = 8;
            if (auto* d = w.nearest<escena_mina_diamante>(x, y)) d->soltar();
            if (!izquierda) alarm[timer_temblor] = 60;
        } else if (--espera <= 0) {
            pic = 1;
        }
        break;
    default:
        break;
    }
    // Any floor piece gone: every miner drops, wherever it stands.
    const auto* c = control(w);
    if (c && c->suelo_perdido && gravity == 0) gravity = 0.5;
    // `sacabo` lets the end alarm be armed once; set to 60 again on each frame below the room, it
    // would never run down.
    if (!izquierda && sacabo == 0 && y > w.room_height + 128) {
        sacabo = 1;
        if (auto* cc = control(w)) cc->alarm[ctrl_escena_mina::timer_fin] = 60;
    }
    // Parks the fallen miner. It must stay after the `suelo_perdido` test: parking makes gravity 0
    // again, so that test restores 0.5 on the next frame and this line takes it back within the
    // same step.
    if (y > w.room_height + 600) gravity = 0, vspeed = 0;
}

void minero_deco_escena::on_draw(tb::Canvas& c) {
    fig.player_x = x;
    fig.player_y = y - 14;
    fig.mov_pico = mov_pico;
    const Pose pose = izquierda ? Pose::picando : Pose::picando2;
    if (figura_propia) {
        draw_monigote(c, fig, pose);
        c.draw_sprite(game().sprite("spr_minero_deco"), 0, fig.player_x, fig.player_y);
        return;
    }
    dibujar_figura(c, pose);
}

void minero_deco_escena::hash_state(tb::StateHasher& h) const {
    ActorEscena::hash_state(h);
    h.field("mov_pico", mov_pico);
    h.field("tirar", tirar);
    h.field("pic", pic);
}

// ---- diamonds, rocks and floor ------------------------------------------------------------------

void escena_mina_diamante::on_create() {
    depth = depth_diamantes;
    sprite_index = game().sprite("spr_diamante_deco");
}

void escena_mina_diamante::soltar() {
    if (suelto) return;
    suelto = true;
    // Losing 0.1 a frame, 6 lasts 60 frames and carries the diamond about 180 px, from 150 to
    // about 330; -6.1 takes the other from 880 to about 694. Both resting places lie in the band
    // that sinks, 256 to 800.
    hspeed = xstart < world().room_width / 2.0 ? 6 : -6.1;
    vspeed = -4;
    gravity = 0.5;
}

void escena_mina_diamante::on_step() {
    tb::World& w = world();
    vista.paso(w);
    if (!suelto) return;
    image_angle -= hspeed;
    // The sideways speed eases 0.1 a frame toward 0.
    if (hspeed > 0)
        hspeed = std::max(0.0, hspeed - 0.1);
    else if (hspeed < 0)
        hspeed = std::min(0.0, hspeed + 0.1);
    // `aterrizado` is never cleared, so a diamond falling for the second time passes 416 without
    // landing again.
    if (!aterrizado && gravity > 0 && y > 416) {
        aterrizado = true;
        game().play(game().sound("sfx_diamante_suelo"));
        y = 420;
        vspeed = 0;
        gravity = 0;
        vista.iniciar(8, 4, ViewShake::Modo::baja);
    }
    // Also checked in the landing step itself, so a diamond coming down where the floor has
    // already gone falls straight on.
    if (aterrizado && vspeed == 0 && gravity == 0 && !sobre_suelo(w, *this)) gravity = 0.5;
    if (y > w.room_height + 80) {
        // Its own shake leaves the view at rest as it goes.
        vista.reposo_ya(w);
        instance_destroy();
    }
}

void escena_mina_diamante::hash_state(tb::StateHasher& h) const {
    h.field("aterrizado", aterrizado ? 1 : 0);
}

void escena_mina_diamante2::on_create() {
    depth = depth_rocas;
    sprite_index = game().sprite("spr_escena_mina_diamante2");
    tb::Random& r = world().rng();
    giro = r.choose({-1.0, 1.0});
    gravity = 0.5 + r.choose({0.0, 0.1, 0.2});
    vspeed = r.choose({0.0, 1.0, 2.0});
    image_angle = r.random(360);
}

void escena_mina_diamante2::on_step() {
    tb::World& w = world();
    image_angle += gravity * giro * 4;
    if (w.place_meeting(*this, x, y, escena_suelo_mina_deco::kind_info.id))
        if (auto* c = control(w)) c->hundir_suelo();
    if (y > w.room_height + 80) instance_destroy();
}

void escena_suelo_mina_deco::on_create() {
    depth = depth_suelo;
    sprite_index = game().sprite("spr_escena_suelo_mina_deco");
}

void escena_suelo_mina_deco::on_step() {
    tb::World& w = world();
    if (y > w.room_height + 24) {
        // One lost piece is enough to drop both miners, even the left one, whose own floor stays.
        if (auto* c = control(w)) c->suelo_perdido = true;
        instance_destroy();
    }
}

// ---- layout -------------------------------------------------------------------------------------

void poblar_escena_mina(tb::World& w) {
    (void)w.create<ctrl_escena_mina>(0, 0);
    for (double gx = -escena_margen - 4; gx < escena_ancho + escena_margen; gx += 64)
        (void)w.create<escena_suelo_mina_deco>(gx, mina_suelo_y);
    (void)w.create<escena_mina_diamante>(150, 330);
    (void)w.create<escena_mina_diamante>(880, 330);
    // The left miner stands on floor that stays; the right one over the part that sinks.
    (void)w.create<minero_deco_escena>(230, mina_suelo_y - 72);
    (void)w.create<minero_deco_escena>(760, mina_suelo_y - 72);
}

} // namespace game
