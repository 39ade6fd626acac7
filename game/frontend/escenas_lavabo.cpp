/*
 * Runs the bathroom's collapse from the controller's alarms: two toilets puff in turn, the hole's
 * `y3` starts to fall, the toilets burst into fragments, and the duck's jump tips the shelf and
 * throws the soaps. The controller reaches the others through the world, while the floor and the
 * figures read the hole and the shake back from it. Fragments find their support through
 * solido_lavabo, which tests the pieces' boxes. Each toilet passes its burst on to the figure it
 * was paired with at creation.
 */
#include "game/frontend/escenas_lavabo.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"
#include "game/characters/garabato.hpp"

namespace game {

namespace {
constexpr double depth_fondo = 1000, depth_paredes = 600, depth_estante = 550, depth_vater = 400,
                 depth_figuras = 380, depth_suelo = 300, depth_trozos = 250;
constexpr tb::Color marron = tb::make_color_rgb(72, 38, 16);
constexpr double radio_agujero = 250;
constexpr double suelo_y = 480;

// Timeline timers of the controller.
constexpr int t_pedo1 = 0, t_pedo2 = 1, t_temblor = 2, t_reventar = 3, t_quietos = 4, t_fin = 5,
              t_pato = 6;

tb::Aabb caja_de(const Object& o, double w, double h, double ox, double oy) {
    return {o.x - ox, o.y - oy, o.x - ox + w, o.y - oy + h};
}

bool solapan(const tb::Aabb& a, const tb::Aabb& b) {
    // The comparisons are strict: boxes that only touch, such as one ending at 480 and one
    // starting there, do not overlap. The fragments' resting test relies on this.
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

CTRL_escenaLavabo* control(const tb::World& w) {
    return w.first<CTRL_escenaLavabo>();
}
} // namespace

bool solido_lavabo(const tb::World& w, const tb::Aabb& box) {
    const double medio = w.room_width / 2.0;
    for (tb::Handle h : w.instances_of(pieza_lavabo::kind_info.id)) {
        const auto* p = w.get<pieza_lavabo>(h);
        if (!p || p->is_a(techo_lavabo_deco::kind_info.id)) continue;
        const tb::Aabb c = p->caja();
        // A floor piece that reaches even partly into the hole's span is ignored whole, whatever
        // y3 is. With the middle at m, a box from m - 300 to m - 204 is skipped because the hole
        // starts at m - 250.
        if (p->is_a(suelo_lavabo_deco::kind_info.id) && c.x2 > medio - radio_agujero &&
            c.x1 < medio + radio_agujero)
            continue;
        if (solapan(c, box)) return true;
    }
    return false;
}

// ---- controller -----------------------------------------------------------------------------

void CTRL_escenaLavabo::on_create() {
    EscenaCTRL::on_create();
    depth = depth_fondo;
    y3 = -300;
    alarm[t_pedo1] = 180;
    alarm[t_pedo2] = 390;
    alarm[t_temblor] = 510;
    alarm[t_reventar] = 630;
    alarm[t_quietos] = 660;
    alarm[t_fin] = 870;
}

void CTRL_escenaLavabo::on_alarm(int i) {
    tb::World& w = world();
    const double m = medio();
    switch (i) {
    case t_pedo1:
    case t_pedo2:
        w.each<vater_lavabo_deco>([&](vater_lavabo_deco& v) {
            // The first alarm picks the toilets left of the middle and the second the rest; one
            // exactly on the middle goes with the second.
            if ((i == t_pedo1) == (v.centro_x() < m))
                v.soltar(i == t_pedo1 ? "sfx_fart1" : "sfx_fart2");
        });
        break;
    case t_temblor:
        // temblar is a mode, not a strength: the figures shake only at 1, so the later 10 and 5
        // both stop them. cagada lets y3 start to fall.
        temblar = 1;
        cagada = 1;
        break;
    case t_reventar:
        game().play(game().sound("sfx_fart3"));
        temblar = 10;
        temblor.iniciar(16, 4);
        // Each toilet bursts from its own alarm, so none is destroyed and no fragment is created
        // while this loop walks the toilets.
        w.each<vater_lavabo_deco>(
            [](vater_lavabo_deco& v) { v.alarm[vater_lavabo_deco::timer_reventar] = 1; });
        alarm[t_pato] = 10;
        break;
    case t_pato:
        w.each<patito_goma_escena2>([](patito_goma_escena2& p) { p.saltar(); });
        break;
    case t_quietos:
        temblar = 5;
        temblor.parar();
        temblor.reposo_ya(w);
        break;
    case t_fin:
        terminar();
        break;
    default:
        EscenaCTRL::on_alarm(i);
    }
}

void CTRL_escenaLavabo::on_step() {
    ++fotograma;
    temblor.paso(world());
    // Falling from -300, the circle's bottom (y3 + 250) passes a floor at 480 after 133 steps,
    // about a dozen frames after the toilets burst.
    if (cagada == 1 && y3 < world().room_height + 170) y3 += 4;
}

double CTRL_escenaLavabo::temblor_figuras() const {
    // Up 2 px for 4 frames, back for 4, from frame 510.
    if (temblar != 1) return 0;
    // Integer division groups the frames in fours: 510 to 513 give 0 and lift the figures, 514 to
    // 517 give 1 and set them back.
    return ((fotograma - 510) / 4) % 2 == 0 ? -2 : 0;
}

void CTRL_escenaLavabo::on_draw(tb::Canvas& c) {
    // The tiled wall behind everything.
    const tb::World& w = world();
    c.draw_set_color(tb::make_color_rgb(196, 226, 232));
    c.draw_rectangle(-escena_margen, -40, w.room_width + escena_margen, w.room_height + 40, false);
    const tb::SpriteId azulejo = game().sprite("spr_azulejos_lavabo");
    for (double ty = 0; ty < suelo_y; ty += 64)
        for (double tx = -escena_margen; tx < w.room_width + escena_margen; tx += 64)
            c.draw_sprite(azulejo, 0, tx, ty);
    // The dark under the floor, seen through the hole.
    c.draw_set_color(tb::make_color_rgb(38, 30, 34));
    c.draw_rectangle(-escena_margen, suelo_y, w.room_width + escena_margen, w.room_height + 40,
                     false);
}

void CTRL_escenaLavabo::hash_state(tb::StateHasher& h) const {
    h.field("y3", y3);
    h.field("temblar", temblar);
}

// ---- figures and toilets --------------------------------------------------------------------

void caganer_lavabo_deco::on_create() {
    ActorEscena::on_create();
    depth = depth_figuras;
}

void caganer_lavabo_deco::on_alarm(int i) {
    if (i != timer_reaccion) return;
    // Two stages on one timer, which the toilet's burst starts: the exclamation mark after 30
    // frames, the fall 30 frames later. At stage 2 a further alarm does nothing.
    if (reaccion == 0) {
        (void)world().create<exclamacion>(x + 60, y - 128);
        reaccion = 1;
        alarm[timer_reaccion] = 30;
    } else if (reaccion == 1) {
        reaccion = 2;
        gravity = 0.5;
    }
}

void caganer_lavabo_deco::on_step() {
    if (y > world().room_height + 300) {
        gravity = 0;
        vspeed = 0;
    }
}

void caganer_lavabo_deco::on_draw(tb::Canvas& c) {
    Game& g = game();
    const CTRL_escenaLavabo* ctrl = control(world());
    const double dy = ctrl ? ctrl->temblor_figuras() : 0;
    // The shake shifts only the picture; y is left alone, so no drift builds up.
    const double fy = y + dy;
    if (figura_propia) {
        // The stage's bathman, in his own picture.
        c.draw_sprite_ext(g.sprite("spr_caganer_lavabo_deco"), 0, x, fy, 1, 1, 0, tb::c_white, 1);
        return;
    }
    c.draw_sprite_ext(g.sprite("spr_character_pieces"), 0, x + 4, fy - 20, 1, 1, 0,
                      ficha.colores.color_cabeza, 1);
    if (ficha.garabato.sprite != tb::no_sprite)
        c.draw_sprite_part(ficha.garabato.sprite, ficha.garabato.subimg, 0, 0, 128, 160, x - 60,
                           fy - 148);
    const tb::SpriteId cuerpo = g.sprite("spr_caganer_skin_player");
    c.draw_sprite_ext(cuerpo, 0, x, fy, 1, 1, 0, tb::c_white, 1);
    c.draw_sprite_ext(cuerpo, 1, x, fy, 1, 1, 0, ficha.colores.color_manos, 1);
    c.draw_sprite_ext(cuerpo, 2, x, fy, 1, 1, 0, ficha.colores.color_piernas, 1);
    c.draw_sprite_ext(cuerpo, 3, x, fy, 1, 1, 0, ficha.colores.color_zapatos, 1);
}

void vater_lavabo_deco::on_create() {
    depth = depth_vater;
    sprite_index = game().sprite("spr_vater_lavabo_deco");
    image_speed = 0;
    // The sprite must be set before this, since the centre is measured from it. The figure has to
    // exist already: the pairing happens once, here, and nothing stops two toilets from sharing a
    // figure.
    if (auto* f = world().nearest<caganer_lavabo_deco>(centro_x(), centro_y())) figura = f->id();
}

double vater_lavabo_deco::centro_x() const {
    return x + sprite_width() / 2.0;
}
double vater_lavabo_deco::centro_y() const {
    return y + sprite_height() / 2.0;
}

void vater_lavabo_deco::soltar(const char* sonido) {
    game().play(game().sound(sonido));
    game().particles.effect(tb::EffectKind::Smoke, centro_x(), centro_y(), tb::EffectSize::Large,
                            marron);
}

void vater_lavabo_deco::on_alarm(int i) {
    if (i != timer_reventar) return;
    game().particles.effect(tb::EffectKind::Explosion, centro_x(), centro_y(),
                            tb::EffectSize::Large, marron);
    // Cuts the toilet into 24 squares of 20 px, 4 across and 6 down. They are handed its centre
    // because the toilet is gone by the time they fly off.
    for (int ci = 0; ci < 4; ++ci)
        for (int fj = 0; fj < 6; ++fj)
            (void)world().create<vater_lavabo_deco2>(x + 20 * ci, y + 20 * fj, ci, fj, centro_x(),
                                                     centro_y());
    if (auto* f = world().get<caganer_lavabo_deco>(figura))
        f->alarm[caganer_lavabo_deco::timer_reaccion] = 30;
    instance_destroy();
}

void vater_lavabo_deco2::on_create() {
    depth = depth_trozos;
    alarm[timer_salir] = 1;
}

void vater_lavabo_deco2::on_alarm(int i) {
    if (i != timer_salir) return;
    // Straight away from a point 10 px under the toilet's centre, a tenth of the distance
    // from the centre per frame.
    const double dir = tb::point_direction(x, y, centro_x, centro_y + 10);
    const double v = tb::point_distance(xstart, ystart, centro_x, centro_y) / 10;
    hspeed = -tb::dcos(dir) * v;
    vspeed = tb::dsin(dir) * v;
}

void vater_lavabo_deco2::on_step() {
    const tb::World& w = world();
    // Resting means a solid just under it, not one it is already inside (a fragment that fell
    // into the hole and drifted under the floor keeps falling).
    const bool apoyado =
        solido_lavabo(w, {x, y + 1, x + 20, y + 21}) && !solido_lavabo(w, {x, y, x + 20, y + 20});
    // With a solid's top at 480, a fragment at y 460 rests: its own box only touches the solid,
    // and the one a pixel lower overlaps it. Gravity is set anew each step, so it falls again
    // where the support ends. hspeed is kept, so a resting fragment slides.
    gravity = apoyado ? 0 : 0.25;
    if (apoyado && vspeed > 0) vspeed = 0;
    // Off the first plain wall piece it bounces back.
    const tb::Aabb delante{x + hspeed, y, x + hspeed + 20, y + 20};
    for (tb::Handle h : w.instances_of(paredes_lavabo_deco::kind_info.id))
        if (const auto* p = w.get<paredes_lavabo_deco>(h); p && solapan(p->caja(), delante)) {
            // One reversal per step: without the break, a second overlapping wall would turn it
            // round again.
            hspeed = -hspeed;
            break;
        }
    if (y > w.room_height + 64) instance_destroy();
}

void vater_lavabo_deco2::on_draw(tb::Canvas& c) {
    c.draw_sprite_part(game().sprite("spr_vater_lavabo_deco"), 0, 20 * col, 20 * fila, 20, 20, x,
                       y);
}

void exclamacion::on_create() {
    depth = -100;
    sprite_index = game().sprite("spr_exclamacion");
    alarm[0] = 30;
}

void exclamacion::on_alarm(int i) {
    if (i == 0) instance_destroy();
}

// ---- pieces ---------------------------------------------------------------------------------

tb::Aabb pieza_lavabo::caja() const {
    const tb::Canvas& c = game().canvas();
    // Measured from the sprite unturned and unmirrored. Pieces that draw themselves otherwise keep
    // this plain box, so a caller has to allow for it, as the duck does.
    return caja_de(*this, c.sprite_get_width(sprite_index), c.sprite_get_height(sprite_index),
                   c.sprite_get_xoffset(sprite_index), c.sprite_get_yoffset(sprite_index));
}

void suelo_lavabo_deco::on_create() {
    depth = depth_suelo;
    sprite_index = game().sprite("spr_suelo_lavabo_deco");
}

void suelo_lavabo_deco::on_draw(tb::Canvas& c) {
    const CTRL_escenaLavabo* ctrl = control(world());
    const double medio = world().room_width / 2.0;
    const double ox = c.sprite_get_xoffset(sprite_index), oy = c.sprite_get_yoffset(sprite_index);
    const double h = c.sprite_get_height(sprite_index);
    for (int i = 0; i < 12; ++i) {
        const double sx = x + 8 * i - ox;
        double sy = y - oy;
        const double dx = sx - medio;
        // The hole is the lower half of a circle centred at y3. With y3 at 300, a strip 150 px
        // from the middle gets 300 + 200 = 500 and drops 20 px from 480. The radius test also
        // keeps the root's argument positive.
        if (ctrl && std::abs(dx) < radio_agujero)
            sy = std::max(sy, ctrl->y3 + std::sqrt(radio_agujero * radio_agujero - dx * dx));
        c.draw_sprite_part(sprite_index, 0, 8 * i, 0, 8, h, sx, sy);
    }
}

void paredes_lavabo_deco::on_create() {
    depth = depth_paredes;
    sprite_index = game().sprite("spr_paredes_lavabo_deco");
}
void paredes_lavabo_deco2::on_create() {
    depth = depth_paredes;
    sprite_index = game().sprite("spr_paredes_lavabo_deco2");
}
void paredes_lavabo_deco3::on_create() {
    depth = depth_paredes;
    sprite_index = game().sprite("spr_paredes_lavabo_deco");
}
void paredes_lavabo_deco3::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(sprite_index, 0, x + 64, y, -1, 1, 0, tb::c_white, 1);
}
void techo_lavabo_deco::on_create() {
    depth = depth_paredes;
    sprite_index = game().sprite("spr_techo_lavabo_deco");
}
void techo_lavabo_deco::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(sprite_index, 0, x + 64, y, 1, 1, -90, tb::c_white, 1);
}

