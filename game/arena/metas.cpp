/*
 * Runs the props that a level's goal hangs on: what each looks like, how it answers a touch and
 * what it leaves behind when its goal is met. Those built on `objeto_rebotador` set themselves up
 * with `preparar`, and a touch that meets no rule of their own falls to `tocar_familia`. Progress
 * travels through shared state: a book marks its slot in the shelf, a digit key appends to the
 * controller's `numero_telefono`, and the beaten eye and the star set
 * `aventura_flag_victoria_excepcional`. Cages and keys form a chain, each broken cage leaving the
 * next key or, at the end, the star. The eye, the cages and the keys advance part of their state
 * in `on_draw`, so drawing them is part of running them.
 */
#include "game/arena/metas.hpp"

#include <cmath>

#include "engine/core/maths.hpp"
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/boss5.hpp"
#include "game/arena/campana.hpp"
#include "game/arena/paredes.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/fin_del_juego.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"

namespace game {

namespace {

constexpr double rapido = 3; // a touch counts when either side moves faster than this

constexpr tb::Color rojo = tb::make_color_rgb(241, 84, 91);
constexpr tb::Color verde = tb::make_color_rgb(119, 242, 83);
constexpr tb::Color azul = tb::make_color_rgb(82, 203, 243);
// Indexed by the `color` of a cage or key, so the order must stay 0 red, 1 green, 2 blue.
constexpr std::array<tb::Color, 3> tintes{rojo, verde, azul};

// Either side will do, so a resting book struck by a fast shelf counts too; a speed of exactly 3
// does not.
bool choque_rapido(const tb::Instance& a, const tb::Instance& b) {
    return a.speed() > rapido || b.speed() > rapido;
}

// Stands in for the rebounder's own list, so the six kinds that `tocar_familia` answers are
// repeated here before the blast and boss5g.
const std::array<tb::KindId, 8> tocados_bloque{objeto_rebotador::kind_info.id,
                                               objeto_pateable::kind_info.id,
                                               objeto_bola_pinchos::kind_info.id,
                                               borde_pantalla_solido::kind_info.id,
                                               borde_pantalla_solidoBE::kind_info.id,
                                               borde_pantalla_solido2::kind_info.id,
                                               efecto_bomba_onda_expansiva::kind_info.id,
                                               boss5g::kind_info.id};
const std::array<tb::KindId, 1> tocados_estrella{player_model::kind_info.id};

// The ladder by toughness: a row's `salto` is the stage a hit below stage 3 leads to, -1 for
// removal and 0 for one stage more.
struct Peldano {
    int vidas;
    int salto;
};
// Toughness 1 goes at the first hit; toughness 2 jumps from stage 0 to 3 and goes at the second.
// Any other value has no row and climbs 0, 1, 2, 3, going at the fourth.
constexpr std::array<Peldano, 2> escalera_ladrillo{{{1, -1}, {2, 3}}};

} // namespace

// ---- brick block ----------------------------------------------------------------------------

int etapa_tras_golpe(int vidas, int etapa) {
    // Comes before the ladder: at toughness 2 the row would answer 3 again and the block could
    // never be removed.
    if (etapa >= 3) return -1;
    for (const Peldano& p : escalera_ladrillo)
        if (p.vidas == vidas) return p.salto;
    return etapa + 1;
}

void objeto_bloque_ladrillos::on_create() {
    preparar(game().sprite("spr_bloque_ladrillos"), 44);
}

void objeto_bloque_ladrillos::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(sprite_index, static_cast<int>(image_index), x, y, 1, 1, image_angle,
                      tb::c_white, 1);
}

void objeto_bloque_ladrillos::on_alarm(int i) {
    if (i == 0) wait = 0;
}

// The burst needs stage 3 as well as `con_explosion`, so a block of toughness 1, removed from
// stage 0, goes without it.
void objeto_bloque_ladrillos::golpe(bool con_explosion) {
    const int etapa = static_cast<int>(image_index);
    if (etapa >= 3 && con_explosion) {
        Game& g = game();
        g.play(g.sound("sfx_explosion"));
        g.particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Large,
                           tb::make_color_rgb(128, 128, 128));
    }
    const int siguiente = etapa_tras_golpe(global().aventura_ladrillo_vidas, etapa);
    if (siguiente < 0)
        instance_destroy();
    else
        image_index = siguiente;
}

