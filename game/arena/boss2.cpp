/*
 * Runs the fight as a chain of alarms: a stage of boss2::on_alarm spawns its objects and arms the
 * next stage, until the flush arms a new cycle. The spawned objects then act on their own and look
 * the boss up in the world: the flood sets its sucio and the flush clears it. The flood also
 * destroys the tape, whose on_destroy takes the bar with it. Wave heights, fades and the dirty
 * flag move inside the draw methods, so their pace is counted in draws, while alarms drive the
 * order of the stages.
 */
#include "game/arena/boss2.hpp"

#include <array>
#include <cmath>

#include "engine/core/maths.hpp"
#include "game/arena/paredes.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"

namespace game {

namespace {
constexpr std::array<tb::KindId, 1> tocados_boss2{boss2e::kind_info.id};
constexpr tb::Color color_riada = tb::make_color_rgb(219, 132, 20);
constexpr tb::Color color_riada_fondo = tb::make_color_rgb(142, 85, 13);
constexpr tb::Color color_cisterna = tb::make_color_rgb(135, 223, 245);
constexpr tb::Color color_cisterna_fondo = tb::make_color_rgb(87, 144, 159);
constexpr tb::Color morado = tb::make_color_rgb(128, 0, 128);
constexpr double paso_ola = 180;
constexpr double velocidad_disparo = 7, velocidad_enjambre = 4;
} // namespace

// ---- boss 2 ------------------------------------------------------------------------------------

void boss2::on_alarm(int i) {
    // The base handles the alarm first, so what the cases below write to the timers is what
    // stands.
    boss_base::on_alarm(i);
    tb::World& w = world();
    Game& g = game();
    switch (i) {
    // Two timers are armed at once: the tape comes at 180 and the first fly at 300, so the bar is
    // up 120 frames before anything crosses.
    case timer_ciclo:
        npinchos = 8;
        ipinchos = 0;
        alarm[timer_moscas] = 300;
        ntridentes = 14;
        itridentes = 0;
        alarm[timer_cinta] = 180;
        break;
    case timer_cinta:
        w.create<boss2g>(0, 0);
        break;
    case timer_moscas: {
        const tb::SoundId zumbido = g.sound("sfx_moscas");
        if (ipinchos < npinchos) {
            // The boss, not the fly, owns the buzz: checking is_playing keeps one loop going for
            // the whole batch instead of starting one for each of the 8 flies.
            if (!g.audio().is_playing(zumbido)) g.play(zumbido, true);
            w.create<boss2d>(0, 0);
            ++ipinchos;
            // With flies 40 frames apart, the eighth comes 280 after the first; the alarm after
            // that finds ipinchos equal to npinchos, stops the loop and arms the shots.
            alarm[timer_moscas] = 40;
        } else {
            g.audio().stop(zumbido);
            alarm[timer_disparos] = 240;
        }
        break;
    }
    case timer_disparos:
        if (itridentes < ntridentes) {
            w.create<boss2b>(x, y + 32);
            if (vidas2() == 0) {
                w.create<boss2bL>(x, y + 32);
                w.create<boss2bR>(x, y + 32);
            }
            ++itridentes;
            // The gap shrinks with the count, which is raised first: 69 frames after shot 1, 68
            // after shot 2, down to 56 after shot 14.
            alarm[timer_disparos] = 70 - itridentes;
        } else {
            alarm[timer_tripa] = 1;
        }
        break;
    case timer_tripa:
        g.play(g.sound("sfx_stomach"));
        alarm[timer_riada] = 150;
        break;
    // The flood needs its whole life before the swarm enters: 300 frames until bajar plus 70 draws
    // of fade make about 370, inside the 420 armed here. Lengthening either one can make the two
    // stages overlap.
    case timer_riada:
        w.create<boss2c>(0, 0);
        cagando = 1;
        alarm[timer_enjambre] = 420;
        break;
    // The swarm enters from 100 px above or below the room, at one of three columns. The 600 armed
    // here is how long it may chase before the flush removes it.
    case timer_enjambre: {
        tb::Random& r = w.rng();
        const std::array<double, 3> xs{100, w.room_width / 2.0, w.room_width - 100.0};
        const double ex = xs[static_cast<std::size_t>(r.irandom(2))];
        const double ey = r.irandom(1) == 0 ? -100 : w.room_height + 100;
        w.create<boss2e>(ex, ey);
        alarm[timer_cisterna] = 600;
        break;
    }
    case timer_cisterna:
        // Destroying the swarm also ends its looping buzz, through boss2e::on_destroy.
        w.destroy_all<boss2e>();
        w.create<boss2f>(0, 0);
        alarm[timer_ciclo] = 180;
        break;
    case timer_herido:
        // The flash is over: the flush comes next, in place of the swarm's time-out.
        alarm[timer_cisterna] = 1;
        break;
    default:
        break;
    }
}

void boss2::on_collision(tb::Instance& other) {
    if (other.is_a(boss2e::kind_info.id)) golpe(&other);
}

std::span<const tb::KindId> boss2::collides_with() const {
    return tocados_boss2;
}

// sucio and cagando steer the fight and go into the hash; alfa_sucio and scroll_caca only feed the
// drawing and stay out.
void boss2::hash_state(tb::StateHasher& h) const {
    boss_base::hash_state(h);
    h.field("cagando", cagando);
    h.field("sucio", sucio);
}

// Draws the jet under the boss while the flood lives, and clears cagando once the jet has shrunk
// away after the flood's bajar turns 1.
void boss2::dibujar_antes(tb::Canvas& c) {
    tb::World& w = world();
    const boss2c* riada = nullptr;
    w.each<boss2c>([&](boss2c& r) {
        // The flush derives from the flood, so this loop meets it too; without the test the jet
        // could follow the flush's bajar.
        if (!r.is_a(boss2f::kind_info.id)) riada = &r;
    });
    if (cagando == 0 || riada == nullptr) return;
    if (riada->bajar == 0)
        scale_caca = std::min(1.0, std::round((scale_caca + 0.1) * 10) / 10);
    else
        scale_caca = std::max(0.0, std::round((scale_caca - 0.1) * 10) / 10);
    if (scale_caca <= 0) cagando = 0;
    scroll_caca += 1;
    if (scroll_caca > 33) scroll_caca = -32;
    const tb::SpriteId chorro = game().sprite("spr_chorro_caca");
    for (double i = 0; y + i + scroll_caca + 16 < w.room_height; i += 64)
        c.draw_sprite_ext(chorro, 0, x, y + i + scroll_caca + 16, scale_caca, 1, 0, color_riada,
                          scale_caca);
}

void boss2::dibujar_despues(tb::Canvas& c) {
    // Without a player 1 the overlay's alpha is frozen, not reset, and resumes from the same
    // value.
    const player1* p = world().first<player1>();
    if (!p) return;
    // The stain fades in over 80 draws up to 0.8 and out again at the same rate; rounding to
    // hundredths makes it reach 0 exactly, which ends the drawing.
    if (sucio == 1)
        alfa_sucio = std::min(0.8, std::round((alfa_sucio + 0.01) * 100) / 100);
    else
        alfa_sucio = std::max(0.0, std::round((alfa_sucio - 0.01) * 100) / 100);
    if (alfa_sucio > 0)
        c.draw_sprite_ext(game().sprite("spr_personaje_cagado"), 0, p->x, p->y, 1, 1, 0,
                          tb::c_white, alfa_sucio);
}

// ---- shots -------------------------------------------------------------------------------------

void boss2b::on_create() {
    tb::World& w = world();
    if (fin_existe(w)) {
        instance_destroy();
        return;
    }
    sprite_index = game().sprite("spr_boss2_disparo");
    set_shape(tb::Shape::circle(0, 0, 30));
    depth = 40;
    // Side shots answer false here, so a volley of three sounds once.
    if (con_sonido()) game().play(game().sound("sfx_fart1"));
    // The aim is taken once, at creation: the shot keeps this heading even if the target moves.
    // Without a target it goes straight down.
    if (const tb::Instance* t = objetivo_boss(w))
        motion_set(tb::point_direction(x, y, t->x + desvio_x(), t->y + desvio_y()),
                   velocidad_disparo);
    else
        motion_set(270, velocidad_disparo);
    tb::Random& r = w.rng();
    signo = r.irandom(1) == 0 ? -1 : 1;
    giro = 2 + r.irandom(2);
    image_xscale = image_yscale = escala_decimas / 10.0;
}

void boss2b::on_step() {
    tb::World& w = world();
    if (fin_existe(w) || x < 0 || x > w.room_width || y < 0 || y > w.room_height) {
        instance_destroy();
        return;
    }
    // The scale runs 1, 3, 5 in tenths, so a shot is at its final 0.5 after two steps; the else
    // branch then holds it there.
    escala_decimas = escala_decimas < 4 ? escala_decimas + 2 : 5;
    image_xscale = image_yscale = escala_decimas / 10.0;
    image_angle += signo * giro;
}

void boss2b::on_draw(tb::Canvas& c) {
    draw_self(c);
}

// ---- flood and flush ---------------------------------------------------------------------------

void boss2c::on_create() {
    x = 0;
    y = world().room_height + 64;
    depth = -20;
    game().play(game().sound("sfx_diarrea"));
    // Starts the fade, not the rise: on_alarm sets bajar, and on_draw then lowers the alpha from
    // 70 by one each draw until the flood destroys itself.
    alarm[0] = 300;
}

void boss2c::on_alarm(int i) {
    if (i == 0) bajar = 1;
}

// Runs from on_draw until hecho is set, so the dirtying happens once. If there is no boss, or it
// is already marked dirty, hecho stays 0 and the next draw tries again.
void boss2c::cubrir() {
    boss2* b = world().first<boss2>();
    if (b && b->sucio == 0 && y < 0) {
        hecho = 1;
        b->sucio = 1;
        world().destroy_all<boss2g>();
    }
}

void boss2c::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    const double alfa = alfa_centesimas / 100.0;
    const tb::SpriteId ola = game().sprite("spr_ola_riada");
    // The offset repeats every 180 px, the distance between waves, so wrapping it back to 0 shows
    // no jump. Starting at i = -2 keeps the left edge filled whatever the offset.
    const double base = std::fmod(scroll, paso_ola);
    for (int i = -2; i <= 13; ++i)
        c.draw_sprite_ext(ola, 0, base + paso_ola * i, y, 1, 1, 0, color_riada, alfa);
    scroll += 1;
    // The climb takes 240 draws per room height plus the 64 px start. In a room 480 high it moves
    // 2 px a draw from 544 and gets above 0 on draw 273, before the fade begins.
    y -= w.room_height / 240.0;
    c.draw_set_color(color_riada_fondo);
    c.draw_set_alpha(alfa);
    c.draw_rectangle(0, y + 34, w.room_width, w.room_height, false);
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
    if (hecho == 0) cubrir();
    // The short circuit keeps the alpha untouched until bajar is 1.
    if (bajar == 1 && --alfa_centesimas <= 0) instance_destroy();
}