// ---- duck, shelf, soaps ---------------------------------------------------------------------

void patito_goma_escena2::on_create() {
    depth = depth_estante - 10;
    sprite_index = game().sprite("spr_patito_goma_escena2");
    hspeed = -0.5;
}

void patito_goma_escena2::on_step() {
    const tb::World& w = world();
    const auto toca_pared = [&] {
        const tb::Aabb yo{x - 16, y - 16, x + 16, y + 16};
        for (tb::Handle h : w.instances_of(paredes_lavabo_deco3::kind_info.id))
            if (const auto* p = w.get<paredes_lavabo_deco3>(h)) {
                tb::Aabb c = p->caja();
                c.x1 += 64; // it is drawn (mirrored) 64 px right of its position
                c.x2 += 64;
                if (solapan(c, yo)) return true;
            }
        return false;
    };
    if (saltando) {
        image_angle += 4;
        // The duck climbs straight, without gravity, until the wall throws it back to the left and
        // the fall begins. devuelto lets this happen once; repeated during a longer contact, it
        // would keep resetting vspeed to zero.
        if (!devuelto && toca_pared()) {
            devuelto = true;
            hspeed = -6;
            vspeed = 0;
            gravity = 0.25;
        }
        if (y > w.room_height + 32) instance_destroy();
        return;
    }
    // Outside the jump the duck paces between 756 and 896. Each turn puts it 1 px inside the limit
    // and also tests the direction, so one contact does not turn it twice.
    if (hspeed < 0 && x < 756) {
        x = 757;
        hspeed = -hspeed;
        image_xscale = -image_xscale;
    } else if (hspeed > 0 && (x > 896 || toca_pared())) {
        x = 895;
        hspeed = -hspeed;
        image_xscale = -image_xscale;
    }
}

