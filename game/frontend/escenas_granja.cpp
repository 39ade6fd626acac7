/*
 * Caves in the farm's ground around one moving number: the controller lowers the pit's bottom `y3`
 * as it draws, and suelo_granja turns it into a ground line at a given x. Hens, turf strips and
 * farmers ask for that line when they draw and follow it down once it passes their resting height.
 * The pit, the hens and the farmers therefore advance with draws, while the shake and the clouds
 * advance with steps. The controller's alarms time the shake, the late hens and the end.
 */
#include "game/frontend/escenas_granja.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/characters/garabato.hpp"

namespace game {

namespace {
constexpr double depth_cielo = 1000, depth_nubes = 900, depth_fondo_suelo = 500,
                 depth_gallinas = 400, depth_suelo = 300, depth_granjeros = 200;
constexpr double altura_gallinas = 426, altura_gallinas_tarde = 442;
constexpr double suelo_y = 446; // the grass's top
constexpr tb::Color cielo_arriba = tb::make_color_rgb(166, 208, 214),
                    cielo_abajo = tb::make_color_rgb(253, 244, 244);

/// Whether a hen moving by `sentido` has reached the middle: within 10 px, or past it (a fast
/// late hen can step over the 10-px band and would otherwise run on for ever).
bool en_el_medio(double x, double sentido, double medio) {
    // With sentido 1, a hen 11 px left of the middle gives -11 and rolls on; 11 px right of it
    // gives 11 and counts as arrived. With sentido -1 the signs swap.
    return std::abs(x - medio) < 10 || (x - medio) * sentido > 0;
}
} // namespace

double suelo_granja(const tb::World& w, double x) {
    if (const auto* c = w.first<CTRL_escenaGranja>()) return c->suelo(x);
    // A larger y is lower on screen, so this value loses each std::max against a resting height
    // and the ground stays whole.
    return -1e9;
}

void CTRL_escenaGranja::on_create() {
    EscenaCTRL::on_create();
    depth = depth_cielo;
    tb::World& w = world();
    const double W = w.room_width;
    for (const double hx : {10.0, 90.0, 180.0, 200.0, W - 30, W - 130, W - 190, W - 250})
        (void)w.create<gallina_deco>(hx, altura_gallinas);
    game().play(game().sound("snd_temblor"));
    y3 = -300;
    // From -300 at 4 px a draw, the pit's bottom passes the turf's top (446) on the 187th draw, at
    // 448, just after the shake ends at 180.
    alarm[timer_temblor] = 120;
    alarm[timer_fin_temblor] = 180;
    alarm[timer_gallinas] = 240;
    alarm[timer_fin] = 600;
}

void CTRL_escenaGranja::on_alarm(int i) {
    tb::World& w = world();
    switch (i) {
    case timer_temblor:
        temblar = 1;
        temblor.iniciar(-16, 3);
        break;
    case timer_fin_temblor:
        temblar = 0;
        temblor.parar();
        game().play(game().sound("snd_chicken"), true);
        break;
    case timer_gallinas:
        (void)w.create<gallina_deco2>(-80, altura_gallinas_tarde);
        (void)w.create<gallina_deco2>(w.room_width + 80, altura_gallinas_tarde);
        // Re-arms itself, so pairs keep coming at random gaps until the scene ends.
        alarm[timer_gallinas] = frames_de(3 + w.rng().random(3));
        break;
    case timer_fin:
        terminar();
        break;
    default:
        EscenaCTRL::on_alarm(i);
    }
}

void CTRL_escenaGranja::on_step() {
    temblor.paso(world());
}

void CTRL_escenaGranja::on_draw(tb::Canvas& c) {
    const tb::World& w = world();
    c.draw_rectangle_color(-escena_margen, -16, w.room_width + escena_margen, w.room_height,
                           cielo_arriba, cielo_abajo, false);
    if (y3 < w.room_height + 206) y3 += 4;
}

double CTRL_escenaGranja::suelo(double x) const {
    // With y3 at 500 the line is at 500 in the middle and at 430 for a point 100 px to either
    // side, so the middle gives way first.
    return std::floor(y3 - std::abs(x - medio()) * inclinado);
}

void CTRL_escenaGranja::hash_state(tb::StateHasher& h) const {
    h.field("y3", y3);
    h.field("temblar", temblar);
}

// ---- farmers --------------------------------------------------------------------------------

void granjero_deco::on_create() {
    ActorEscena::on_create();
    depth = depth_granjeros;
    fig.player_x = x;
    fig.player_y = y - 14;
    fig.mov_brazos = 0;
}

void granjero_deco::on_draw(tb::Canvas& c) {
    // Decided anew at each draw: the figure sinks at the pit's own 4 px, and stands again once y3
    // has stopped and the line is within 15 px. It is fig that moves here, not the object's own x
    // and y.
    hundiendose = suelo_granja(world(), fig.player_x) > fig.player_y + 15;
    if (hundiendose) fig.player_y += 4;
    if (!hundiendose) fig.mov_brazos = 0;
    draw_monigote(c, fig, hundiendose ? Pose::levantado : Pose::normal);
    if (figura_propia) {
        // The stage's farmer wears his own hat and overalls in place of a doodle.
        c.draw_sprite_ext(game().sprite("spr_granjero_deco"), hundiendose ? 1 : 0, fig.player_x,
                          fig.player_y, 1, 1, 0, tb::c_white, 1);
    } else {
        draw_garabato(c, ficha.garabato, fig.player_x, fig.player_y, 1);
    }
}

// ---- hens -----------------------------------------------------------------------------------

void gallina_deco::on_create() {
    depth = depth_gallinas;
    sprite_index = game().sprite("spr_gallina_deco");
    image_speed = 0;
    sentido = xstart > world().room_width / 2.0 ? -1 : 1;
    image_xscale = sentido;
}

void gallina_deco::on_draw(tb::Canvas& c) {
    const double medio = world().room_width / 2.0;
    const double s = suelo_granja(world(), x);
    // A latch: once the line drops below its height, the hen keeps rolling until it reaches the
    // middle.
    if (!rodando && s > ystart) rodando = true;
    if (rodando) {
        x += 4 * sentido;
        image_angle -= 6 * sentido;
        if (en_el_medio(x, sentido, medio)) {
            instance_destroy();
            return;
        }
    }
    y = std::max(ystart, suelo_granja(world(), x));
    draw_self(c);
}

void gallina_deco2::on_create() {
    depth = depth_gallinas;
    sprite_index = game().sprite("spr_gallina_deco");
    image_speed = 0;
    sentido = xstart > world().room_width / 2.0 ? -1 : 1;
    image_xscale = sentido;
    factor = 1 + world().rng().random(3);
}

void gallina_deco2::on_draw(tb::Canvas& c) {
    // Travel and turn share the factor, so late hens roll at the same 1.5 degrees per px as the
    // first ones.
    x += 4 * factor * sentido;
    image_angle -= 6 * factor * sentido;
    if (en_el_medio(x, sentido, world().room_width / 2.0)) {
        instance_destroy();
        return;
    }
    y = std::max(ystart, suelo_granja(world(), x)) - 10;
    draw_self(c);
}

// ---- ground and clouds ----------------------------------------------------------------------

void suelo_cesped_deco::on_create() {
    depth = depth_suelo;
    sprite_index = game().sprite("spr_suelo_cesped_deco");
    fondo_ = game().sprite("spr_suelo_cesped_decoBG");
}

void suelo_cesped_deco::on_draw(tb::Canvas& c) {
    // The soil behind stays; the turf above it breaks strip by strip.
    c.draw_sprite_ext(fondo_, 0, xstart, ystart, 1, 1, 0, tb::c_white, 1);
    const double ox = c.sprite_get_xoffset(sprite_index);
    const double h = c.sprite_get_height(sprite_index);
    // Twelve strips of 8 px fill the 96-px spacing of the pieces. Each takes the line at its own
    // left edge, so a piece breaks in steps and not as one block.
    for (int i = 0; i < 12; ++i) {
        const double sx = x + 8 * i - ox;
        const double sy =
            std::max(y - c.sprite_get_yoffset(sprite_index), suelo_granja(world(), sx));
        c.draw_sprite_part(sprite_index, 0, 8 * i, 0, 8, h, sx, sy);
    }
}

void cloud_deco::on_create() {
    depth = depth_nubes;
    sprite_index = game().sprite("spr_cloud_deco");
}

void cloud_deco::on_step() {
    x += 0.2;
    // Half a width on both sides puts the jump outside the margins, given a sprite with its origin
    // in the centre.
    const double media = sprite_width() / 2.0;
    if (x > world().room_width + escena_margen + media) x = -escena_margen - media;
}

void poblar_escena_granja(tb::World& w) {
    (void)w.create<CTRL_escenaGranja>(0, 0);
    for (const auto& [cx, cy] :
         {std::pair{60.0, 70.0}, {420.0, 40.0}, {760.0, 90.0}, {1010.0, 50.0}})
        (void)w.create<cloud_deco>(cx, cy);
    for (double gx = -escena_margen; gx < escena_ancho + escena_margen; gx += 96)
        (void)w.create<suelo_cesped_deco>(gx, suelo_y);
    (void)w.create<granjero_deco>(330, 380);
    (void)w.create<granjero_deco>(770, 380);
}

} // namespace game
