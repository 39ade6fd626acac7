/*
 * Runs four stage mechanics: a figure mirroring player 1, briefcases that must burn before they
 * cross the room, a dividing line with arrows, and a juicer that fills a gauge. The briefcases and
 * the gauge end the match by setting a global flag and creating fin_del_juego, after checking
 * fin_existe so that a second ending is not made. In the juicer, base and funnel both hand props
 * to exprimir, which raises the gauge's count, and the gauge tests for full while drawing.
 */
#include "game/arena/mecanicas.hpp"

#include <cmath>

#include "game/arena/items.hpp"
#include "game/fight/fin_del_juego.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"

namespace game {

namespace {
const std::array<tb::KindId, 1> tocados_mortal{objeto_mortal::kind_info.id};
const std::array<tb::KindId, 1> tocados_anillo{bloque_colision_powerup1::kind_info.id};
const std::array<tb::KindId, 1> tocados_familia_entera{objeto_rebotador::kind_info.id};
constexpr tb::Color gris = tb::make_color_rgb(128, 128, 128);
} // namespace

// ---- mirror figure ----------------------------------------------------------------------------

void monigote_reflejo_invertido::on_create() {
    sprite_index = game().sprite("spr_monigote_reflejo");
    image_speed = 0;
    image_index = 0;
    // Without the sprite there is no outline to collide with, so a box of 28 by 96 takes its
    // place.
    if (sprite_index == tb::no_sprite) set_shape(tb::Shape::box(-14, -48, 14, 48));
    depth = 0;
}

void monigote_reflejo_invertido::on_step() {
    tb::World& w = world();
    if (const auto* p1 = w.first<player1>()) {
        // A point reflection through the room's centre: in a room of 1280 by 720, player 1 at
        // (200, 100) puts the figure at (1080, 620). With no player 1 the figure stays where it
        // was.
        x = w.room_width - p1->x;
        y = w.room_height - p1->y;
    }
}

void monigote_reflejo_invertido::on_collision(tb::Instance& /*other*/) {
    image_index = 1;
    // Player 1's own guard: only a whole combatant breaks, and not once the match has ended.
    if (auto* p1 = world().first<player1>())
        if (p1->despedazarse == 0 && !fin_existe(world())) p1->despedazarse = 1;
}

std::span<const tb::KindId> monigote_reflejo_invertido::collides_with() const {
    return tocados_mortal;
}

// ---- briefcases -------------------------------------------------------------------------------

void CTRLmaletines_inflamables::on_create() {
    alarm[0] = 270;
}

void CTRLmaletines_inflamables::on_alarm(int i) {
    if (i != 0) return;
    tb::World& w = world();
    // Setting the alarm again from its own handler keeps the briefcases coming, 40, 50 or 60
    // frames apart after the first wait of 270.
    alarm[0] = static_cast<int>(w.rng().choose({40.0, 50.0, 60.0}));
    w.create<maletines_inflamables>(0, 0);
}

void maletines_inflamables::on_create() {
    tb::World& w = world();
    tb::Random& r = w.rng();
    const double H = w.room_height;
    sprite_index = game().sprite("spr_maleta_avion_deco");
    image_speed = 0;
    depth = 50;
    image_angle = r.irandom(359);
    y = r.choose({-80.0, H + 80});
    vspeed = r.choose({5.0, 6.0, 7.0});
    // The speed is drawn as positive, so a briefcase starting below the room is turned to travel
    // up into it.
    if (y > H / 2) vspeed = -vspeed;
    // Leaves a margin of about 80 on both sides: in a room 1280 wide, x falls between 80 and 1199.
    x = 80 + r.irandom(static_cast<int>(w.room_width) - 161);
}

void maletines_inflamables::on_step() {
    const double H = world().room_height;
    // The direction is part of the test, so just the far edge counts as an escape. The limit of
    // 100 also lies beyond the starting distance of 80.
    if ((vspeed > 0 && y > H + 100) || (vspeed < 0 && y < -100)) {
        // Set before the destroy, because on_destroy reads it to tell an escape from a burning.
        fail = 1;
        instance_destroy();
        return;
    }
    // Rounding down makes rising briefcases turn a little faster at odd speeds: 5 gives 2 degrees
    // a frame, -5 gives -3.
    image_angle += std::floor(vspeed / 2);
}

void maletines_inflamables::on_destroy() {
    tb::World& w = world();
    if (fail == 1) {
        if (!fin_existe(w)) {
            global().flag_fail_maletines_inflamables = 1;
            w.create<fin_del_juego>(0, 0);
        }
    } else {
        // A burnt briefcase leaves its shrinking remains where it was.
        w.create<maletines_inflamables_sequeman>(x, y);
    }
}

void maletines_inflamables::on_collision(tb::Instance& /*other*/) {
    instance_destroy(); // burnt by the fire ring
}

std::span<const tb::KindId> maletines_inflamables::collides_with() const {
    return tocados_anillo;
}

void maletines_inflamables::hash_state(tb::StateHasher& h) const {
    h.field("fail", fail);
}

void maletines_inflamables_sequeman::on_create() {
    tb::Random& r = world().rng();
    sprite_index = game().sprite("spr_maleta_avion_deco");
    image_speed = 0;
    image_blend = gris;
    image_angle = r.irandom(359);
    giro = r.irandom(1) == 0 ? -1 : 1;
    depth = 50;
}

void maletines_inflamables_sequeman::on_step() {
    image_angle += 5 * giro;
    resto -= 1;
    // One counter drives opacity and both scales, so the remains shrink and fade together until a
    // tenth is left.
    image_alpha = image_xscale = image_yscale = resto / 100.0;
    if (resto < 10) instance_destroy();
}

// ---- separate display -------------------------------------------------------------------------

void ctrl_separar::on_create() {
    depth = 90;
    switch (global().escenario_skin) {
    case 5:
        color1 = tb::make_color_rgb(217, 41, 41);
        color2 = tb::make_color_rgb(41, 173, 217);
        break;
    case 7:
        color1 = tb::make_color_rgb(217, 215, 41);
        color2 = tb::make_color_rgb(217, 140, 41);
        break;
    default:
        break;
    }
}

void ctrl_separar::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    const double W = w.room_width, H = w.room_height;
    const tb::SpriteId flecha = game().sprite("spr_flecha_niveles_separar");
    c.draw_sprite_ext(flecha, 0, W / 2 - 80, 100, 1, 1, 0, color1, 1);
    c.draw_sprite_ext(flecha, 0, W / 2 + 80, 100, -1, 1, 0, color2, 1);
    // The line follows the middle of the first view when that has a width, otherwise the middle of
    // the room: a view at x 200 and 800 wide gives 600.
    const double cx =
        w.views.empty() || w.views[0].w <= 0 ? W / 2 : w.views[0].x + w.views[0].w / 2;
    c.draw_set_alpha(0.4);
    c.draw_set_color(tb::c_white);
    // Dashes of 80 with gaps of 20, the last one cut at the room's bottom edge.
    for (double y0 = 0; y0 < H; y0 += 100)
        c.draw_rectangle(cx - 4, y0, cx + 4, std::min(y0 + 80, H), false);
    c.draw_set_alpha(1);
}