void patito_goma_escena2::saltar() {
    saltando = true;
    hspeed = 8;
    vspeed = -8;
    gravity = 0;
    world().each<estante_lavabo_esc2>([](estante_lavabo_esc2& e) { e.fase = 1; });
    world().each<jabon_banyo>([](jabon_banyo& j) { j.lanzar(); });
}

void estante_lavabo_esc2::on_create() {
    depth = depth_estante;
    sprite_index = game().sprite("spr_estante_lavabo_esc2");
}

void estante_lavabo_esc2::on_step() {
    // From level, 7 steps of 5 take the shelf to 35 degrees. It then swings back: on the right by
    // 4 a step to -89 after 31 steps, on the left by 3 to -67 after 34. Phases 0 and 3 hold still.
    if (fase == 1) {
        image_angle += 5;
        if (image_angle > 30) fase = 2;
    } else if (fase == 2) {
        const bool izquierdo = x < 368;
        image_angle -= izquierdo ? 3 : 4;
        if (image_angle < (izquierdo ? -64 : -85)) fase = 3;
    }
}

void jabon_banyo::on_create() {
    depth = depth_estante - 5;
    sprite_index = game().sprite("spr_jabon_banyo");
    image_speed = 0;
    image_index = 0;
}
void jabon_banyo2::on_create() {
    // The base sets image_index to 0, so it has to run first.
    jabon_banyo::on_create();
    image_index = 1;
}