void boss2c::hash_state(tb::StateHasher& h) const {
    h.field("alfa", alfa_centesimas);
    h.field("bajar", bajar);
    h.field("hecho", hecho);
}

void boss2f::on_create() {
    x = 0;
    y = -64;
    depth = -20;
    game().play(game().sound("sfx_cadena"));
    // The inherited on_alarm sets bajar at 120, before the wave is past the bottom: in a room 480
    // high it moves 4 px a draw and passes 480 on draw 137. The 70 draws of fade leave room for
    // cubrir; a much shorter fade would end the flush with sucio still 1.
    alarm[0] = 120;
}

void boss2f::cubrir() {
    boss2* b = world().first<boss2>();
    if (b && b->sucio == 1 && y > world().room_height) {
        hecho = 1;
        b->sucio = 0;
    }
}

void boss2f::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    const double alfa = alfa_centesimas / 100.0;
    const tb::SpriteId ola = game().sprite("spr_ola_riada");
    const double base = std::fmod(scroll, paso_ola);
    for (int i = -2; i <= 13; ++i)
        c.draw_sprite_ext(ola, 0, base + paso_ola * i, y, 1, -1, 0, color_cisterna, alfa);
    scroll += 1;
    y += w.room_height / 120.0;
    c.draw_set_color(color_cisterna_fondo);
    c.draw_set_alpha(alfa);
    c.draw_rectangle(0, 0, w.room_width, y - 35, false);
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
    if (hecho == 0) cubrir();
    if (bajar == 1 && --alfa_centesimas <= 0) instance_destroy();
}