void objeto_bloque_ladrillos::on_collision(tb::Instance& other) {
    if (other.is_a(boss5g::kind_info.id)) {
        if (wait == 0 && choque_rapido(*this, other)) {
            // A contact can last several frames; the wait lets it count as one hit until alarm 0
            // clears it 20 frames later.
            wait = 1;
            alarm[0] = 20;
            golpe(true);
        }
        // Slow touches and those during the wait end here too, so boss5g never gets the family's
        // bounce from the block.
        return;
    }
    if (other.is_a(efecto_bomba_onda_expansiva::kind_info.id)) {
        other.instance_destroy(); // a blast is used up by the block
        // No explosion is asked for, since `objeto_bomba::on_destroy` shows and sounds its own
        // when it makes the blast.
        golpe(false);
        return;
    }
    tocar_familia(other);
}

std::span<const tb::KindId> objeto_bloque_ladrillos::collides_with() const {
    return tocados_bloque;
}

void objeto_bloque_ladrillos::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    // The sub-image is the block's only record of its damage, so it belongs to the match state.
    h.field("etapa", image_index);
    h.field("wait", wait);
}

// ---- bookshelf and books ----------------------------------------------------------------------

void objeto_estanteria::on_create() {
    preparar(game().sprite("spr_estanteria"), 66);
}

void objeto_estanteria::on_draw(tb::Canvas& c) {
    const double r = image_angle;
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, r, tb::c_white, 1);
    struct Hueco {
        // A slot's place as a distance from the shelf's centre and an angle added to the shelf's
        // own, so shelved books turn with it. At angle 0 the second slot, 60 px at 18 degrees,
        // lies about 57 px to the right.
        double distancia, giro;
    };
    constexpr std::array<Hueco, 3> huecos{{{59, 105}, {60, 18}, {60, -75}}};
    const tb::SpriteId libros_spr = game().sprite("spr_libros_estanteria");
    for (std::size_t i = 0; i < huecos.size(); ++i) {
        if (libros[i] == 0) continue;
        const double bx = x + tb::lengthdir_x(huecos[i].distancia, r + huecos[i].giro);
        const double by = y + tb::lengthdir_y(huecos[i].distancia, r + huecos[i].giro);
        c.draw_sprite_ext(libros_spr, static_cast<int>(i), bx, by, 1, 1, r, tb::c_white, 1);
    }
}

void objeto_estanteria::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("libro1", libros[0]);
    h.field("libro2", libros[1]);
    h.field("libro3", libros[2]);
}

void objeto_libro1::on_create() {
    preparar(game().sprite("spr_libro"), 20);
}

void objeto_libro1::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(sprite_index, static_cast<int>(image_index), x, y, 1, 1, image_angle,
                      tb::c_white, 1);
}

void objeto_libro1::on_collision(tb::Instance& other) {
    if (auto* e = dynamic_cast<objeto_estanteria*>(&other)) {
        // A slow touch of the shelf falls through to the ordinary bounce, and the book stays in
        // play.
        if (choque_rapido(*this, other)) {
            const int i = static_cast<int>(image_index);
            // The sub-image picks the slot, and the test keeps the index inside the array.
            // Shelving the same number twice leaves the slot at 1.
            if (i >= 0 && i < 3) e->libros[static_cast<std::size_t>(i)] = 1;
            instance_destroy();
            return;
        }
    }
    tocar_familia(other);
}

// ---- staring eye ------------------------------------------------------------------------------

void eye_stare::on_create() {
    preparar(game().sprite("spr_eye_object"), 34);
    angle2 = world().rng().irandom(359);
}

