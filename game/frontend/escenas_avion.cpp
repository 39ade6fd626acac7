/*
 * Plays the plane scene: two passengers use their phones, alarms shake the cabin, lockers drop
 * suitcases and the floor bursts under everyone. The left passenger starts it and later gives the
 * right one his turn. Each phone creates an `escena_avion_alarma`, and the one that finds both
 * phones used opens the lockers and tells `CTRLescenaAvion` to begin the wear. That object counts
 * down the lives of the floor pieces and, once none is left, throws passengers and suitcases into
 * the fall. The left passenger's depth then sets the timer that ends the scene.
 */
#include "game/frontend/escenas_avion.hpp"

#include <algorithm>

#include "game/characters/garabato.hpp"
#include "game/frontend/escenas_lavabo.hpp"

namespace game {

namespace {
constexpr double depth_nubes = 1100, depth_cabina = 1000, depth_suelo_fondo = 900,
                 depth_carteles = 800, depth_sillas = 600, depth_pasajeros = 500,
                 depth_maletas = 400, depth_taquillas = 300, depth_suelo = 200;
constexpr double ventana_arriba = 190, ventana_abajo = 330;
constexpr tb::Color gris = tb::make_color_rgb(128, 128, 128);

CTRLescenaAvion* control(const tb::World& w) {
    return w.first<CTRLescenaAvion>();
}
/// Whether a floor piece lies 1 px below the point `x`, `pie` (an actor's feet).
bool suelo_bajo(const tb::World& w, double x, double pie) {
    // Looks 1 px further down because a piece that merely touches the feet from below would not
    // contain the point itself.
    return w.instance_position(x, pie + 1, suelo_avion_deco::kind_info.id) != nullptr;
}
} // namespace

// ---- timeline -----------------------------------------------------------------------------------

void CTRLescenaAvion::on_create() {
    // The base stops all sounds, so it has to run before the looping cabin noise starts.
    EscenaCTRL::on_create();
    depth = depth_cabina;
    game().play(game().sound("sfx_plane_interior"), true);
    alarm[timer_nubes] = 1;
}

void CTRLescenaAvion::sacudir(double a) {
    temblar = static_cast<int>(a);
    // A new shake replaces the running one and starts from rest, so a suitcase's 4 px takes over
    // from whatever is left of an alarm's 30.
    vista.reposo_ya(world());
    vista.iniciar(a, 4, ViewShake::Modo::baja);
}

void CTRLescenaAvion::taquillas_abiertas() {
    // `esperado` goes from 0 (nothing yet) to 1 (the 60-frame wait) to 2 (the floor wears). Later
    // calls return here, so they can't restart the wait.
    if (esperado != 0) return;
    esperado = 1;
    alarm[timer_desgaste] = 60;
}

void CTRLescenaAvion::on_alarm(int i) {
    tb::World& w = world();
    const double medio = w.room_width / 2.0;
    switch (i) {
    case timer_desgaste:
        esperado = 2;
        break;
    case timer_carteles_izq:
    case timer_carteles_der:
        w.each<prohibido_telefonos_deco_plane>([&](prohibido_telefonos_deco_plane& p) {
            // One comparison serves both timers: the left timer releases signs whose x is below
            // the middle, the right timer those at or beyond it.
            if ((i == timer_carteles_izq) == (p.x < medio)) p.soltar();
        });
        break;
    case timer_nubes:
        (void)w.create<nube_sube_avion_deco>(-escena_margen - 200,
                                             ventana_arriba + w.rng().random(140));
        // The alarm renews itself; without this line the one set in `on_create` would bring a
        // single cloud.
        alarm[timer_nubes] = 40 + w.rng().irandom(39);
        break;
    case timer_fin:
        terminar();
        break;
    default:
        // Passes the base's hand-over timer on. `terminar`, called by `timer_fin` above, depends
        // on it to leave the room.
        EscenaCTRL::on_alarm(i);
    }
}

void CTRLescenaAvion::on_step() {
    tb::World& w = world();
    vista.paso(w);
    // Follows the shake's current amplitude with the fraction cut off, so it falls to 0 as the
    // shake dies out.
    temblar = static_cast<int>(vista.amplitud());
    if (esperado == 2 && adios == 0) {
        // Every floor piece wears by the same 1 a frame, so they all burst in one frame.
        w.each<suelo_avion_deco>([](suelo_avion_deco& s) { --s.vidas; });
    }
    // The pieces destroy themselves in their own step when their lives run out, so this waits for
    // the last one to be gone. `adios` then keeps the burst from running twice.
    if (esperado == 2 && adios == 0 && !w.any<suelo_avion_deco>()) {
        adios = 1;
        game().play(game().sound("sfx_explosion"));
        w.each<turista_telefono_avion>([](turista_telefono_avion& t) {
            // Gravity 0 marks a passenger who is still standing; one who has already begun to fall
            // keeps his speed. The suitcases below follow the same rule.
            if (t.gravity == 0) t.vspeed = -4, t.gravity = 0.5;
        });
        w.each<maleta_avion_deco>([](maleta_avion_deco& m) {
            if (m.gravity == 0) m.vspeed = -4, m.gravity = 0.5;
        });
        // The signs come down later than the people: the left ones 60 frames after the burst, the
        // right ones after 120.
        alarm[timer_carteles_izq] = 60;
        alarm[timer_carteles_der] = 120;
    }
}

void CTRLescenaAvion::on_draw(tb::Canvas& c) {
    const double W = world().room_width, m = escena_margen;
    // The cabin wall around a row of windows; the sky (the room's backdrop) shows through.
    c.draw_set_color(tb::make_color_rgb(236, 232, 222));
    c.draw_rectangle(-m, -32, W + m, ventana_arriba, false);
    c.draw_rectangle(-m, ventana_abajo, W + m, avion_suelo_y, false);
    // Each turn paints 90 px of wall and leaves a 90 px window with a 4 px frame. The first wall
    // covers -180 to -90 and its window -90 to 0. Nothing is painted inside the frames, so the
    // clouds, at a greater depth, appear only there.
    for (double vx = -m; vx < W + m; vx += 180) {
        c.draw_rectangle(vx, ventana_arriba, vx + 90, ventana_abajo, false);
        c.draw_set_color(tb::make_color_rgb(27, 27, 36));
        c.draw_rectangle(vx + 90, ventana_arriba, vx + 180, ventana_arriba + 4, false);
        c.draw_rectangle(vx + 90, ventana_abajo - 4, vx + 180, ventana_abajo, false);
        c.draw_rectangle(vx + 90, ventana_arriba, vx + 94, ventana_abajo, false);
        c.draw_rectangle(vx + 176, ventana_arriba, vx + 180, ventana_abajo, false);
        // The frame changed the colour, and the next turn's wall needs the cream one back.
        c.draw_set_color(tb::make_color_rgb(236, 232, 222));
    }
    c.draw_set_color(tb::make_color_rgb(58, 111, 216));
    c.draw_rectangle(-m, ventana_abajo + 20, W + m, ventana_abajo + 30, false);
}

void CTRLescenaAvion::hash_state(tb::StateHasher& h) const {
    h.field("temblar", temblar);
    h.field("esperado", esperado);
    h.field("adios", adios);
}

// ---- passengers ---------------------------------------------------------------------------------

void turista_telefono_avion::on_create() {
    ActorEscena::on_create();
    depth = depth_pasajeros;
    // The right passenger stays at `pic` 0 until the left one's `timer_ordenes` reaches him.
    if (izquierda) alarm[timer_movil] = 90;
}

void turista_telefono_avion::empezar() {
    // `pic` runs 1 while the phone goes up, 2 when it is up, 3 while it comes down and 4 when it
    // is down. Any value but 0 tells the alarm that this passenger has had his turn.
    pic = 1;
    alarm[timer_alarma] = 45;
}

// One phone call as a chain: the alarm comes 45 frames after `empezar` and the phone starts down
// 30 frames later. Counting from the left passenger's start at 90, he gives his orders at frame
// 325 and the right one begins at 510.
void turista_telefono_avion::on_alarm(int i) {
    tb::World& w = world();
    switch (i) {
    case timer_movil:
        empezar();
        break;
    case timer_alarma:
        (void)w.create<escena_avion_alarma>(x, y);
        alarm[timer_bajar] = 30;
        break;
    case timer_bajar:
        pic = 3;
        (void)w.create<exclamacion>(x - 32, y - 96);
        // Limited to the left passenger, or the right one's call would send out a second round of
        // orders.
        if (izquierda) alarm[timer_ordenes] = 160;
        break;
    case timer_ordenes:
        w.each<turista_telefono_avion>([](turista_telefono_avion& t) {
            // Picks those who have not started, which at this moment means the right passenger.
            if (t.pic == 0) t.alarm[timer_movil] = 185;
        });
        // Falls 345 frames after the orders. The right passenger's own alarm opens the lockers at
        // about 240 (185 + 45 + 10), so this is a further opening some 105 frames later.
        alarm[timer_taquillas] = 285 + 60;
        break;
    case timer_taquillas:
        w.each<taquillas_avion_deco>([](taquillas_avion_deco& t) { t.abrir(); });
        break;
    default:
        break;
    }
}

void turista_telefono_avion::on_step() {
    tb::World& w = world();
    // The phone goes up by 3 a frame until it passes -100 and comes down twice as fast until it
    // passes -10.
    if (pic == 1) {
        mov_movil -= 3;
        if (mov_movil < -100) pic = 2;
    } else if (pic == 3) {
        mov_movil += 6;
        if (mov_movil > -10) pic = 4;
    }
    const int antes = imagensita;
    imagensita = mov_movil < -40 ? 0 : 1;
    // Comparing with the previous image plays the sound once per raise, on the frame where
    // `mov_movil` drops below -40, such as from -39 to -42.
    if (imagensita == 0 && antes == 1) game().play(game().sound("sfx_altern_phone1"));
    // Looks under the fixed floor height, not under `y`, because a passenger's y lies 72 px above
    // the floor. Speed and gravity must both be 0, so the test is left alone once he is falling.
    if (gravity == 0 && vspeed == 0 && !suelo_bajo(w, x, avion_suelo_y)) gravity = 0.5;
    // Fires once, for the left passenger, when he is below y 2139 in a room 603 px high. The end
    // comes 90 frames later, followed by the fade and its 10 frames.
    if (izquierda && sacabo == 0 && y > w.room_height + 1536) {
        sacabo = 1;
        if (auto* c = control(w)) c->alarm[CTRLescenaAvion::timer_fin] = 90;
    }
    if (y > w.room_height + 2000) gravity = 0, vspeed = 0;
}

void turista_telefono_avion::on_draw(tb::Canvas& c) {
    Game& g = game();
    fig.player_x = x;
    fig.player_y = y - 14;
    fig.mov_movil = mov_movil;
    draw_monigote(c, fig, Pose::telefono_avion);
    if (figura_propia)
        c.draw_sprite(g.sprite("spr_pasajero_avion_dormido"), 0, fig.player_x - 64,
                      fig.player_y - 128);
    else
        draw_garabato(c, ficha.garabato, fig.player_x, fig.player_y, 1);
    // The phone turns with the same value that poses the arm: at -100 its angle is 55 degrees.
    c.draw_sprite_ext(g.sprite("spr_movil_pasajero_avion_deco"), imagensita, fig.player_x - 14,
                      fig.player_y + 10, 1, 1, 155 + mov_movil, tb::c_white, 1);
}

void turista_telefono_avion::hash_state(tb::StateHasher& h) const {
    ActorEscena::hash_state(h);
    h.field("pic", pic);
    h.field("mov_movil", mov_movil);
}

// ---- alarms -------------------------------------------------------------------------------------

void escena_avion_alarma::on_create() {
    game().play(game().sound("snd_explosion"));
    if (auto* c = control(world())) c->sacudir(30);
    // The object has to outlive this delay, or the check that opens the lockers would not take
    // place.
    alarm[timer_comprobar] = 10;
}

void escena_avion_alarma::on_alarm(int i) {
    if (i != timer_comprobar) return;
    tb::World& w = world();
    bool todos = true;
    // When the first alarm checks, the right passenger is still at 0 and nothing happens. The
    // second finds both started, so the lockers and the floor wait for his call.
    w.each<turista_telefono_avion>([&](turista_telefono_avion& t) { todos = todos && t.pic != 0; });
    if (!todos) return;
    w.each<taquillas_avion_deco>([](taquillas_avion_deco& t) { t.abrir(); });
    if (auto* c = control(w)) c->taquillas_abiertas();
}

void escena_avion_alarma::on_step() {
    tb::World& w = world();
    // The plane dives: the sky behind the windows rises 1 px a frame.
    if (!w.backgrounds.empty()) w.backgrounds[0].y -= 1;
    if (++frames >= duracion) instance_destroy();
}

// ---- cabin pieces -------------------------------------------------------------------------------

void suelo_avion_deco::on_create() {
    depth = depth_suelo;
    sprite_index = game().sprite("spr_suelo_avion_deco");
    // The frames are chosen by hand in `on_draw`, so the animation is held still.
    image_speed = 0;
    vidas = static_cast<int>(avion_vidas_suelo);
    (void)world().create<suelo_avion_fondo_deco>(x, y);
}

void suelo_avion_deco::on_step() {
    // The countdown is done by `CTRLescenaAvion`; the piece only reacts when it reaches 0, with
    // smoke and fire at its centre, 48 px in and 24 px down.
    if (vidas >= 1) return;
    const double cx = x + 48, cy = y + 24;
    game().particles.effect(tb::EffectKind::Explosion, cx, cy, tb::EffectSize::Large, gris);
    instance_destroy();
}

void suelo_avion_deco::on_draw(tb::Canvas& c) {
    c.draw_sprite(sprite_index, 0, x, y);
    // The cracked image fades in over the whole one as lives are lost: half of them left gives an
    // opacity of 0.5, and an untouched piece skips the second draw.
    const double grietas = 1 - vidas / avion_vidas_suelo;
    if (grietas > 0) c.draw_sprite_ext(sprite_index, 1, x, y, 1, 1, 0, tb::c_white, grietas);
}

void suelo_avion_deco::hash_state(tb::StateHasher& h) const {
    h.field("vidas", vidas);
}

void suelo_avion_fondo_deco::on_create() {
    depth = depth_suelo_fondo;
    sprite_index = game().sprite("spr_suelo_avion_fondo_deco");
}

void silla_avion_deco::on_create() {
    depth = depth_sillas;
    sprite_index = game().sprite("spr_silla_avion_deco");
    tb::Random& r = world().rng();
    // A direction times a speed, for example -1 and 3 for -3 degrees a frame once the seat is
    // falling.
    giro = r.choose({-1.0, 1.0}) * r.choose({2.0, 3.0, 4.0});
    if (x > world().room_width / 2.0) image_xscale = -1;
}

void silla_avion_deco::on_step() {
    tb::World& w = world();
    // A seat's y is the floor height itself, so it can be tested directly, unlike a passenger's.
    if (!suelo_bajo(w, x, y)) {
        gravity = 0.5;
        image_angle += giro;
    }
    // Has to follow the test above, which goes on finding no floor down here and sets gravity
    // again each frame.
    if (y > w.room_height + 200) gravity = 0, vspeed = 0;
}

void taquillas_avion_deco::on_create() {
    depth = depth_taquillas;
    sprite_index = game().sprite("spr_taquillas_avion_deco");
    image_speed = 0;
}

void taquillas_avion_deco::abrir() {
    // A random wait per locker, within 1 to 15 frames, keeps them from opening as one. Calling it
    // again sets the alarm anew.
    alarm[timer_abrir] = world().rng().irandom_range(1, 15);
}

void taquillas_avion_deco::on_alarm(int i) {
    tb::World& w = world();
    if (i == timer_abrir) {
        ++aperturas;
        // The open locker is made of two images: this one stays behind, and
        // `taquillas_avion_deco2` draws the other one depth step in front.
        image_index = 2;
        (void)w.create<taquillas_avion_deco2>(x, y);
        alarm[timer_maleta] = 60;
    } else if (i == timer_maleta) {
        const int ancho = 160;
        (void)w.create<maleta_avion_deco>(x + 20 - w.rng().irandom(ancho - 41), y);
        // The first suitcase comes after 60 frames and each one sets up the next. `frames_de` adds
        // at least 1, so a random 0.4 gives 11 frames and 12.7 gives 22.
        alarm[timer_maleta] = 10 + frames_de(w.rng().random(20));
    }
}

void taquillas_avion_deco2::on_create() {
    depth = depth_taquillas - 1;
    sprite_index = game().sprite("spr_taquillas_avion_deco");
    image_speed = 0;
    image_index = 1;
}

void maleta_avion_deco::on_create() {
    depth = depth_maletas;
    tb::Random& r = world().rng();
    sprite_index = game().sprite("spr_maleta_avion_deco");
    giro = r.choose({-1.0, 1.0});
    gravity = 0.5 + r.choose({0.0, 0.1, 0.2});
}

void maleta_avion_deco::on_step() {
    tb::World& w = world();
    // The spin depends on gravity, so a resting suitcase doesn't turn: gravity 0.5 gives 2 degrees
    // a frame and 0.7 gives 2.8.
    image_angle += gravity * giro * 4;
    if (w.place_meeting(*this, x, y + 1, suelo_avion_deco::kind_info.id)) {
        // The contact is found again on every frame at rest; the speed test limits the sound to
        // the moment of landing.
        if (vspeed != 0) game().play(game().sound("sfx_maleta_que_cae"));
        vspeed = 0;
        gravity = 0;
        // The first contact alone sets the suitcase level at its resting height and shakes the
        // cabin. With gravity now 0, it stays there until `CTRLescenaAvion` throws it at the
        // burst.
        if (!aterrizada) {
            aterrizada = true;
            y = avion_maleta_y;
            image_angle = 0;
            if (auto* c = control(w)) c->sacudir(4);
        }
    }
    if (y > w.room_height + 80) instance_destroy();
}

void nube_sube_avion_deco::on_create() {
    depth = depth_nubes;
    sprite_index = game().sprite("spr_cloud_deco");
    image_xscale = image_yscale = 2;
    hspeed = 10;
}

void nube_sube_avion_deco::on_step() {
    // Clouds enter at x -380 and leave past 1472, both outside the widest view, which takes about
    // 186 frames at 10 px each.
    if (x > world().room_width + escena_margen + 200) instance_destroy();
}

void prohibido_telefonos_deco_plane::on_create() {
    depth = depth_carteles;
    sprite_index = game().sprite("spr_prohibido_telefonos_deco_plane");
}

void prohibido_telefonos_deco_plane::soltar() {
    // A sign already falling keeps its spin, since a second release would draw a new one.
    if (gravity > 0) return;
    gravity = 0.5;
    giro = world().rng().choose({-2.0, 2.0});
}

void prohibido_telefonos_deco_plane::on_step() {
    image_angle += giro;
    if (y > world().room_height + 200) gravity = 0, vspeed = 0;
}

// ---- layout -------------------------------------------------------------------------------------

void poblar_escena_avion(tb::World& w) {
    Game& g = *static_cast<Game*>(w.user());
    tb::BackgroundLayer cielo;
    cielo.sprite = g.sprite("bg_escena_avion");
    // The sky must be layer 0, because the alarms move that layer up to make the plane seem to
    // dive.
    w.backgrounds.push_back(cielo);
    (void)w.create<CTRLescenaAvion>(0, 0);
    // Sixteen pieces from x -192 to 1248, 96 px apart, which covers the margins on both sides.
    // Each one also creates its own background piece.
    for (double gx = -escena_margen - 12; gx < escena_ancho + escena_margen; gx += 96)
        (void)w.create<suelo_avion_deco>(gx, avion_suelo_y);
    for (const double tx : {130.0, 370.0, 720.0, 960.0})
        (void)w.create<taquillas_avion_deco>(tx, 145);
    // Two seats on each side of the middle at 546; those at 640 and 900 mirror themselves at
    // creation.
    for (const double sx : {190.0, 450.0, 640.0, 900.0})
        (void)w.create<silla_avion_deco>(sx, avion_suelo_y);
    (void)w.create<prohibido_telefonos_deco_plane>(330, 50);
    (void)w.create<prohibido_telefonos_deco_plane>(760, 50);
    (void)w.create<turista_telefono_avion>(330, avion_suelo_y - 72);
    (void)w.create<turista_telefono_avion>(760, avion_suelo_y - 72);
}

} // namespace game