// ---- flies and the swarm -----------------------------------------------------------------------

void boss2d::on_create() {
    tb::World& w = world();
    tb::Random& r = w.rng();
    const bool izquierda = r.irandom(1) == 0;
    x = izquierda ? -64 : w.room_width + 64;
    y = r.irandom(1) == 0 ? 300 : w.room_height - 96;
    constexpr std::array<double, 3> velocidades{4, 7, 10};
    // The sign follows the side of entry, so the fly always heads inward; on_step relies on it to
    // pick the far edge.
    hspeed = velocidades[static_cast<std::size_t>(r.irandom(2))] * (izquierda ? 1 : -1);
    sprite_index = game().sprite("spr_boss2_mosca");
    set_shape(tb::Shape::circle(0, 0, 14));
    image_speed = 0.1;
    image_xscale = hspeed > 0 ? 1 : -1;
    depth = 40;
}

void boss2d::on_step() {
    const double W = world().room_width;
    if ((hspeed > 0 && x > W + 64) || (hspeed < 0 && x < -64)) instance_destroy();
}

void boss2e::on_create() {
    sprite_index = game().sprite("spr_boss2_enjambre");
    set_shape(tb::Shape::circle(0, 0, 40));
    image_speed = 0.1;
    depth = 30;
    game().play(game().sound("sfx_moscas"), true);
}