// Each draw moves the pupil at most 5 degrees, so player 1 must circle slowly enough for it to
// keep up. Only passing through 0 counts as a turn, and a pass the other way takes one back.
void eye_stare::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    if (const auto* p1 = w.first<player1>()) {
        angle3 = tb::point_direction(x, y, p1->x, p1->y);
        // Within 5 degrees the pupil rests; a further fixed step could carry it past its aim and
        // set it trembling.
        if (std::fabs(angle2 - angle3) > 5) {
            const bool menor = angle2 < angle3;
            // Takes the shorter way round. From 350 towards 10 the difference is 340, so the pupil
            // goes up: 355, then 360, which wraps to 0 and adds 100 to `timeangle`.
            if (std::fabs(angle2 - angle3) < 180)
                angle2 += menor ? 5 : -5;
            else
                angle2 += menor ? -5 : 5;
        }
        if (angle2 > 359) {
            angle2 = 0;
            timeangle += 100;
        } else if (angle2 < 0) {
            angle2 = 359;
            timeangle -= 100;
        }
        // Starting from 0, the fourth net pass in one direction makes 400 and beats the eye; three
        // make 300, which is not enough.
        if (std::abs(timeangle) > 300) {
            // `eye_shrinking` reads the sign at each step to keep spinning the way the eye was
            // turned.
            global().temp_timeangle_eye = timeangle / 100.0;
            w.create<eye_shrinking>(x, y);
            global().aventura_flag_victoria_excepcional = 1;
            instance_destroy();
            return;
        }
    } else if (timeangle > 0) {
        // While player 1 is absent the count fades by a hundredth a draw, so one turn is forgotten
        // after 100 draws.
        timeangle -= 1;
    } else if (timeangle < 0) {
        timeangle += 1;
    }
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, angle2, tb::c_white, 1);
}

void eye_stare::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    // `angle3` is left out because it is worked out afresh from player 1's place before each use.
    h.field("angle2", angle2);
    h.field("timeangle", timeangle);
}

void eye_shrinking::on_create() {
    sprite_index = game().sprite("spr_eye_object");
    image_speed = 0;
    depth = 100;
}

void eye_shrinking::on_step() {
    image_angle += global().temp_timeangle_eye > 0 ? 8 : -8;
    // The whole-number count gives scale 0.99 after the first step and 0.10 after the ninetieth;
    // the next step reaches 9 and removes it.
    resto -= 1;
    image_xscale = image_yscale = image_alpha = resto / 100.0;
    if (resto < 10) instance_destroy();
}

// ---- football goal ----------------------------------------------------------------------------

void balancear(int& balanceo, int& modo) {
    // The limit is tested after the step, so the swing turns at 101: 100 becomes 101, `modo`
    // becomes 1 and the next call gives 100 again. A full swing takes 404 calls.
    balanceo += modo == 0 ? 1 : -1;
    if (modo == 0 && balanceo > 100) modo = 1;
    if (modo == 1 && balanceo < -100) modo = 0;
}

void porteria::on_create() {
    preparar(game().sprite("spr_porteria"), 40);
    // Must follow `preparar`, which sets a circle; the goal needs a tall box.
    set_shape(tb::Shape::box(-32, -84, 36, 84));
    jugar = 1;
    // The net is an object of its own because a football scores by touching a `ctrl_porteria`,
    // while the frame only makes it bounce.
    sensor_ = world().create<ctrl_porteria>(x, y);
    // The sensor is the net between the posts, open to the left where a ball comes in.
    if (auto* s = world().get(sensor_)) s->set_shape(tb::Shape::box(-28, -72, 24, 72));
}

// Replaces the rebounder's step altogether. A bounce may have given the goal speed, so each step
// clears it and puts the goal back where it started.
void porteria::on_step() {
    hspeed = vspeed = gravity = 0;
    x = xstart;
    y = ystart;
    balancear(balanceo, modo);
    image_angle = balanceo / 20.0;
}

void porteria::on_destroy() {
    objeto_rebotador::on_destroy();
    // Without this the net would outlive its goal and go on taking footballs. The handle is looked
    // up first, as the sensor may already be gone.
    if (auto* s = world().get(sensor_)) s->instance_destroy();
}

