/*
 * Plays a chain reaction in which the cheese is the central clock. A rat leaves the hole, brakes
 * beside the cheese and leaps, which arms the cheese's roll; the end of that roll releases the
 * swarm, the growing shake and the floor cracks. When the cracks are full the floor marks itself
 * as falling. The other props are mostly not told: they poll `x_queso` and `suelo_cayendo` in
 * their own steps, pictures and lamps reacting once the cheese has passed the left edge, furniture
 * and diners once the floor goes. So the cheese and the floor must stay alive for the whole scene.
 */
#include "game/frontend/escenas_restaurante.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"
#include "game/characters/garabato.hpp"

namespace game {

namespace {
// Larger depths lie farther back: the hole (950) sits on the wall behind everything else, rats
// (300) run in front of the cheese (350), and the floor (200) covers them all.
constexpr double depth_pared = 1000, depth_cuadros = 900, depth_lamparas = 800, depth_sillas = 500,
                 depth_comensales = 450, depth_mesas = 400, depth_queso = 350, depth_ratas = 300,
                 depth_suelo = 200, depth_agujero = 950;
constexpr double suelo_y = 500;

queso_deco* queso(const tb::World& w) {
    return w.first<queso_deco>();
}
} // namespace

// An arc 90 px to the left, 46 px high at its top, that ends at the height it began.
std::vector<tb::PathPoint> pth_rata_salto() {
    return {{0, 0}, {-14, -30}, {-34, -46}, {-56, -46}, {-76, -30}, {-90, 0}};
}

// Started at the cheese's x of 800, the last point is -80, which is what takes `x_queso` below
// zero.
std::vector<tb::PathPoint> pth_queso() {
    // A hop off the rat, then a long roll along the floor out past the left edge.
    return {{0, 0}, {-30, -40}, {-70, -50}, {-110, -30}, {-140, 0}, {-880, 0}};
}

// Without a cheese the result is a huge x, so the tests for "past the left edge" stay false.
double x_queso(const tb::World& w) {
    if (const auto* q = queso(w)) return q->x;
    return 1e9;
}

bool suelo_cayendo(const tb::World& w) {
    const auto* s = w.first<suelo_restaurante>();
    return s && s->cayendo;
}

// ---- the cheese -------------------------------------------------------------------------------

void queso_deco::on_create() {
    EscenaCTRL::on_create();
    depth = depth_queso;
    sprite_index = game().sprite("spr_queso_deco");
}

void queso_deco::on_alarm(int i) {
    tb::World& w = world();
    switch (i) {
    case timer_mover:
        path_start(camino, 4, false);
        rotar = 1;
        game().play(game().sound("snd_temblor"));
        break;
    case timer_enjambre:
        enjambre = true;
        // Holes, shake and cracks start in the same frame, and the scene ends 600 frames later.
        w.each<agujero_rata_deco>([](agujero_rata_deco& a) { a.empezar_enjambre(); });
        temblar = 1;
        vista.iniciar(-temblor.value(), 3, ViewShake::Modo::crece, 0.1, 8);
        w.each<suelo_restaurante>([](suelo_restaurante& s) { s.agrietando = true; });
        alarm[timer_fin] = 600;
        break;
    case timer_fin:
        terminar();
        break;
    default:
        EscenaCTRL::on_alarm(i);
    }
}

// The swarm waits for the next alarm, one frame on, by which time the roll has stopped.
void queso_deco::on_path_end() {
    rotar = 0;
    alarm[timer_enjambre] = 1;
}

void queso_deco::on_step() {
    tb::World& w = world();
    vista.paso(w);
    // Mirrors the view's current amplitude, never below 1, and this value goes into the state
    // hash.
    temblor = Milesimas(std::max(1.0, std::abs(vista.amplitud())));
    // `rotar` is 0 at rest, 1 while rolling left and 2 once a rat has knocked the cheese away,
    // when it spins the other way.
    if (rotar == 1) image_angle += 5;
    if (rotar == 2) image_angle -= 5;
    // The path test keeps rats from knocking the cheese while it rolls, and the test for 2 lets
    // the knock happen once.
    if (rotar != 2 && !on_path() && w.place_meeting(*this, x + 1, y, rata_deco2::kind_info.id)) {
        hspeed = -8;
        vspeed = -3;
        gravity = 0.3;
        rotar = 2;
    }
    // `lol` latches the explosion; the floor stays in its falling state, so the sound would
    // otherwise restart each step.
    if (lol == 0 && suelo_cayendo(w)) {
        lol = 1;
        game().play(game().sound("snd_explosion"));
    }
    // The cheese is halted, not destroyed: its x still drives pictures and lamps, and its alarm
    // still has to end the scene.
    if (y > w.room_height + 200) {
        gravity = 0;
        vspeed = 0;
        hspeed = 0;
    }
}

void queso_deco::on_draw(tb::Canvas& c) {
    draw_self(c);
}

void queso_deco::hash_state(tb::StateHasher& h) const {
    h.field("temblor", temblor.value());
    h.field("rotar", rotar);
    h.field("enjambre", enjambre ? 1 : 0);
}

// ---- diners, tables, chairs -----------------------------------------------------------------

void hombre_comiendo_deco::on_create() {
    ActorEscena::on_create();
    depth = depth_comensales;
}

void hombre_comiendo_deco::on_step() {
    // The latch matters: setting vspeed to -6 on each step would keep the diner rising. Set once,
    // with gravity 0.3, it tosses him up for about 20 steps before he drops.
    if (!cayendo && suelo_cayendo(world())) {
        cayendo = true;
        vspeed = -6;
        gravity = 0.3;
    }
    if (y > world().room_height + 100) instance_destroy();
}

void hombre_comiendo_deco::on_draw(tb::Canvas& c) {
    Game& g = game();
    if (figura_propia) {
        // The stage's hungry man, in his own picture.
        c.draw_sprite_ext(g.sprite("spr_hombre_comiendo_deco"), 0, x, y, 1, 1, 0, tb::c_white, 1);
    } else {
        fig.player_x = x;
        fig.player_y = y - 16;
        dibujar_figura(c, Pose::hands_up);
    }
    c.draw_sprite_ext(g.sprite("spr_tenedores_comiendo_deco"), 0, x, y, 1, 1, 0, tb::c_white, 1);
}

void mesa_restaurante::on_create() {
    depth = depth_mesas;
    sprite_index = game().sprite("spr_mesa_restaurante");
}
// No latch is needed, since the table sinks by fixed amounts, 6 px and 4 degrees a step, for as
// long as the floor is falling.
void mesa_restaurante::on_step() {
    if (suelo_cayendo(world())) {
        image_angle += 4;
        y += 6;
    }
    if (y > world().room_height + 100) instance_destroy();
}
void mesa_restaurante::on_draw(tb::Canvas& c) {
    draw_self(c);
    // The sprite is one half of the table. The mirrored half takes the opposite angle, so the two
    // fold symmetrically as they fall.
    c.draw_sprite_ext(sprite_index, 0, x, y, -1, 1, -image_angle, tb::c_white, 1);
}

void silla_restaurante::on_create() {
    depth = depth_sillas;
    sprite_index = game().sprite("spr_silla_restaurante");
    if (x > world().room_width / 2.0) image_xscale = -1;
}
void silla_restaurante::on_step() {
    if (!cayendo && suelo_cayendo(world())) {
        cayendo = true;
        vspeed = -4;
        gravity = 0.3;
    }
    if (y > world().room_height + 100) instance_destroy();
}

// ---- rats -----------------------------------------------------------------------------------

void agujero_rata_deco::on_create() {
    depth = depth_agujero;
    sprite_index = game().sprite("spr_agujero_rata_deco");
    alarm[timer_primera] = 1;
}

void agujero_rata_deco::on_alarm(int i) {
    // The hole's y of 482 plus 18 puts the rats at 500, the floor's top.
    if (i == timer_primera) (void)world().create<rata_deco>(x, y + 18);
    if (i == timer_enjambre) {
        (void)world().create<rata_deco2>(x + 16, y + 18);
        // The swarm has no end of its own: each rat books the next one after 1 to about 7 frames.
        alarm[timer_enjambre] = frames_de(1 + world().rng().random(6));
    }
}

void agujero_rata_deco::empezar_enjambre() {
    // Runs the alarm's code directly, so the first rat appears at once and the chain is armed.
    on_alarm(timer_enjambre);
}

// Opacity, size and brightness grow together until alfa reaches the limit. A limit of 2 takes five
// steps more than a limit of 1, which carries alfa past 1 and gris past 255; `on_draw` clamps
// both.
void rata_base::crecer(double limite) {
    if (alfa < limite) {
        alfa += 0.2;
        escala += 0.2;
        gris += 50;
    }
}

void rata_base::on_draw(tb::Canvas& c) {
    const int g = gris > 250 ? 255 : gris;
    c.draw_sprite_ext(sprite_index, static_cast<int>(image_index), x, y,
                      escala.value() * image_xscale, escala.value(), image_angle,
                      tb::make_color_rgb(g, g, g), std::min(1.0, alfa.value()));
}

void rata_deco::on_create() {
    depth = depth_ratas;
    sprite_index = game().sprite("spr_rata_deco");
    hspeed = -6;
    image_speed = 0.4;
}

void rata_deco::on_step() {
    crecer(1);
    tb::World& w = world();
    switch (fase) {
    case 0:
        // With the cheese at 800 the rat brakes once its x is under 920.
        if (x - x_queso(w) < 120) fase = 1;
        break;
    case 1:
        // From -6, eleven steps of 0.5 bring the speed to -0.5, under the threshold, and the rat
        // stands still before its leap.
        hspeed += 0.5;
        if (std::abs(hspeed) < 1) {
            hspeed = 0;
            image_speed = 0;
            image_index = 0;
            fase = 2;
        }
        break;
    case 2:
        game().play(game().sound("snd_rat"));
        path_start(pth_rata_salto(), 6, false);
        // The leap's path is about 139 px, some 23 frames at speed 6, so the cheese moves off at
        // 20, just before the rat lands on its spot.
        if (auto* q = queso(w)) q->alarm[queso_deco::timer_mover] = 20;
        fase = 3;
        break;
    default:
        if (x < -64) instance_destroy();
        break;
    }
}

void rata_deco::on_path_end() {
    fase = 4;
    hspeed = -6;
    image_speed = 0.3;
}

void rata_deco2::on_create() {
    depth = depth_ratas;
    sprite_index = game().sprite("spr_rata_deco");
    tb::Random& r = world().rng();
    hspeed = -(6 + 1 + r.irandom(1));
    image_speed = 0.4;
    if (x_queso(world()) > 0) {
        limite = 1;
    } else {
        constexpr double limites[3] = {1, 1.5, 2};
        limite = limites[r.irandom(2)];
    }
    // Bigger rats are raised 12 px per extra unit of scale, to make up for the picture growing
    // downwards. `altura_suelo` has to be read after this shift, as it is the height the rat lands
    // on.
    const double subir = limite == 2 ? 12 : limite == 1.5 ? 6 : 0;
    y -= subir;
    altura_suelo = y;
    giro = (r.irandom(1) == 0 ? -1 : 1) * (2 + r.irandom(3));
    alarm[timer_salto] = frames_de(10 + r.random(10));
}

void rata_deco2::on_alarm(int i) {
    if (i != timer_salto) return;
    // A rat in the air has a vertical speed, so it skips this hop, but the alarm is re-armed
    // either way and the hops go on.
    if (vspeed == 0) {
        vspeed = -2;
        gravity = 0.25;
    }
    alarm[timer_salto] = frames_de(1 + world().rng().random(9));
}

void rata_deco2::on_step() {
    crecer(limite);
    const tb::World& w = world();
    // Landing counts on the way down, otherwise a hop would be cancelled as it leaves the ground.
    // After the floor goes, `altura_suelo` is 120 px below the room while rats vanish at 64, so
    // they fall straight through.
    if ((vspeed > 0 || altura_suelo > w.room_height) && y >= altura_suelo) {
        vspeed = 0;
        gravity = 0;
        y = altura_suelo;
    }
    if (girando) image_angle += giro;
    if (x < -64 || y > w.room_height + 64) instance_destroy();
}

// ---- floor ----------------------------------------------------------------------------------

void suelo_restaurante::on_create() {
    depth = depth_suelo;
    sprite_index = game().sprite("spr_suelo_restaurante");
}

void suelo_restaurante::on_step() {
    if (!cayendo) return;
    tb::World& w = world();
    // Repeated on every step of the fall, so that rats born after the floor gave way are caught as
    // well.
    w.each<rata_deco2>([&w](rata_deco2& r) {
        r.girando = true;
        r.altura_suelo = w.room_height + 120;
    });
}

void suelo_restaurante::on_draw(tb::Canvas& c) {
    const tb::SpriteId grieta = game().sprite("spr_grietas_suelo_restaurante");
    // At least 1, or the loop below would never advance on a picture without width.
    const double ancho = std::max(1, c.sprite_get_width(sprite_index));
    for (double tx = -escena_margen; tx < world().room_width + escena_margen; tx += ancho) {
        c.draw_sprite(sprite_index, 0, tx, y);
        if (agrietando)
            c.draw_sprite_ext(grieta, grietas > 0.3 ? 1 : 0, tx, y, 1, 1, 0, tb::c_white,
                              grietas.value());
    }
    if (agrietando && !cayendo) {
        // Cracks deepen by 0.002 a draw, so going from 0.3, where the second picture takes over,
        // to 0.6 takes 150 draws. The fall starts here, and the tiles share this object's y, so
        // they drop as one piece.
        grietas = grietas + 0.002;
        if (grietas >= 0.6) {
            grietas = Milesimas(0.6);
            cayendo = true;
            gravity = 0.5;
        }
    }
}

// ---- paintings and lamps ----------------------------------------------------------------------

void cuadro_deco::on_create() {
    depth = depth_cuadros;
    sprite_index = game().sprite("spr_cuadros_deco");
    image_speed = 0;
    image_index = sub_;
}

void cuadro_deco::on_step() {
    // A negative `inclinando` means waiting; once the cheese is past the left edge it counts steps
    // from 0.
    if (inclinando < 0 && x_queso(world()) < 0) inclinando = 0;
    if (inclinando < 0) return;
    ++inclinando;
    // The sign of `paso` decides which side of `tope` still counts as short of it, so one line
    // serves both tilt directions.
    if (paso > 0 ? angulo < tope : angulo > tope) angulo = angulo + paso;
    image_angle = angulo.value();
    if (y > world().room_height + 100) {
        gravity = 0;
        vspeed = 0;
    }
}

void cuadro2_deco::on_step() {
    cuadro_deco::on_step();
    // The base step raises the counter by one each time, so it equals 360 on a single step: this
    // picture drops then, and the lamp right of the middle follows 60 frames later.
    if (inclinando == 360) {
        gravity = 0.5;
        const double medio = world().room_width / 2.0;
        world().each<lampara_techo_deco>([medio](lampara_techo_deco& l) {
            if (l.xstart > medio) l.alarm[lampara_techo_deco::timer_caer] = 60;
        });
    }
}

void lampara_techo_deco::on_create() {
    depth = depth_lamparas;
    sprite_index = game().sprite("spr_lampara_techo_deco");
    image_speed = 0;
}

void lampara_techo_deco::on_alarm(int k) {
    if (k == timer_caer) gravity = 0.5;
}

void lampara_techo_deco::on_step() {
    if (!meciendo && x_queso(world()) < 0) meciendo = true;
    if (meciendo) {
        // The lamps swing up to 20 degrees in opposite phase directions and out of time: a full
        // swing takes 72 steps on the left and 90 on the right.
        i += xstart < world().room_width / 2.0 ? 5 : -4;
        image_angle = 20 * tb::dsin(i);
    }
    if (y > world().room_height + 200) {
        gravity = 0;
        vspeed = 0;
    }
}

void lampara_techo_deco::on_draw(tb::Canvas& c) {
    // Sub-image 1 stays at the start position, so it remains in place when the lamp itself swings
    // and falls.
    c.draw_sprite_ext(sprite_index, 1, xstart, ystart, 1, 1, 0, tb::c_white, 1);
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, image_angle, tb::c_white, 1);
}