void jabon_banyo::lanzar() {
    vspeed = -6;
    hspeed = -1;
    gravity = 0.25;
    image_angle = inclinacion();
}

void jabon_banyo::on_step() {
    // Zero gravity means not thrown yet or already settled; such a soap is skipped and draws no
    // random number.
    if (gravity == 0) return;
    image_angle += 1 + world().rng().irandom(2);
    const tb::World& w = world();
    // The box is shifted by vspeed to catch the landing a step early. Its half height is 8, so on
    // a top at 330 the soap rests at y 322. Only these pieces stop a soap; it falls past the
    // floor.
    const tb::Aabb yo{x - 12, y - 8 + vspeed, x + 12, y + 8 + vspeed};
    for (tb::Handle h : w.instances_of(paredes_lavabo_deco2::kind_info.id))
        if (const auto* p = w.get<paredes_lavabo_deco2>(h); p && solapan(p->caja(), yo)) {
            // It settles on the piece, level, instead of sinking into it.
            hspeed = 0;
            image_angle = 0;
            vspeed = 0;
            y = p->caja().y1 - 8;
            gravity = 0;
            break;
        }
    if (y > w.room_height + 64) instance_destroy();
}

// ---- layout ---------------------------------------------------------------------------------

void poblar_escena_lavabo(tb::World& w) {
    (void)w.create<CTRL_escenaLavabo>(0, 0);
    for (double gx = -escena_margen; gx < escena_ancho + escena_margen; gx += 96)
        (void)w.create<suelo_lavabo_deco>(gx, suelo_y);
    for (double tx = -escena_margen; tx < escena_ancho + escena_margen; tx += 64)
        (void)w.create<techo_lavabo_deco>(tx, 0);
    (void)w.create<paredes_lavabo_deco>(120, 240);
    (void)w.create<paredes_lavabo_deco>(940, 240);
    (void)w.create<paredes_lavabo_deco2>(560, 330);
    (void)w.create<estante_lavabo_esc2>(826, 250);
    (void)w.create<paredes_lavabo_deco3>(860, 110);
    (void)w.create<patito_goma_escena2>(840, 226);
    (void)w.create<jabon_banyo>(790, 236);
    (void)w.create<jabon_banyo2>(870, 236);
    // Figures first: each toilet pairs with the nearest.
    (void)w.create<caganer_lavabo_deco>(356, 404);
    (void)w.create<caganer_lavabo_deco>(736, 404);
    (void)w.create<vater_lavabo_deco>(318, 360);
    (void)w.create<vater_lavabo_deco>(698, 360);
}

} // namespace game