void porteria::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("modo", modo);
    h.field("balanceo", balanceo);
}

// ---- cages, keys and star ---------------------------------------------------------------------

void jaula::on_create() {
    preparar(game().sprite("spr_jaula"), 52);
}
void jaulaR::on_create() {
    // The shared setup runs first and the colour is set after it; the other colours of cage and
    // key follow the same order.
    jaula::on_create();
    color = 0;
}
void jaulaG::on_create() {
    jaula::on_create();
    color = 1;
}
void jaulaB::on_create() {
    jaula::on_create();
    color = 2;
}

void jaula::on_draw(tb::Canvas& c) {
    balancear(balanceo, modo);
    const double r = image_angle + balanceo / 20.0;
    Game& g = game();
    // Shows what the cage will leave: a key of the next colour in the red and green ones, the star
    // in the blue one. It is drawn before the bars so that they cover it, and tilts against them.
    if (color < 2) {
        c.draw_sprite_ext(g.sprite("spr_llave"), 0, x, y, 1, 1, -r,
                          tintes[static_cast<std::size_t>(color + 1)], 1);
    } else {
        // Each picture lasts 10 frames in a round of 40: frame 57 gives 5.7, then 1.7, so picture
        // 1.
        const double sub = std::fmod(world().frame() * 0.1, 4.0);
        c.draw_sprite_ext(g.sprite("spr_estrellas_confuso"), static_cast<int>(sub), x, y, 2, 2, -r,
                          tb::c_white, 1);
    }
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, r, tintes[static_cast<std::size_t>(color)], 1);
}

// The prize comes from the removal itself, whatever caused it: red leaves the green key, green the
// blue key, blue the star.
void jaula::on_destroy() {
    objeto_rebotador::on_destroy();
    tb::World& w = world();
    if (color == 0) w.create<llaveG>(x, y);
    if (color == 1) w.create<llaveB>(x, y);
    if (color == 2) w.create<chapuza_estrella>(x, y);
}

void jaula::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("balanceo", balanceo);
}

void llave::on_create() {
    preparar(game().sprite("spr_llave"), 12);
    // Keeps the rebounder's `on_step` from moving the key to a random spot, so it starts at its
    // broken cage; that step also gives a starting speed to an axis that stands at 0.
    jugar = 1;
    angle = world().rng().irandom(359);
}
void llaveR::on_create() {
    llave::on_create();
    color = 0;
}
void llaveG::on_create() {
    llave::on_create();
    color = 1;
}
void llaveB::on_create() {
    llave::on_create();
    color = 2;
}

void llave::on_draw(tb::Canvas& c) {
    angle += speed() * rotsign;
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, angle, tintes[static_cast<std::size_t>(color)],
                      1);
}

void llave::on_collision(tb::Instance& other) {
    if (auto* j = dynamic_cast<jaula*>(&other)) {
        // A wrong colour or a slow touch goes on to the ordinary bounce, and both stay.
        if (j->color == color && choque_rapido(*this, other)) {
            j->instance_destroy();
            instance_destroy();
            return;
        }
    }
    tocar_familia(other);
}

void llave::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("color", color);
}

void chapuza_estrella::on_create() {
    sprite_index = game().sprite("spr_estrellas_confuso");
    image_speed = 0.1;
    image_xscale = image_yscale = 2;
    set_shape(tb::Shape::circle(0, 0, 28));
    depth = 90;
}

void chapuza_estrella::on_collision(tb::Instance& /*other*/) {
    // Taken on the first touch: one end object, however long a combatant stands there.
    global().aventura_flag_victoria_excepcional = 1;
    // The end object may exist already, as when the level was decided before the star was touched.
    if (!fin_existe(world())) world().create<fin_del_juego>(0, 0);
    instance_destroy();
}

std::span<const tb::KindId> chapuza_estrella::collides_with() const {
    return tocados_estrella;
}

// ---- darkness ---------------------------------------------------------------------------------

