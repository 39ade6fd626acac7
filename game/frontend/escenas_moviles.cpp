/*
 * Plays the phone shop scene as a relay of alarms. The left customer rings, talks, drops his phone
 * and then starts the right one, who does the same and then sets off the old phone on the counter.
 * That phone vibrates three times, tips over and falls, and its crash through the floor releases
 * the customers, counters, shelves and display phones. `choques` records that the crash has
 * happened, and the floor pieces read the old phone's position while drawing to bend under it. The
 * backdrop object is also the scene's controller, and the old phone's last alarm ends the scene
 * through it.
 */
#include "game/frontend/escenas_moviles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"

namespace game {

namespace {
constexpr double depth_fondo = 1000, depth_estantes = 800, depth_expuestos = 780,
                 depth_mostradores = 600, depth_clientes = 500, depth_caidos = 450,
                 depth_antiguo = 400, depth_suelo = 300, depth_notas = 100;
constexpr double tienda_medio = escena_ancho / 2.0;
// 12 strips of 8 px make 96 px, the spacing at which `poblar_escena_moviles` lays the floor
// pieces. Change the three together, or the floor gets gaps or overlaps.
constexpr int tiras_suelo = 12, ancho_tira = 8;
constexpr tb::Color relleno_letrero = tb::make_color_rgb(217, 230, 254),
                    borde_letrero = tb::make_color_rgb(98, 153, 217);

movil_antiguo_deco* antiguo(const tb::World& w) {
    return w.first<movil_antiguo_deco>();
}
bool choque_hecho(const tb::World& w) {
    const auto* m = antiguo(w);
    return m && m->choques > 0;
}
} // namespace

std::vector<tb::PathPoint> pth_movil_cae() {
    // Out of the hand, a small arc forward and down to the floor by the customer's feet.
    return {{0, 0}, {-10, -8}, {-22, -6}, {-34, 10}, {-44, 40}, {-50, 72}, {-54, 105}};
}

// ---- the old phone ----------------------------------------------------------------------------

void movil_antiguo_deco::on_create() {
    game().audio().stop_all();
    depth = depth_antiguo;
    sprite_index = game().sprite("spr_movil_antiguo_deco");
    // Zero also means "not ringing yet": `on_step` counts `sonando` and `on_draw` shows the marks
    // only while this is above 0.
    image_speed = 0;
    image_xscale = image_yscale = movil_antiguo_escala;
}

// Each alarm arms the next. Counting from `timer_sonar` at 0, the phone vibrates at 20, rests at
// 80, vibrates at 140, rests at 200 and vibrates at 260. `vibraciones` is then 3, so it tips at
// 290 instead of resting, and the scene ends at 530.
void movil_antiguo_deco::on_alarm(int i) {
    switch (i) {
    case timer_sonar:
        image_speed = 0.1;
        alarm[timer_vibrar] = 20;
        break;
    case timer_vibrar:
        game().play(game().sound("snd_movil_vibrando"));
        avanzar = true;
        temblar = 1;
        vista.iniciar(2 * potencia, 2 * time);
        ++vibraciones;
        if (vibraciones < 3)
            alarm[timer_parar] = 60;
        else
            alarm[timer_volcar] = 30;
        break;
    case timer_parar:
        avanzar = false;
        temblar = 0;
        vista.parar();
        alarm[timer_vibrar] = 60;
        break;
    case timer_volcar:
        // `avanzar` stays set here, unlike in `timer_parar`, so the phone keeps moving right half
        // a pixel a frame while it tips and falls.
        temblar = 0;
        vista.parar();
        rotar = 1;
        gravity = 0.25;
        alarm[timer_fin] = 240;
        break;
    case timer_fin:
        if (auto* f = world().first<fondo_t_moviles_deco>()) f->terminar();
        break;
    default:
        break;
    }
}

// Raising `choques` keeps `on_step` from calling this twice and tells phones dropped later that
// the crash is over. The old phone's own gravity is left alone, so it goes on falling through the
// floor. Shelves and display phones just get a flag, since their own steps work out the tilt and
// the slide; the rest get gravity directly.
void movil_antiguo_deco::estrellarse() {
    ++choques;
    game().play(game().sound("snd_explosion"));
    potencia = 10;
    time = 3;
    temblar = 1;
    vista.iniciar(2 * potencia, 2 * time);
    tb::World& w = world();
    w.each<hombre_telefono_scene>([](hombre_telefono_scene& h) { h.gravity = 0.25; });
    w.each<mostrador_moviles_deco>([](mostrador_moviles_deco& m) {
        m.cayendo = true;
        m.gravity = 0.25;
    });
    w.each<estante_derecho_deco>([](estante_derecho_deco& e) { e.inclinando = true; });
    w.each<estante_reves_deco>([](estante_reves_deco& e) { e.inclinando = true; });
    w.each<smartphone_deco>([](smartphone_deco& s) { s.suelto = true; });
    w.each<smartphone_deco2>([](smartphone_deco2& s) { s.gravity = 0.25; });
}

void movil_antiguo_deco::on_step() {
    tb::World& w = world();
    if (image_speed > 0) ++sonando;
    if (avanzar) x += 0.5;
    if (rotar == 1) image_angle -= 0.5;
    // The crash: the first frame past the floor's start height minus 20, once.
    if (choques == 0 && rotar == 1) {
        const auto* s = w.first<suelo_tienda_moviles_deco>();
        // The phone is placed 68 px plus `movil_antiguo_origen_y` above the floor's height, so it
        // falls a little over 48 px plus that constant before this is true.
        if (s && y > s->ystart - 20) estrellarse();
    }
    // Far below the room the view is put to rest for good. Setting `fin` before the last line
    // matters: `vista.paso` is skipped from this same step on and cannot move the view again.
    if (fin == 0 && choques > 0 && y > w.room_height + 400) {
        fin = 1;
        temblar = 0;
        vista.reposo_ya(w);
    }
    if (fin == 0) vista.paso(w);
}

void movil_antiguo_deco::on_draw(tb::Canvas& c) {
    draw_self(c);
    // Its picture has one frame: the ringing shows as marks that blink every 10 frames.
    if (image_speed <= 0 || rotar == 1 || (sonando / 10) % 2 == 1) return;
    const double arriba = y - movil_antiguo_origen_y;
    c.draw_set_color(tb::make_color_rgb(226, 61, 40));
    // The strokes are written for the right side; `s` = -1 mirrors them about `x`.
    for (const double s : {-1.0, 1.0}) {
        c.draw_line_width(x + s * 34, arriba + 14, x + s * 46, arriba + 6, 4);
        c.draw_line_width(x + s * 36, arriba + 32, x + s * 50, arriba + 32, 4);
        c.draw_line_width(x + s * 34, arriba + 50, x + s * 46, arriba + 58, 4);
    }
}

void movil_antiguo_deco::hash_state(tb::StateHasher& h) const {
    h.field("temblar", temblar);
    h.field("choques", choques);
    h.field("fin", fin);
}

// ---- backdrop -----------------------------------------------------------------------------------

void fondo_t_moviles_deco::on_create() {
    EscenaCTRL::on_create();
    depth = depth_fondo;
}

void fondo_t_moviles_deco::on_draw(tb::Canvas& c) {
    Game& g = game();
    const double W = world().room_width, m = escena_margen;
    // Wall, a paler band under the sign and the skirting.
    c.draw_set_color(tb::make_color_rgb(236, 240, 248));
    c.draw_rectangle(-m, -32, W + m, tienda_suelo_y, false);
    c.draw_set_color(tb::make_color_rgb(58, 111, 216));
    c.draw_rectangle(-m, 20, W + m, 104, false);
    c.draw_set_color(tb::make_color_rgb(200, 210, 228));
    c.draw_rectangle(-m, tienda_suelo_y - 14, W + m, tienda_suelo_y, false);
    c.draw_set_font(g.font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    for (const double sx : {W / 2, -100.0, W + 100}) {
        // Eight copies shifted by 2 px in the border colour make the outline. The fill has to be
        // drawn after them, or they would cover it.
        for (int dx = -2; dx <= 2; dx += 2)
            for (int dy = -2; dy <= 2; dy += 2)
                if (dx != 0 || dy != 0)
                    c.draw_text_color(sx + dx, 60 + dy, "TolvexPhone", borde_letrero, 1);
        c.draw_text_color(sx, 60, "TolvexPhone", relleno_letrero, 1);
    }
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
}

// ---- customers ----------------------------------------------------------------------------------

void hombre_telefono_scene::on_create() {
    ActorEscena::on_create();
    depth = depth_clientes;
    // The right customer gets no alarm here; he waits until the left one reaches `timer_colgar`.
    if (izquierda) alarm[timer_sonar] = 120;
}

// One call, each alarm arming the next except at `timer_subir`: there the wait depends on the arm,
// and `on_step` arms `timer_hablar` once the phone is at the ear. From that moment he talks at 20,
// pauses at 40, talks at 50, drops the phone at 80, talks at 90 and hangs up at 120. `img` counts
// from 1, as drawing uses frame `img - 1`.
void hombre_telefono_scene::on_alarm(int i) {
    Game& g = game();
    const char* timbre = izquierda ? "snd_movil1" : "snd_movil2";
    switch (i) {
    case timer_sonar:
        ++llamadas;
        img = 3;
        g.play(g.sound(timbre), true);
        alarm[timer_subir] = 91;
        break;
    case timer_subir:
        subir = 1;
        break;
    case timer_hablar:
        hablar = 1;
        g.play(g.sound(izquierda ? "snd_voz_movil1" : "snd_voz_movil2"));
        alarm[timer_callar] = 20;
        break;
    case timer_callar:
        hablar = 0;
        alarm[timer_hablar2] = 10;
        break;
    case timer_hablar2:
        hablar = 1;
        alarm[timer_soltar] = 30;
        break;
    case timer_soltar:
        img = 1;
        hablar = 0;
        (void)world().create<smartphone_deco2>(x - 22, y - 36);
        g.play(g.sound(izquierda ? "snd_voz_movil1b" : "snd_voz_movil2b"));
        alarm[timer_hablar3] = 10;
        break;
    case timer_hablar3:
        hablar = 1;
        alarm[timer_colgar] = 30;
        break;
    case timer_colgar:
        bajar = 1;
        if (izquierda) {
            // `llamadas` has to be 0, so a right customer who has already rung is not started
            // again.
            world().each<hombre_telefono_scene>([](hombre_telefono_scene& h) {
                if (!h.izquierda && h.llamadas == 0) h.alarm[timer_sonar] = 1;
            });
        } else if (auto* m = antiguo(world())) {
            m->alarm[movil_antiguo_deco::timer_sonar] = 1;
        }
        break;
    default:
        break;
    }
}

// The arm goes up 4 degrees a frame until `rot` is -10 or less, then snaps to -20 on the next
// frame, for example -8, -12, -20. That frame also cuts the ring, so the sound chosen here must
// match `timbre` in `on_alarm`. Hanging up turns the arm back by 6 a frame, from -20 to 100 in 20
// frames.
void hombre_telefono_scene::on_step() {
    if (subir == 1) {
        if (rot > -10) {
            rot -= 4;
        } else {
            rot = -20;
            subir = 2;
            game().audio().stop(game().sound(izquierda ? "snd_movil1" : "snd_movil2"));
            alarm[timer_hablar] = 20;
        }
    }
    if (bajar == 1 && rot < 100) rot += 6;
    // Notes rise from the phone while it rings in the hand, one every 11 frames.
    if (subir == 0 && rot > 90 && img == 3) {
        // The arm passes 90 again after hanging up, but `subir` is then 2 and `img` 1, so no more
        // notes appear.
        if (m1 % 11 == 0) (void)world().create<notas_musicales>(x - 32, y + 32);
        ++m1;
    }
    if (y > world().room_height + 600) gravity = 0, vspeed = 0;
}

void hombre_telefono_scene::on_draw(tb::Canvas& c) {
    Game& g = game();
    if (figura_propia) {
        // The shop's own customer, standing on the floor: his body (which holds a phone to
        // his ear), and while the phone is away from the ear the handset arm turned by `rot`
        // from his left shoulder, as the stick figures hold theirs.
        const double pie = 20;
        c.draw_sprite_ext(g.sprite("spr_hombre_telefono_scene"), 0, x, y + pie, 1, 1, 0,
                          tb::c_white, 1);
        if (rot > 20)
            c.draw_sprite_ext(g.sprite("spr_hombre_telefono_sceneFlPh"), img - 1, x - 18,
                              y + pie - 14, 1, 1, rot, tb::c_white, 1);
        if (muestra_boca()) c.draw_sprite(g.sprite("spr_hombre_telefono_boca"), 0, x, y + pie);
        return;
    }
    fig.player_x = x + 16;
    fig.player_y = y - 12;
    // Ties the stick figure's arm to the handset drawn below: `rot` from -20 to 100 gives 230 to
    // 350. Change the two together.
    fig.mov_left = rot + 250;
    dibujar_figura(c, Pose::telefono);
    c.draw_sprite_ext(g.sprite("spr_hombre_telefono_sceneFlPh"), img - 1, x, y, 1, 1, rot,
                      tb::c_white, 1);
}

void hombre_telefono_scene::hash_state(tb::StateHasher& h) const {
    ActorEscena::hash_state(h);
    h.field("rot", rot);
    h.field("img", img);
    h.field("hablar", hablar);
}

// ---- the shop's pieces --------------------------------------------------------------------------

void suelo_tienda_moviles_deco::on_create() {
    depth = depth_suelo;
    sprite_index = game().sprite("spr_suelo_tienda_moviles_deco");
}

// Each strip is lowered by the phone's depth less its sideways distance, and never raised above
// `y`. With the phone's reference point 50 px below the floor line, a strip right under it sinks
// 50, one 30 px away sinks 20 and one 60 px away stays. Before the fall that point is 84 px above
// the line, so the floor is flat.
void suelo_tienda_moviles_deco::on_draw(tb::Canvas& c) {
    const auto* m = antiguo(world());
    const double ox = c.sprite_get_xoffset(sprite_index);
    const double alto = c.sprite_get_height(sprite_index);
    for (int i = 0; i < tiras_suelo; ++i) {
        const double tx = x + ancho_tira * i - ox;
        double ty = y;
        // A V-shaped dent with 45-degree sides follows the old phone down.
        if (m) ty = std::max(y, m->y + movil_antiguo_origen_y - 16 - std::abs(tx - m->x));
        c.draw_sprite_part_ext(sprite_index, 0, ancho_tira * i, 0, ancho_tira, alto, tx, ty, 1, 1,
                               tb::c_white, 1);
    }
}

void mostrador_moviles_deco::on_create() {
    depth = depth_mostradores;
    sprite_index = game().sprite("spr_mostrador_moviles_deco");
    tb::Random& r = world().rng();
    giro = r.choose({-1.0, 1.0}) * r.choose({1.0, 2.0});
}

void mostrador_moviles_deco::on_step() {
    if (cayendo) image_angle += giro;
    if (y > world().room_height + 400) gravity = 0, vspeed = 0;
}

void estante_derecho_deco::on_create() {
    depth = depth_estantes;
    sprite_index = game().sprite("spr_estante_derecho_deco");
}

void estante_derecho_deco::on_step() {
    if (inclinando && image_angle > -20) image_angle -= 1;
}

void estante_reves_deco::on_create() {
    depth = depth_estantes;
    sprite_index = game().sprite("spr_estante_derecho_deco");
    image_xscale = -1;
}

void estante_reves_deco::on_step() {
    if (inclinando && image_angle < 20) image_angle += 1;
}

void smartphone_deco::on_create() {
    depth = depth_expuestos;
    sprite_index = game().sprite("spr_smartphone_deco");
    image_speed = 0;
}

void smartphone_deco::on_step() {
    if (!suelto) return;
    tb::World& w = world();
    const bool izquierda = xstart < 600;
    const double s = izquierda ? 1 : -1;
    // The left phones slide down their tilting shelf: 3.76 across and 1.37 down make 4 px at 20
    // degrees. The right ones do not stand on this kind of shelf, so they fall at once. Gravity
    // stays on after the first frame of falling, so a phone that has left its shelf cannot start
    // sliding again on the one below.
    if (gravity == 0 && w.place_meeting(*this, x, y + 1, estante_derecho_deco::kind_info.id)) {
        // 4 px a frame along a 20-degree slope, without gravity.
        image_angle -= 4 * s;
        x += 3.76 * s;
        y += 1.37 * s;
    } else {
        gravity = 0.25;
        image_angle -= s;
    }
    if (y > w.room_height + 80) instance_destroy();
}

void smartphone_deco2::on_create() {
    depth = depth_caidos;
    sprite_index = game().sprite("spr_smartphone_deco2");
    image_angle = -20;
    image_speed = 0;
    image_xscale = image_yscale = 0.6;
    // The path is about 142 px from point to point, some 36 frames at speed 4. Turning from -20 to
    // 92 by 4 takes 28, so the phone is lying flat before it lands.
    path_start(pth_movil_cae(), 4, false);
    // `estrellarse` gives gravity just to the phones that exist at that moment; one dropped later
    // has to take it here or it would hang in the air after its path.
    if (choque_hecho(world())) gravity = 0.25;
}

void smartphone_deco2::on_step() {
    if (image_angle < 90 && !roto) image_angle += 4;
    if (y > world().room_height + 80) instance_destroy();
}

void smartphone_deco2::on_path_end() {
    roto = true;
    game().play(game().sound("snd_cristal_roto"));
}

void smartphone_deco2::on_draw(tb::Canvas& c) {
    draw_self(c);
    if (!roto) return;
    // The broken screen: a star of cracks over the glass.
    const double ca = tb::dcos(image_angle), sa = tb::dsin(image_angle);
    c.draw_set_color(tb::make_color_rgb(235, 240, 250));
    for (const auto& [dx, dy] : {std::pair{-10.0, -18.0}, {9.0, -10.0}, {-8.0, 14.0}, {11.0, 20.0}})
        c.draw_line_width(x, y, x + dx * ca + dy * sa, y - dx * sa + dy * ca, 2);
}

// ---- notes --------------------------------------------------------------------------------------

void notas_musicales::on_create() {
    depth = depth_notas;
    sprite_index = game().sprite("spr_notas_musicales");
    tb::Random& r = world().rng();
    constexpr tb::Color tintes[4] = {tb::make_color_rgb(255, 0, 0), tb::make_color_rgb(0, 128, 0),
                                     tb::make_color_rgb(0, 0, 255),
                                     tb::make_color_rgb(255, 255, 0)};
    image_blend = tintes[r.below(4)];
    constexpr double ks[4] = {-1, 1, -2, 2};
    k = ks[r.below(4)];
    hspeed = -1;
    vspeed = -1;
}

// `i` is an angle in degrees for the sway, growing by 1 a frame. Once `vida` passes 60 the note
// loses 0.05 of its opacity a frame and is removed below 0.1.
void notas_musicales::on_step() {
    i += 1;
    if (i >= 360) i = 0;
    if (++vida > 60) alfa = alfa - 0.05;
    if (alfa < 0.1) instance_destroy();
}

// The sway is added while drawing and leaves `x` to `hspeed`. It reaches 4 px times `k`, so a `k`
// of -2 swings up to 8 px, first to the left.
void notas_musicales::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(sprite_index, 0, x + tb::dsin(i) * 4 * k, y, 1, 1, 0, image_blend, alfa);
}

// ---- layout -------------------------------------------------------------------------------------

void poblar_escena_moviles(tb::World& w) {
    (void)w.create<fondo_t_moviles_deco>(0, 0);
    for (double gx = -escena_margen; gx < escena_ancho + escena_margen; gx += 96)
        (void)w.create<suelo_tienda_moviles_deco>(gx, tienda_suelo_y);
    // Shelves on the wall with phones on display; the left ones slide, the right ones drop.
    for (const double sy : {200.0, 300.0}) {
        (void)w.create<estante_derecho_deco>(150, sy);
        (void)w.create<estante_reves_deco>(942, sy);
        // `smartphone_deco` tells its side by `xstart < 600`, so these three must stay below 600
        // and the right-hand ones at or above it.
        for (const double px : {110.0, 150.0, 190.0})
            (void)w.create<smartphone_deco>(px, sy - 1);
        for (const double px : {902.0, 942.0, 982.0})
            (void)w.create<smartphone_deco>(px, sy - 1);
    }
    (void)w.create<mostrador_moviles_deco>(190, tienda_suelo_y);
    (void)w.create<mostrador_moviles_deco>(tienda_medio, tienda_suelo_y);
    (void)w.create<mostrador_moviles_deco>(902, tienda_suelo_y);
    (void)w.create<movil_antiguo_deco>(tienda_medio - 20,
                                       tienda_suelo_y - 68 - movil_antiguo_origen_y);
    (void)w.create<hombre_telefono_scene>(360, 440);
    (void)w.create<hombre_telefono_scene>(740, 440);
}

} // namespace game