// ---- juicer -----------------------------------------------------------------------------------

void exprimir(tb::World& w, tb::Instance& prop) {
    // Requires the world's user pointer to be the Game.
    Game& g = *static_cast<Game*>(w.user());
    g.particles.effect(tb::EffectKind::Explosion, prop.x, prop.y, tb::EffectSize::Large,
                       tb::make_color_rgb(255, 160, 64));
    prop.instance_destroy();
    // With no gauge in the room the prop is still squeezed, but nothing is counted.
    if (auto* gauge = w.first<exprimidor3>()) gauge->i += 1;
    g.play(g.sound("sfx_orange_sqeeze"));
    g.play(g.sound("sfx_orange_fill"));
}

void exprimidor::on_create() {
    tb::World& w = world();
    x = 3 * w.room_width / 4 + 112;
    y = w.room_height / 2 + 128;
    sprite_index = game().sprite("spr_exprimidor_1");
    image_speed = 0.2;
    // The machine's base, below the funnel: a prop touching it is squeezed.
    set_shape(tb::Shape::box(-40, -20, 40, 0));
    depth = 95;
    // The handles of both parts are kept so that on_destroy can take them away with the machine.
    intake = w.create<exprimidor2>(x, y);
    gauge = w.create<exprimidor3>(x, y + 32);
    game().play(game().sound("sfx_orange_machine"), true);
    if (global().aventura_boss == 8) w.create<tapa_agujeros_invisibleB8>(x, y);
}