// ---- layout ---------------------------------------------------------------------------------

void pared_restaurante::on_create() {
    depth = depth_pared;
}

void pared_restaurante::on_draw(tb::Canvas& c) {
    const double W = world().room_width, m = escena_margen;
    c.draw_set_color(tb::make_color_rgb(243, 214, 160));
    c.draw_rectangle(-m, -40, W + m, suelo_y, false);
    c.draw_set_color(tb::make_color_rgb(233, 196, 132));
    for (double sx = -m; sx < W + m; sx += 48)
        c.draw_rectangle(sx, -40, sx + 20, suelo_y, false);
    c.draw_set_color(tb::make_color_rgb(138, 90, 51));
    // Painted after the stripes to cover their lower part, from y 380 down to the floor.
    c.draw_rectangle(-m, 380, W + m, suelo_y, false);
    c.draw_set_color(tb::make_color_rgb(110, 70, 40));
    c.draw_rectangle(-m, 376, W + m, 386, false);
    // The cellar's dark, seen once the floor has dropped.
    c.draw_set_color(tb::make_color_rgb(40, 28, 20));
    c.draw_rectangle(-m, suelo_y, W + m, world().room_height + 40, false);
}

// One cheese and one floor are created, and the helpers that look them up take the first of each.
void poblar_escena_restaurante(tb::World& w) {
    (void)w.create<pared_restaurante>(0, 0);
    (void)w.create<queso_deco>(800, 486);
    (void)w.create<suelo_restaurante>(0, suelo_y);
    (void)w.create<agujero_rata_deco>(960, 482);
    (void)w.create<cuadro1_deco>(180, 190);
    (void)w.create<cuadro2_deco>(546, 170);
    (void)w.create<cuadro3_deco>(900, 190);
    (void)w.create<lampara_techo_deco>(330, 0);
    (void)w.create<lampara_techo_deco>(760, 0);
    (void)w.create<silla_restaurante>(380, suelo_y);
    (void)w.create<silla_restaurante>(712, suelo_y);
    (void)w.create<hombre_comiendo_deco>(400, 420);
    (void)w.create<hombre_comiendo_deco>(692, 420);
    (void)w.create<mesa_restaurante>(546, suelo_y);
}

} // namespace game