std::array<Rect, 4> rectangulos_oscuridad(double x, double y, double vx, double vw, double room_h) {
    constexpr double a = control_oscuridadTOTAL::ancho_hueco;
    constexpr double b = control_oscuridadTOTAL::alto_hueco;
    // The side fills take the room's full height and the other two the full width; they overlap at
    // the corners, which opaque black hides. With the hole at (400, 300), a view from 0 to 1000
    // and a room 600 high, they leave 208 to 592 across and 107 to 493 down.
    return {{{vx, 0, x - a, room_h},
             {x + a, 0, vx + vw, room_h},
             {vx, 0, vx + vw, y - b},
             {vx, y + b, vx + vw, room_h}}};
}

void control_oscuridadTOTAL::on_create() {
    // Over the props, the combatants and the effects; under the HUD.
    depth = -150;
}

void control_oscuridadTOTAL::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    const auto* p1 = w.first<player1>();
    if (!p1) return;
    const tb::SpriteId hueco = game().sprite("spr_circulo_oscuridad_antisurf");
    // One picture mirrored across both axes about player 1 makes the hole's four quarters.
    for (double sx : {1.0, -1.0})
        for (double sy : {1.0, -1.0})
            c.draw_sprite_ext(hueco, 0, p1->x, p1->y, sx, sy, 0, tb::c_white, 1);
    // Without a usable view the fills span the whole room; only the sideways extent follows the
    // view.
    double vx = 0, vw = w.room_width;
    if (!w.views.empty() && w.views[0].w > 0) {
        vx = w.views[0].x;
        vw = w.views[0].w;
    }
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_black);
    // Near an edge a fill turns inside out and is skipped: with player 1 at x 100 and the view at
    // 0, the left one would end at -92.
    for (const Rect& r : rectangulos_oscuridad(p1->x, p1->y, vx, vw, w.room_height))
        if (r.x2 > r.x1 && r.y2 > r.y1) c.draw_rectangle(r.x1, r.y1, r.x2, r.y2, false);
    c.draw_set_color(tb::c_white);
}

// ---- digit keys -------------------------------------------------------------------------------

void objeto_bloque_numeros::on_create() {
    sprite_index = game().sprite("spr_bloque_numeros");
    image_speed = 0;
    depth = 100;
}

void objeto_bloque_numeros::on_step() {
    tb::World& w = world();
    if (!w.first<player1>()) return;
    // Tested at the home spot, not where the key is: a pressed key sits far away, so a test there
    // would release it at once and type again.
    const bool encima = w.place_meeting(*this, xstart, ystart, player1::kind_info.id);
    if (encima && pulsado == 0) {
        pulsado = 1;
        x = y = -2000;
        // `pulsado` lets this run once a visit; player 1 must leave the spot before the same digit
        // can be typed again.
        if (auto* ctrl = w.first<CTRL_nivel>()) ctrl->numero_telefono += caracter;
        game().play(game().sound("sfx_altern_phone2"));
    } else if (!encima && pulsado == 1) {
        pulsado = 0;
        x = xstart;
        y = ystart;
    }
}

void objeto_bloque_numeros::on_draw(tb::Canvas& c) {
    draw_self(c);
    c.draw_set_font(game().font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    c.draw_text_color(x, y, caracter, tb::make_color_rgb(125, 125, 125), 0.7);
    // Alignment is canvas state that outlasts this call, so it is put back for whatever draws
    // next.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
}

void objeto_bloque_numeros::hash_state(tb::StateHasher& h) const {
    h.field("pulsado", pulsado);
}

// ---- elevator car -----------------------------------------------------------------------------

void ascensor::on_create() {
    sprite_index = game().sprite("spr_ascensor");
    // The starting height sets the direction: above the room it goes down, otherwise up.
    vspeed = y < 0 ? 8 : -8;
}

void ascensor::on_step() {
    const double H = world().room_height;
    // The direction is part of the test because a car may start beyond the very limit it moves
    // away from: one made at y -200 heads down and must not be removed at once.
    if ((vspeed > 0 && y > H + 136) || (vspeed < 0 && y < -136)) instance_destroy();
}

} // namespace game
