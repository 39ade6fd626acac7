/*
 * Runs the bridge scene from four alarms on one controller, which also lays the planks and paints
 * the backdrop. Clouds slide in, the sky darkens, then bulbs fall in a chain that re-arms itself
 * until the last alarm ends the scene. The break comes from the bulbs, not from a timer: one that
 * finds a plank just below it calls `romper`, which switches planks, ropes and mountaineers to
 * their falling state, and a landing on plank or grass calls `temblar`. Both calls latch. Sky,
 * ropes and broken bulbs advance inside `on_draw`, so their pace follows draws, not steps.
 */
#include "game/frontend/escenas_puente.hpp"

#include <cmath>

#include "engine/core/maths.hpp"
#include "game/characters/garabato.hpp"

namespace game {

namespace {
// A larger depth lies farther back: the backdrop (1000) is painted first, ropes (40) cover planks
// (50), mountaineers (30) stand before both, and bulbs (-10) pass in front of the clouds, whose
// depth stays between -9 and 9.
constexpr double depth_cielo = 1000, depth_suelo = 700, depth_palos = 60, depth_cuerdas = 40,
                 depth_baldosas = 50, depth_montanyeros = 30, depth_bombillas = -10;
constexpr tb::Color oscuro = tb::make_color_rgb(66, 51, 26),
                    claro = tb::make_color_rgb(128, 98, 46);

// A sagging parabola, lowest at the middle: y is 516 at x 546 and about 483.5 at x 291, 255 px
// out.
double curva_baldosas(double x) {
    return 516 - 0.0005 * (x - puente_medio) * (x - puente_medio);
}
// Rise of a rope above its lowest point, taken before the 96 px shift: zero at x 450, which is
// drawn at 546. The factor 0.0005 matches `curva_baldosas`, which keeps ropes and planks parallel.
double h_cuerda(double x) {
    return 0.0005 * (x - 450) * (x - 450);
}
// The wide dark line goes first, so the light one on top leaves a 2 px rim on both sides.
void cuerda(tb::Canvas& c, double x1, double y1, double x2, double y2) {
    c.draw_line_width_color(x1, y1, x2, y2, 6, oscuro, oscuro);
    c.draw_line_width_color(x1, y1, x2, y2, 2, claro, claro);
}
CTRLescenaPuente* control(const tb::World& w) {
    return w.first<CTRLescenaPuente>();
}
} // namespace

void CTRLescenaPuente::on_create() {
    EscenaCTRL::on_create();
    depth = depth_cielo;
    // Seven planks 85 px apart, from x 291 to 801; the fourth lands exactly on the middle, 546.
    for (int i = 276; i <= 816; i += 85) {
        const double bx = i + 15;
        (void)world().create<baldosa_puente>(bx, curva_baldosas(bx));
    }
    alarm[timer_nubes] = 120;
    alarm[timer_sonido] = 240;
    alarm[timer_bombillas] = 300;
    alarm[timer_fin] = 600;
}

void CTRLescenaPuente::on_alarm(int i) {
    tb::World& w = world();
    switch (i) {
    case timer_nubes:
        // Ten clouds start beyond each side, 50 px apart, so they arrive staggered and also come
        // to rest spread out.
        for (int k = 0; k < 10; ++k) {
            (void)w.create<nube_puente_deco>(-128 - 50.0 * k, 60);
            (void)w.create<nube_puente_deco>(w.room_width + 128 + 50.0 * k, 60);
        }
        osc = 1;
        break;
    case timer_sonido:
        game().play(game().sound("snd_temblor"));
        break;
    case timer_bombillas:
        lluvia = 1;
        (void)w.create<bombillas_deco_puente>(-50 + w.rng().random(w.room_width + 50), 30);
        // Re-arming here keeps a bulb falling every 5 frames from frame 300 until `terminar` at
        // 600.
        alarm[timer_bombillas] = 5;
        break;
    case timer_fin:
        terminar();
        break;
    default:
        EscenaCTRL::on_alarm(i);
    }
}

void CTRLescenaPuente::on_step() {
    vista.paso(world());
}

// `locura` makes this a one-time change. A second run would reset the ropes to their taut angles
// and restart the planks' and mountaineers' alarms in mid-fall.
void CTRLescenaPuente::romper() {
    if (locura == 1) return;
    locura = 1;
    tb::World& w = world();
    // The plank works out its anchor, angle and radius in its own `on_alarm`, one frame later.
    w.each<baldosa_puente>([](baldosa_puente& b) { b.alarm[baldosa_puente::timer_columpio] = 1; });
    w.each<cuerdas_puente_deco>([](cuerdas_puente_deco& c) {
        c.rotas = true;
        // Each half starts as a straight rope from its anchor to a point 10 px short of the
        // middle. On the left that is about 350 degrees and 300 px, on the right about 190 degrees
        // and 302 px; 270 points straight down.
        c.dir_izq = tb::point_direction(ancla_izq_x, ancla_y, puente_medio - 10, 532);
        c.dir_der = tb::point_direction(ancla_der_x, ancla_y, puente_medio + 10, 532);
        c.largo_izq = tb::point_distance(ancla_izq_x, ancla_y, puente_medio - 10, 532);
        c.largo_der = tb::point_distance(ancla_der_x, ancla_y, puente_medio + 10, 532);
    });
    w.each<montanyero_deco_bridge>([](montanyero_deco_bridge& m) {
        m.subimagen = 1;
        m.alarm[montanyero_deco_bridge::timer_caer] = 20;
    });
}

void CTRLescenaPuente::temblar() {
    if (temblor == 1) return;
    temblor = 1;
    vista.iniciar(16, 4);
}

void CTRLescenaPuente::on_draw(tb::Canvas& c) {
    const tb::World& w = world();
    const double W = w.room_width, H = w.room_height, m = escena_margen;
    c.draw_set_color(tb::make_color_rgb(77, 119, 74));
    c.draw_rectangle(-m, H - 10, W + m, H + 32, false);
    c.draw_rectangle_color(-m, -32, W + m, 350, tb::make_color_rgb(166, 208, 214),
                           tb::make_color_rgb(253, 244, 244), false);
    c.draw_set_color(tb::make_color_rgb(77, 119, 73));
    c.draw_rectangle(-m, 350, W + m, H, false);
    const tb::SpriteId fondo = game().sprite("background11");
    // Three rows of tiles 160 px apart, carried on past both sides for wide views.
    for (const auto& [fy, fx] : {std::pair{200.0, 0.0}, {250.0, -80.0}, {300.0, 0.0}})
        for (double tx = fx - 160 * 2; tx < W + m; tx += 160)
            c.draw_sprite(fondo, 0, tx, fy);
    // The fade starts at -0.5 and gains 0.01 per draw: about 50 draws pass unseen, then some 60
    // more bring the black to 0.6. It is painted at the controller's depth, so it dims the
    // backdrop but not the bridge or the figures in front.
    if (osc == 1) {
        if (osc2 < 0.6) osc2 += 0.01;
        if (osc2 > 0) {
            c.draw_set_color(tb::c_black);
            c.draw_set_alpha(osc2);
            c.draw_rectangle(-m, -32, W + m, H + 32, false);
            c.draw_set_alpha(1);
        }
    }
}

void CTRLescenaPuente::hash_state(tb::StateHasher& h) const {
    h.field("locura", locura);
    h.field("temblor", temblor);
    h.field("osc2", osc2.value());
}

// ---- mountaineers -----------------------------------------------------------------------------

void montanyero_deco_bridge::on_create() {
    ActorEscena::on_create();
    depth = depth_montanyeros;
}

void montanyero_deco_bridge::on_alarm(int i) {
    if (i == timer_caer) vspeed = 10;
}

void montanyero_deco_bridge::on_draw(tb::Canvas& c) {
    // x and y are the picture's origin; the figure's own position lies 61 px right of it and 72 px
    // below.
    fig.player_x = x + 61;
    fig.player_y = y + 72;
    if (figura_propia) {
        // The stage's mountaineer, in his own picture at the same sub-image.
        c.draw_sprite_ext(game().sprite("spr_montanyero_deco_bridge"), subimagen, x, y, 1, 1, 0,
                          tb::c_white, 1);
        return;
    }
    if (subimagen == 0) fig.mov_brazos = 0;
    dibujar_figura(c, subimagen == 0 ? Pose::normal : Pose::levantado);
}

// ---- planks and ropes -------------------------------------------------------------------------

void baldosa_puente::on_create() {
    depth = depth_baldosas;
    sprite_index = game().sprite("spr_baldosa_puente");
    // Tilts the plank along the curve: 255 px out the slope is 0.255, or 14.3 degrees, and 255 /
    // 18 gives 14.2.
    image_angle = (x - puente_medio) / 18;
}

void baldosa_puente::on_alarm(int i) {
    if (i != timer_columpio) return;
    columpio = true;
    // The side comes from the start position, and the radius and angle from where the plank lies
    // now, so the swing begins without a jump.
    ancla_x = xstart < world().room_width / 2.0 ? ancla_izq_x : ancla_der_x;
    dir = tb::point_direction(ancla_x, ancla_y, x, y);
    dist = tb::point_distance(ancla_x, ancla_y, x, y);
}

void baldosa_puente::on_step() {
    if (!columpio) return;
    // Turns the plank about its anchor at a fixed radius, 2 degrees a step, and turns the picture
    // by the same amount so it keeps its slant to the rope. A left plank stops at or just under
    // 280, a right one at or just over 260, the same limits the ropes use.
    if (ancla_x == ancla_izq_x) {
        if (dir > 280) {
            dir -= 2;
            image_angle -= 2;
        }
    } else if (dir < 260) {
        dir += 2;
        image_angle += 2;
    }
    x = ancla_x + tb::lengthdir_x(dist, dir);
    y = ancla_y + tb::lengthdir_y(dist, dir);
}

void cuerdas_puente_deco::on_create() {
    depth = depth_cuerdas;
}

void cuerdas_puente_deco::on_draw(tb::Canvas& c) {
    const double d = 96;
    // Uprights and upper rope are drawn in 42 px pieces whether or not the bridge has snapped; the
    // lower rope is the part that breaks.
    for (int i = 160; i <= 720; i += 42) {
        const double x2 = i - 5, x3 = x2 + 42, xm = x2 + 21;
        cuerda(c, xm + d, 440 - h_cuerda(xm), xm + d, 440 - h_cuerda(xm) + 80);
        cuerda(c, x2 + d, 440 - h_cuerda(x2), x3 + d, 440 - h_cuerda(x3));
    }
    if (!rotas) {
        for (int i = 140; i <= 740; i += 42) {
            const double x2 = i - 5, x3 = x2 + 42;
            cuerda(c, x2 + d, 528 - h_cuerda(x2), x3 + d, 528 - h_cuerda(x3));
        }
        return;
    }
    // From about 350 degrees the left rope needs some 36 draws to hang at its limit.
    if (dir_izq > 280) dir_izq -= 2;
    if (dir_der < 260) dir_der += 2;
    cuerda(c, ancla_izq_x, ancla_y, ancla_izq_x + tb::lengthdir_x(largo_izq, dir_izq),
           ancla_y + tb::lengthdir_y(largo_izq, dir_izq));
    cuerda(c, ancla_der_x, ancla_y, ancla_der_x + tb::lengthdir_x(largo_der, dir_der),
           ancla_y + tb::lengthdir_y(largo_der, dir_der));
}

void palo_aguanta_puente_deco::on_create() {
    depth = depth_palos;
    sprite_index = game().sprite("spr_palo_aguanta_puente_deco");
    if (x > world().room_width / 2.0) image_xscale = -1;
}

// ---- clouds and bulbs -------------------------------------------------------------------------

void nube_puente_deco::on_create() {
    sprite_index = game().sprite("spr_nube_puente_deco");
    image_blend = tb::make_color_rgb(128, 128, 128);
    sentido = xstart < world().room_width / 2.0 ? 1 : -1;
    // std::fmod keeps the sign of the start x, as the depth and the drop rule want.
    const double resto = std::fmod(xstart, 9.0);
    // The remainder serves as both depth and height offset, so neighbours differ without random
    // numbers. A start at x -128 gives -2: depth -2 and a shift of 50 * sin(-2), about 45 px up.
    depth = resto;
    y += 50 * std::sin(resto);
}

void nube_puente_deco::on_step() {
    // Starting at 10 and losing 0.08 a step, a cloud glides about 630 px in 125 steps: the one
    // from x -128 stops near 502. The clamp keeps it from creeping backwards.
    if (velocidad > 0) {
        x += velocidad.value() * sentido;
        velocidad = velocidad - 0.08;
        if (velocidad < 0) velocidad = Milesimas(0);
    }
}

void bombillas_deco_puente::on_create() {
    depth = depth_bombillas;
    sprite_index = game().sprite("spr_bombillas_deco_puente");
    // Spin, angle and speed come from the world's generator in this order; swapping the draws
    // changes what every later user of it gets.
    tb::Random& r = world().rng();
    giro = r.irandom(1) == 0 ? -1 : 1;
    image_angle = r.random(360);
    vspeed = 8 + r.random(4);
}

void bombillas_deco_puente::on_step() {
    tb::World& w = world();
    image_angle += giro * vspeed;
    CTRLescenaPuente* ctrl = control(w);
    // Looks one pixel below the bulb. Planks still count as ground after the break, so later bulbs
    // shatter on the swinging halves too.
    const bool en_baldosa = w.place_meeting(*this, x, y + 1, baldosa_puente::kind_info.id);
    if (ctrl && en_baldosa && ctrl->locura == 0) ctrl->romper();
    if (en_baldosa || w.place_meeting(*this, x, y + 1, suelo_cesped_bridge_deco::kind_info.id)) {
        if (ctrl) ctrl->temblar();
        (void)w.create<bombillas_deco_puente_rota>(x, y);
        instance_destroy();
        return;
    }
    if (y > w.room_height + 64) instance_destroy();
}

void bombillas_deco_puente_rota::on_create() {
    depth = depth_bombillas;
    sprite_index = game().sprite("spr_bombillas_deco_puente");
}

// Cuts the picture into quarters and moves each one outwards by i on both axes. At i = 0 they form
// the whole bulb; two draws later the top-left quarter sits 10 px further left and up.
void bombillas_deco_puente_rota::on_draw(tb::Canvas& c) {
    const double w = c.sprite_get_width(sprite_index) / 2.0;
    const double h = c.sprite_get_height(sprite_index) / 2.0;
    const double ox = x - c.sprite_get_xoffset(sprite_index),
                 oy = y - c.sprite_get_yoffset(sprite_index);
    for (int q = 0; q < 4; ++q) {
        const int cx = q % 2, cy = q / 2;
        c.draw_sprite_part_ext(sprite_index, 0, cx * w, cy * h, w, h, ox + cx * w + (cx ? i : -i),
                               oy + cy * h + (cy ? i : -i), 1, 1, tb::c_white, alfa);
    }
    // Fading by 0.05 a draw, the pieces last about 19 draws, and the instance then removes itself
    // from here.
    i += 5;
    alfa = alfa - 0.05;
    if (alfa < 0.1) instance_destroy();
}

void suelo_cesped_bridge_deco::on_create() {
    depth = depth_suelo;
    sprite_index = game().sprite("spr_suelo_cesped_bridge_deco");
}

// The planks are absent from this list because the controller creates them in its `on_create`.
void poblar_escena_puente(tb::World& w) {
    (void)w.create<CTRLescenaPuente>(0, 0);
    for (double gx = -escena_margen; gx < escena_ancho + escena_margen; gx += 128)
        (void)w.create<suelo_cesped_bridge_deco>(gx, 575);
    (void)w.create<palo_aguanta_puente_deco>(ancla_izq_x, ancla_y);
    (void)w.create<palo_aguanta_puente_deco>(ancla_der_x, ancla_y);
    (void)w.create<cuerdas_puente_deco>(0, 0);
    (void)w.create<montanyero_deco_bridge>(330, 347);
    (void)w.create<montanyero_deco_bridge>(640, 347);
}

} // namespace game