void boss2e::on_step() {
    tb::World& w = world();
    const player1* p = w.first<player1>();
    // Once player 1 is missing or despedazarse is set, a new random point is drawn on every step,
    // so the swarm jitters about instead of travelling.
    if (p && p->despedazarse == 0) {
        motion_set(tb::point_direction(x, y, p->x, p->y), velocidad_enjambre);
    } else {
        tb::Random& r = w.rng();
        motion_set(tb::point_direction(x, y, r.random(w.room_width), r.random(w.room_height)),
                   velocidad_enjambre);
    }
}

void boss2e::on_destroy() {
    game().audio().stop(game().sound("sfx_moscas"));
}

// ---- paper tape --------------------------------------------------------------------------------

void boss2g::on_create() {
    tb::World& w = world();
    x = -64;
    y = tira_y;
    hspeed = 8;
    depth = 60;
    // The bar is complete at once while the tape is still unrolling. Player 1 is moved to the
    // lower middle in the same call, so it cannot be left above the bar. The handle is kept for
    // on_destroy.
    barrera = w.create<borde_pantalla_solido2>(-264, 72);
    if (player1* p = w.first<player1>()) {
        p->x = w.room_width / 2.0;
        p->y = w.room_height - 150.0;
        game().particles.effect(tb::EffectKind::Ring, p->x, p->y, tb::EffectSize::Large, morado);
    }
}

void boss2g::on_step() {
    if (x > world().room_width - 32) hspeed = 0;
}

void boss2g::on_draw(tb::Canvas& c) {
    const tb::SpriteId tira = game().sprite("spr_cinta_papel");
    // Whole 92 px pieces first, then a cut one up to the roll. At x = 200 they go at 0 and 92, and
    // the rest is 16 px wide at 184.
    for (double i = 0; i <= x - ancho_pieza; i += ancho_pieza)
        c.draw_sprite_part(tira, 0, 0, 0, ancho_pieza, 48, i, tira_y);
    const double resto = std::fmod(std::max(0.0, x), ancho_pieza);
    if (x > 0)
        c.draw_sprite_part(tira, 0, 0, 0, resto, 48, std::floor(x / ancho_pieza) * ancho_pieza,
                           tira_y);
    c.draw_sprite(game().sprite("spr_rollo_papel"), 0, x, tira_y + 24);
}

void boss2g::on_destroy() {
    tb::World& w = world();
    // The handle is looked up again because the bar may already be gone.
    if (tb::Instance* b = w.get(barrera)) b->instance_destroy();
    for (double px = 0; px <= w.room_width; px += 48)
        game().particles.effect(tb::EffectKind::Smoke, px, tira_y, tb::EffectSize::Medium,
                                tb::c_white);
}

} // namespace game
