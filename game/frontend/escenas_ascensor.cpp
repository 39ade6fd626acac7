/*
 * Plays the lift scene as a chain of alarms in which each jump's landing sets up the next. The
 * left neighbour jumps first, his landing calls the right one, and the right one's first landing
 * starts a spree of jumps and the countdown to `ceder`. Until then landings shake the view through
 * `escena_ascensor_deco` and make the oranges hop. `ceder` then switches all the pieces from
 * landing to falling, by setting `saa` or `cae` together with their speeds. From there the bag is
 * in charge: it pulls the view down, sheds small oranges, starts the fade and calls `pasar_escena`
 * itself.
 */
#include "game/frontend/escenas_ascensor.hpp"

#include <array>

#include "game/characters/garabato.hpp"
#include "game/shell/fades.hpp"

namespace game {

namespace {
// Smaller depths draw in front. The oranges at 450 lie between the bag at 600 and its front at
// 400, which makes them look as if they were inside it.
constexpr double depth_cabina = 1000, depth_bolsa = 600, depth_vecinos = 500, depth_naranjas = 450,
                 depth_bolsa_frente = 400, depth_suelo = 300;
constexpr double cabina_izq = 230, cabina_der = 862, cabina_arriba = 150;
constexpr double vmax_bolsa = 8, vmax_vecino = 10;
constexpr std::array<const char*, 4> golpes{{"sfx_bump1", "sfx_bump2", "sfx_bump3", "sfx_bump4"}};

escena_ascensor_deco* control(const tb::World& w) {
    return w.first<escena_ascensor_deco>();
}
/// 1, 10 or 20 frames, at random.
int extra(tb::Random& r) {
    constexpr int v[3] = {1, 10, 20};
    return v[r.below(3)];
}
} // namespace

// ---- timeline -----------------------------------------------------------------------------------

void escena_ascensor_deco::on_create() {
    EscenaCTRL::on_create();
    depth = depth_cabina;
    // Layer 0 is the shaft, which `poblar_escena_ascensor` adds before creating this object. It
    // moves with the view, so a jolt doesn't slide the backdrop against the cabin.
    vista.con_fondo(0);
    tb::World& w = world();
    // The lift rises: the shaft scrolls down until the lift gives way.
    if (!w.backgrounds.empty()) w.backgrounds[0].vspeed = 2;
}

void escena_ascensor_deco::sacudir() {
    tb::World& w = world();
    // Going to rest first makes the shake idle, so `iniciar` moves the full 16 px at the next
    // step. A landing in the middle of an older shake would otherwise wait for its countdown and
    // return.
    vista.reposo_ya(w);
    vista.iniciar(16, 4, ViewShake::Modo::baja);
    temblar = 16;
}

void escena_ascensor_deco::ceder() {
    // A second run would throw the bag upwards again in mid-fall.
    if (cedido) return;
    cedido = true;
    tb::World& w = world();
    Game& g = game();
    // The view must be at rest before the bag starts to lead it, so that no shake offset is mixed
    // into its position.
    vista.reposo_ya(w);
    temblar = 0;
    if (!w.backgrounds.empty()) w.backgrounds[0].vspeed = 0;
    g.play(g.sound("sfx_explosion"));
    w.each<suelo_ascensor_deco>([&](suelo_ascensor_deco& s) {
        s.gravity = 0.5;
        s.vspeed = 2;
        g.particles.effect(tb::EffectKind::Smoke, s.x + 48, s.y, tb::EffectSize::Medium,
                           tb::make_color_rgb(128, 128, 128));
    });
    w.each<vecino_simpatico_deco>([](vecino_simpatico_deco& v) {
        // Drops the right neighbour's pending jump and landing. For both neighbours, `saa` at 1
        // turns off the landing test and makes a late landing alarm do nothing.
        if (!v.izquierda) {
            v.alarm[vecino_simpatico_deco::timer_saltar] = -1;
            v.alarm[vecino_simpatico_deco::timer_aterrizaje] = -1;
        }
        v.saa = 1;
        // A neighbour standing still is thrown up at 10 px a frame and rises for about 20 frames;
        // one already in a jump keeps its speed.
        if (v.vspeed == 0 && v.gravity == 0) v.vspeed = -10;
        v.gravity = 0.5;
    });
    w.each<ascensor_naranja_deco>([](ascensor_naranja_deco& n) {
        // `cae` lifts the floor and side limits in the orange's step. The rest test must come
        // before gravity is set, because `en_reposo` needs both speed and gravity at 0.
        n.cae = true;
        if (n.en_reposo()) n.vspeed = -10;
        n.gravity = 0.5;
    });
    w.each<bolsa_fruteria_deco_ascensor>([](bolsa_fruteria_deco_ascensor& b) {
        // Before this the bag's step returns at once. A speed of -6 against gravity 0.25 makes it
        // rise for about 24 frames before it drops.
        b.cae = true;
        b.vspeed = -6;
        b.gravity = 0.25;
    });
}

void escena_ascensor_deco::on_alarm(int i) {
    if (i == timer_ceder)
        ceder();
    else
        EscenaCTRL::on_alarm(i);
}

void escena_ascensor_deco::on_step() {
    vista.paso(world());
    // `temblar` doesn't count down with the shake: it stays at 16 until the shake is off and the
    // view is back at rest.
    if (!vista.encendida() && vista.en_reposo()) temblar = 0;
}

void escena_ascensor_deco::on_draw(tb::Canvas& c) {
    // The cabin's back wall rides on the lift's floor.
    const auto* s = world().first<suelo_ascensor_deco>();
    // The distance the floor has dropped, added to each cabin line below. With no floor piece the
    // huge value makes the next line skip the drawing.
    const double dy = s ? s->y - ascensor_suelo_y : 1e6;
    if (dy > 1e5) return;
    c.draw_set_color(tb::make_color_rgb(27, 27, 36));
    c.draw_rectangle(cabina_izq - 6, cabina_arriba + dy - 6, cabina_der + 6, ascensor_suelo_y + dy,
                     false);
    c.draw_set_color(tb::make_color_rgb(212, 196, 170));
    c.draw_rectangle(cabina_izq, cabina_arriba + dy, cabina_der, ascensor_suelo_y + dy, false);
    c.draw_set_color(tb::make_color_rgb(190, 172, 144));
    // Panels 80 px wide with gaps of 40: they start at 270, 390, 510, 630 and 750, and the next,
    // at 870, is past the right wall.
    for (double px = cabina_izq + 40; px < cabina_der; px += 120)
        c.draw_rectangle(px, cabina_arriba + 30 + dy, px + 80, ascensor_suelo_y - 40 + dy, false);
    c.draw_set_color(tb::make_color_rgb(140, 140, 150));
    c.draw_rectangle(cabina_izq, cabina_arriba + dy, cabina_der, cabina_arriba + 14 + dy, false);
}

void escena_ascensor_deco::hash_state(tb::StateHasher& h) const {
    h.field("temblar", temblar);
    h.field("cedido", cedido ? 1 : 0);
}

// ---- neighbours ---------------------------------------------------------------------------------

void vecino_simpatico_deco::on_create() {
    ActorEscena::on_create();
    depth = depth_vecinos;
    // The right neighbour gets no alarm here; he waits for the left one's first landing.
    if (izquierda) alarm[timer_saltar] = 90;
}

void vecino_simpatico_deco::saltar() {
    // A jump order that arrives in mid-air is ignored, so overlapping alarms can't stack two
    // jumps.
    if (vspeed != 0) return;
    vspeed = -6;
    gravity = 0.5;
    Game& g = game();
    g.play(g.sound(golpes[world().rng().below(4)]));
}

// Handles the jump order and the effects of a landing. The opening goes left, then right 60 frames
// later; that second landing sets `first` on both and begins the spree.
void vecino_simpatico_deco::on_alarm(int i) {
    tb::World& w = world();
    if (i == timer_saltar) {
        saltar();
        return;
    }
    if (i != timer_aterrizaje || saa == 1) return;
    Game& g = game();
    g.play(g.sound("sfx_golpeAscensor"));
    if (auto* c = control(w)) c->sacudir();
    const bool lado = izquierda;
    w.each<ascensor_naranja_deco>([&](ascensor_naranja_deco& n) { n.brincar(lado); });
    tb::Random& r = w.rng();
    // In the spree a landing by either neighbour sets both jump alarms again, to 16, 25 or 35
    // frames.
    if (first == 1) {
        w.each<vecino_simpatico_deco>(
            [&](vecino_simpatico_deco& v) { v.alarm[timer_saltar] = 15 + extra(r); });
    } else if (izquierda) {
        w.each<vecino_simpatico_deco>([](vecino_simpatico_deco& v) {
            if (!v.izquierda && v.first == 0) v.alarm[timer_saltar] = 60;
        });
    } else {
        // The right neighbour's first landing starts the spree and sets the give-way.
        w.each<vecino_simpatico_deco>([&](vecino_simpatico_deco& v) {
            // With `first` at 1 on both, later landings take the spree branch, so the 300-frame
            // countdown below is set once and not restarted.
            v.first = 1;
            v.alarm[timer_saltar] = 60 + extra(r);
        });
        if (auto* c = control(w)) c->alarm[escena_ascensor_deco::timer_ceder] = 300;
    }
}

void vecino_simpatico_deco::on_step() {
    // Tests for a fall as well as height, since a neighbour who has just left the floor is also
    // within 10 px of it. With a start y of 420, passing 410 on the way down snaps him back to
    // 420.
    if (saa == 0 && vspeed > 0 && y > ystart - 10) {
        y = ystart;
        vspeed = 0;
        gravity = 0;
        ++aterrizajes;
        alarm[timer_aterrizaje] = 1;
    }
    // Gravity goes to 0 at the limit, or the speed would grow past 10 again on the next frame.
    if (vspeed + gravity > vmax_vecino) vspeed = vmax_vecino, gravity = 0;
    if (y > world().room_height + 200) gravity = 0, vspeed = 0;
}

void vecino_simpatico_deco::on_draw(tb::Canvas& c) {
    fig.player_x = x;
    fig.player_y = y - 14;
    fig.mov_brazos = 0;
    // The stage's own figure wears a sprite where the doodle would go, at the same offset from the
    // body.
    if (figura_propia) {
        draw_monigote(c, fig, Pose::normal);
        c.draw_sprite(game().sprite("spr_vecino_simpatico_ascensor_deco"), 0, fig.player_x - 64,
                      fig.player_y - 128);
        return;
    }
    dibujar_figura(c, Pose::normal);
}

void vecino_simpatico_deco::hash_state(tb::StateHasher& h) const {
    ActorEscena::hash_state(h);
    h.field("first", first);
    h.field("saa", saa);
}

// ---- oranges and the bag ------------------------------------------------------------------------

void ascensor_naranja_deco::on_create() {
    depth = depth_naranjas;
    sprite_index = game().sprite("spr_orange_ascensor_deco");
    izquierda = xstart < world().room_width / 2.0;
}

void ascensor_naranja_deco::brincar(bool vecino_izquierdo) {
    if (cae || !en_reposo()) return;
    // The first landing on the left moves the oranges that started left of x 546. Once an orange
    // has landed from a hop, it answers both neighbours.
    if (vecino_izquierdo != izquierda && !aterrizada) return;
    vspeed = -12;
    gravity = 0.5;
    // Hops go outwards. One starting at x 400 reaches the limit of 360 after about 20 of its
    // roughly 48 frames in the air, and turns back.
    hspeed = izquierda ? -2 : 2;
}

void ascensor_naranja_deco::on_step() {
    tb::World& w = world();
    if (!cae) {
        if (vspeed > 0 && y > naranja_y - 10) {
            y = naranja_y;
            hspeed = vspeed = gravity = 0;
            aterrizada = true;
        }
        // Checking the direction as well prevents an orange still outside the limit from flipping
        // back and forth every frame.
        if ((hspeed < 0 && x < naranja_min_x) || (hspeed > 0 && x > naranja_max_x))
            hspeed = -hspeed;
    }
    // Clockwise on the right of the middle, counterclockwise on the left.
    image_angle += gravity * 4 * (x > w.room_width / 2.0 ? -1 : 1);
    if (y > w.room_height + 80) instance_destroy();
}

void ascensor_naranja_deco::hash_state(tb::StateHasher& h) const {
    h.field("aterrizada", aterrizada ? 1 : 0);
}

void ascensor_naranja_deco2::on_create() {
    depth = depth_naranjas;
    sprite_index = game().sprite("spr_orange_ascensor_deco");
    // One of six sideways speeds, none of them 0. No gravity is set, so the orange keeps rising at
    // 2 px a frame until it is 64 px above the view.
    constexpr double v[6] = {-2, -1, -0.5, 0.5, 1, 2};
    hspeed = v[world().rng().below(6)];
    vspeed = -2;
    image_xscale = image_yscale = 0.5;
}

void ascensor_naranja_deco2::on_step() {
    const tb::World& w = world();
    const double top = w.views.empty() ? 0 : w.views[0].y;
    if (y < top - 64) instance_destroy();
}

void bolsa_fruteria_deco_ascensor::on_create() {
    depth = depth_bolsa;
    sprite_index = game().sprite("spr_bolsa_fruteria_deco_ascensor");
    image_speed = 0;
    (void)world().create<bolsa_fruteria_deco_ascensor2>(x, y);
}

void bolsa_fruteria_deco_ascensor::on_step() {
    tb::World& w = world();
    if (!cae) return;
    // Capped at 8 a frame: at the cap it keeps that speed and gains no more.
    if (vspeed + gravity > vmax_bolsa) vspeed = vmax_bolsa, gravity = 0;
    // The spin, the shedding and the view wait until the bag is clearly falling. The counter sheds
    // an orange on the first such frame and on every fourth after it.
    if (vspeed > 2) {
        image_angle += 1;
        if (cuenta++ % 4 == 0) (void)w.create<ascensor_naranja_deco2>(x, y);
        // The view is locked on the bag: down only, never faster than the bag.
        if (!w.views.empty()) {
            tb::View& v = w.views[0];
            // Aims to centre the bag but stops at the room's bottom: a view 603 px high in the
            // 3000 px room goes no lower than y 2397.
            const double objetivo = std::min(y - v.h / 2, w.room_height - v.h);
            if (objetivo > v.y) v.y += std::min(objetivo - v.y, vspeed);
        }
    }
    // The fade starts past y 2500 unless one exists, for instance from the Skip box. At 8 px a
    // frame the remaining 300 px take about 38 frames, and past 2800 the call repeats each frame
    // while the latch lets one through.
    if (y > w.room_height - 500 && !w.any<ctrl_fade_in>()) (void)w.create<ctrl_fade_in>(0, 0);
    if (y > w.room_height - 200) pasar_escena(*this);
}

void bolsa_fruteria_deco_ascensor::hash_state(tb::StateHasher& h) const {
    h.field("cae", cae ? 1 : 0);
}

void bolsa_fruteria_deco_ascensor2::on_create() {
    depth = depth_bolsa_frente;
}

void bolsa_fruteria_deco_ascensor2::on_draw(tb::Canvas& c) {
    // Copies the bag's place and angle at draw time, so the front can't lag behind it.
    const auto* b = world().first<bolsa_fruteria_deco_ascensor>();
    if (!b) return;
    c.draw_sprite_ext(b->sprite_index, 1, b->x, b->y, b->image_xscale, b->image_yscale,
                      b->image_angle, tb::c_white, 1);
}

void suelo_ascensor_deco::on_create() {
    depth = depth_suelo;
    sprite_index = game().sprite("spr_suelo_ascensor_deco");
}

void suelo_ascensor_deco::on_step() {
    if (y > world().room_height + 400) gravity = 0, vspeed = 0;
}

// ---- layout -------------------------------------------------------------------------------------

void poblar_escena_ascensor(tb::World& w) {
    Game& g = *static_cast<Game*>(w.user());
    tb::BackgroundLayer hueco;
    hueco.sprite = g.sprite("bg_escena_ascensor");
    // The shaft has to be in place before the timeline object is created, because its `on_create`
    // sets the scroll speed of layer 0.
    w.backgrounds.push_back(hueco);
    (void)w.create<escena_ascensor_deco>(0, 0);
    // Eight pieces, from x 230 to 783, 79 px apart; the ninth would start at 862, the right wall,
    // and is left out.
    for (double gx = cabina_izq; gx < cabina_der; gx += 79)
        (void)w.create<suelo_ascensor_deco>(gx, ascensor_suelo_y);
    (void)w.create<bolsa_fruteria_deco_ascensor>(546, 446);
    for (const double nx : {400.0, 450.0, 505.0, 590.0, 640.0, 680.0})
        (void)w.create<ascensor_naranja_deco>(nx, naranja_y);
    (void)w.create<vecino_simpatico_deco>(300, 420);
    (void)w.create<vecino_simpatico_deco>(790, 420);
}

} // namespace game