void exprimidor::on_step() {
    Game& g = game();
    const tb::SoundId s = g.sound("sfx_orange_machine");
    // The machine's sound loops, so it has to be stopped by hand once the match has ended.
    if (fin_existe(world()) && g.audio().is_playing(s)) g.audio().stop(s);
}

void exprimidor::on_destroy() {
    // A part that is already gone no longer resolves from its handle and is skipped.
    for (tb::Handle h : {intake, gauge})
        if (auto* i = world().get(h)) i->instance_destroy();
}

void exprimidor::on_collision(tb::Instance& other) {
    exprimir(world(), other);
}

std::span<const tb::KindId> exprimidor::collides_with() const {
    return tocados_familia_entera;
}

void exprimidor2::on_create() {
    sprite_index = game().sprite("spr_exprimidor_2");
    image_speed = 0;
    // The funnel on top of the machine, 24 to 60 px above its base.
    set_shape(tb::Shape::box(-28, -60, 28, -24));
    depth = 94;
}

void exprimidor2::on_collision(tb::Instance& other) {
    // The prop's origin must be above the machine's base and right of its centre; touching the
    // funnel from elsewhere has no effect.
    if (other.y < y && other.x > x) exprimir(world(), other);
}

std::span<const tb::KindId> exprimidor2::collides_with() const {
    return tocados_familia_entera;
}

void exprimidor3::on_create() {
    sprite_index = game().sprite("spr_exprimidor_3");
    image_speed = 0;
    depth = 96;
}

void exprimidor3::on_draw(tb::Canvas& c) {
    Global& gl = global();
    tb::World& w = world();
    // The ending depends on this handler, so a gauge that is not drawn cannot finish the match.
    // Against boss 8 a full gauge ends nothing here.
    if (gl.aventura_boss != 8 && i >= maxi && !fin_existe(w)) {
        gl.flag_zumo_exprimido_a_tope = 1;
        w.create<fin_del_juego>(0, 0);
    }
    const int h = sprite_height() > 0 ? sprite_height() : 96;
    const int wd = sprite_width() > 0 ? sprite_width() : 80;
    // The target height in tenths of a pixel, at most 100 pixels: half the required count with a
    // sprite 96 high gives 48 pixels, so 480.
    const int objetivo = std::min(100, static_cast<int>(std::lround(double(i) / maxi * h))) * 10;
    if (relleno < objetivo) {
        // Half a pixel a draw, so a rise of 480 tenths takes 96 draws.
        relleno += 5;
        // The jet thickens while more than 9 pixels are left to fill and thins over the rest;
        // whatever remains of it is cut when the level reaches the target.
        if (relleno < objetivo - 90)
            chorro += 2;
        else if (chorro > 0)
            chorro = std::max(0, chorro - 2);
    }
    if (relleno >= objetivo) chorro = 0;
    const int lleno = std::min(relleno / 10, h);
    // Draws just the bottom slice of the juice: with 30 of 96 pixels full, the rows from 66 down
    // are drawn 66 below the top, so the level rises from the bottom.
    if (lleno > 0)
        c.draw_sprite_part(game().sprite("spr_exprimidor_4"), 0, 0, h - lleno, wd, lleno,
                           x - wd / 2.0, y + h - lleno);
    if (chorro > 5) {
        // Sets the jet's half width in steps of 3 pixels: a chorro of 50 gives n = 5, a jet 30
        // wide.
        const double n = std::lround(chorro / 10.0);
        c.draw_set_alpha(0.5);
        c.draw_set_color(tb::make_color_rgb(255, 187, 54));
        c.draw_rectangle(x - 3 * n, y, x + 3 * n, y + h - 1, false);
        c.draw_set_alpha(1);
        c.draw_set_color(tb::c_white);
    }
    // The glass is drawn last so that it lies over the juice and the jet.
    draw_self(c);
}

void tapa_agujeros_invisibleB8::on_step() {
    // Lives as long as there is a machine in the room, with no handle to it.
    if (!world().any<exprimidor>()) instance_destroy();
}

void exprimidor3::hash_state(tb::StateHasher& h) const {
    h.field("i", i);
    h.field("relleno", relleno);
}

} // namespace game
