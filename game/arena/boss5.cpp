/*
 * Drives the fifth boss through three phases chained by boss5's alarms: thrown phones, a pong
 * match and a wall to break. The court boss5c places both sides, creates the ball and steers the
 * boss, while the ball boss5d decides the match by the side it leaves on. Out on the right, it
 * arms timer_muro, which builds the blocks and brings in the two phones; out on the left, it
 * breaks player 1 and restarts the cycle. In the wall phase boss5g cracks blocks until it can
 * reach the boss, and that touch is the hit that starts the next cycle.
 */
#include "game/arena/boss5.hpp"

#include <cmath>
#include <string_view>

#include "engine/core/maths.hpp"
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/efectos.hpp"
#include "game/arena/paredes.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"

namespace game {

namespace {
constexpr tb::Color oscuro = tb::make_color_rgb(24, 24, 24);
constexpr tb::Color gris_oscuro = tb::make_color_rgb(64, 64, 64);
constexpr tb::Color morado = tb::make_color_rgb(128, 0, 128);
constexpr tb::Color rojo_oscuro = tb::make_color_rgb(128, 0, 0);

constexpr std::array<std::string_view, 5> sonidos_lanzar{"sfx_lanzar_movil1", "sfx_lanzar_movil2",
                                                         "sfx_lanzar_movil3", "sfx_lanzar_movil4",
                                                         "sfx_lanzar_movil5"};

const std::array<tb::KindId, 3> tocados_jefe{
    boss5g::kind_info.id, borde_pantalla_solido2::kind_info.id, objeto_pateable::kind_info.id};
const std::array<tb::KindId, 1> tocados_pelota{borde_pantalla_solido2::kind_info.id};
// The boss is absent from this list: boss5 lists boss5g instead and handles their contact on its
// own side.
const std::array<tb::KindId, 7> tocados_movil{boss5e::kind_info.id,
                                              objeto_rebotador::kind_info.id,
                                              objeto_pateable::kind_info.id,
                                              objeto_bola_pinchos::kind_info.id,
                                              borde_pantalla_solido::kind_info.id,
                                              borde_pantalla_solidoBE::kind_info.id,
                                              borde_pantalla_solido2::kind_info.id};

// Moves player 1 and its returning form alike, and skips whichever does not exist.
void colocar_p1(tb::World& w, double px, double py) {
    if (auto* p = w.first<player1>()) {
        p->x = px;
        p->y = py;
    }
    if (auto* g = w.first<player1_regreso>()) {
        g->x = px;
        g->y = py;
    }
}

// Removing the court ends both the half-court limit and the ball following. The boss keeps its
// last vertical speed until the armed alarm stops it; the calling ball destroys itself.
void fin_del_pong(tb::World& w, int timer, int frames) {
    w.destroy_all<boss5c>();
    if (auto* b = w.first<boss5>()) b->alarm[timer] = frames;
}
} // namespace

// ---- pong and breakout rules ---------------------------------------------------------------

double pong::seguir(double vspeed, double y_jefe, double y_pelota) {
    // Starting and stopping are separate decisions, which keeps the boss from jittering around the
    // ball's height. With the boss at 300 and the ball at 350 it starts at 2 and stops once within
    // 10 px. In between it keeps its speed, even if the ball crosses to its other side.
    const double d = y_pelota - y_jefe;
    if (std::fabs(d) > 10 && vspeed == 0) return d > 0 ? 2 : -2;
    if (std::fabs(d) <= 10 && vspeed != 0) return 0;
    return vspeed;
}

// ---- boss ------------------------------------------------------------------------------------

void boss5::on_alarm(int i) {
    tb::World& w = world();
    const double W = w.room_width, H = w.room_height;
    switch (i) {
    case timer_ciclo:
        ntridentes = 20;
        itridentes = 0;
        alarm[timer_lanzar] = 60;
        // Pong leaves the boss on the right and possibly moving, so its place and speed are reset
        // before the throws.
        x = W / 2;
        y = 150;
        hspeed = vspeed = 0;
        w.destroy_all<boss5e>();
        w.destroy_all<boss5f>();
        w.destroy_all<boss5g>();
        w.create<flash>(0, 0);
        break;
    case timer_lanzar:
        if (itridentes < ntridentes) {
            w.create<boss5b>(x, y);
            // The second phone does not count toward ntridentes, so the last hit brings twenty
            // pairs, forty phones in all.
            if (vidas_jefe(w) == 0) w.create<boss5b>(x, y);
            itridentes += 1;
            // The count has already gone up, so the gaps run from 39 to 20 frames. They add up to
            // 590, and with the 60 that follow, pong starts 650 frames after the first throw.
            alarm[timer_lanzar] = pong::intervalo(itridentes);
        } else {
            alarm[timer_pong] = 60;
        }
        break;
    case timer_pong:
        w.create<flash>(0, 0);
        w.create<boss5c>(0, 0);
        break;
    case timer_muro:
        w.create<flash>(0, 0);
        x = W / 2;
        y = 130;
        hspeed = vspeed = 0;
        // The blocks stand at fixed coordinates while the boss is placed at half the room width.
        // They form a U whose inner space runs from x 448 to 624 and down to y 226, with 16 px
        // gaps between neighbours.
        for (const auto& b : pong::bloques)
            w.create<boss5e>(b[0], b[1]);
        // Puts player 1 near the bottom, clear of the blocks that have just appeared.
        colocar_p1(w, W / 2, H - 130);
        w.create<boss5f>(0, 0);
        w.create<boss5g>(0, 0);
        break;
    default:
        boss_base::on_alarm(i);
        break;
    }
}

void boss5::on_collision(tb::Instance& other) {
    if (other.is_a(boss5g::kind_info.id)) {
        // A phone already destroyed may not score a second hit.
        if (other.is_destroyed()) return;
        golpe(&other);
        alarm[timer_ciclo] = 180;
    } else if (other.is_a(borde_pantalla_solido2::kind_info.id)) {
        vspeed = -vspeed;
    } else if (other.is_a(objeto_pateable::kind_info.id)) {
        vspeed = -vspeed;
        // The pong ball is recognised by its picture, the one boss5d sets on creation; other
        // kicked objects turn only the boss. The no_sprite test keeps an object without a picture
        // from matching if the lookup finds none either.
        if (other.sprite_index != tb::no_sprite &&
            other.sprite_index == game().sprite("spr_objeto_rebotador")) {
            // Both axes flip, so the ball returns the way it came: a speed of (5, -3) becomes (-5,
            // 3).
            other.hspeed = -other.hspeed;
            other.vspeed = -other.vspeed;
        }
    }
}

std::span<const tb::KindId> boss5::collides_with() const {
    return tocados_jefe;
}

// ---- thrown phone ----------------------------------------------------------------------------

void boss5b::on_create() {
    tb::World& w = world();
    Game& g = game();
    // irandom(4) gives 0 to 4, one index for each of the five names; adding a sound means raising
    // this bound too.
    g.play(g.sound(sonidos_lanzar[static_cast<std::size_t>(w.rng().irandom(4))]));
    if (fin_existe(w)) {
        terminar();
        return;
    }
    sprite_index = g.sprite("spr_boss5_movil");
    set_shape(tb::Shape::circle(0, 0, 14));
    depth = 90;
    const tb::Instance* t = objetivo_boss(w);
    // Angles run counterclockwise with 270 pointing down, so without a target the phone still gets
    // a 45 degree spread to either side of straight down.
    const double dir = t ? tb::point_direction(x, y, t->x, t->y) + w.rng().random_range(-45, 45)
                         : w.rng().random_range(225, 315);
    motion_set(dir, 6);
    image_angle = dir - 90;
    image_speed = 0.2;
    image_xscale = image_yscale = 0.1;
}

void boss5b::on_step() {
    tb::World& w = world();
    if (image_xscale < 0.9) {
        image_xscale += 0.2;
        image_yscale = image_xscale;
    } else {
        // Steps of 0.2 from 0.1 pass 0.9 and 1.1 but never land on 1, so the final size is set
        // outright.
        image_xscale = image_yscale = 1;
    }
    if (fin_existe(w) || x < 0 || x > w.room_width || y < 0 || y > w.room_height) terminar();
}

void boss5b::terminar() {
    game().particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Large, gris_oscuro);
    instance_destroy();
}

// ---- pong court ------------------------------------------------------------------------------

void boss5c::on_create() {
    tb::World& w = world();
    const double W = w.room_width, H = w.room_height;
    depth = 110;
    colocar_p1(w, W / 4, H / 2);
    if (auto* b = w.first<boss5>()) {
        b->x = W * 3 / 4;
        b->y = H / 2;
        b->hspeed = b->vspeed = 0;
    }
    // The ball starts on the centre line, after both sides have been put in their places.
    w.create<boss5d>(W / 2, H / 2);
}

void boss5c::on_step() {
    tb::World& w = world();
    const double mitad = w.room_width / 2.0;
    // Only x is limited, so player 1 can still move freely up and down its half.
    if (auto* p = w.first<player1>(); p && p->x > mitad) p->x = mitad;
    if (auto* g = w.first<player1_regreso>(); g && g->x > mitad) g->x = mitad;
    auto* b = w.first<boss5>();
    const auto* pelota = w.first<boss5d>();
    if (b && pelota) b->vspeed = pong::seguir(b->vspeed, b->y, pelota->y);
}

void boss5c::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    const double W = w.room_width, H = w.room_height;
    c.draw_set_color(oscuro);
    c.draw_rectangle(0, 0, 10, H, false);
    c.draw_rectangle(W - 10, 0, W, H, false);
    c.draw_set_alpha(0.1);
    // Ten faint strips, each 1 px wider than the last, overlap into a soft edge: the pixels next
    // to the solid bar get all ten layers, about 65 percent cover, and the outermost gets one, 10
    // percent.
    for (int k = 1; k <= 10; ++k) {
        c.draw_rectangle(0, 0, 10 + k, H, false);
        c.draw_rectangle(W - 10 - k, 0, W, H, false);
    }
    // Alpha is drawing state that carries over, so without this the centre line and later drawing
    // would stay at 0.1.
    c.draw_set_alpha(1);
    c.draw_rectangle(W / 2 - 10, 0, W / 2 + 10, H, false);
    c.draw_set_color(tb::c_white);
    c.draw_rectangle(W / 2 - 8, 0, W / 2 + 8, H, false);
}

// ---- pong ball -------------------------------------------------------------------------------

void boss5d::on_create() {
    sprite_index = game().sprite("spr_objeto_rebotador");
    image_speed = 0;
    set_shape(tb::Shape::circle(0, 0, 21));
    depth = 100;
    rotsign = world().rng().choose({-1.0, 1.0});
    x_antes = x;
    y_antes = y;
}

void boss5d::on_step() {
    tb::World& w = world();
    Game& g = game();
    image_angle += speed() * rotsign;
    // Half the picture's width is added on both sides, so the ball counts as out only when it has
    // left the room completely.
    const double mitad = ancho_imagen(*this) / 2;
    if (x > w.room_width + mitad) {
        fin_del_pong(w, boss5::timer_muro, 120);
        g.play(g.sound("sfx_right_answer"));
        instance_destroy();
        return;
    }
    if (x < -mitad) {
        g.play(g.sound("sfx_wrong_answer"));
        despedazar_p1(w);
        // A lost match skips the wall, so this round gives no chance to hit the boss.
        fin_del_pong(w, boss5::timer_ciclo, 120);
        instance_destroy();
        return;
    }
    const double cap = pong::tope(vidas_jefe(w));
    if (speed() > cap) set_speed(cap);
    // Without horizontal speed the ball would never reach a side and the match could not end;
    // without vertical speed it would run back and forth along one line.
    if (hspeed == 0) hspeed = velocidad_inicial(w.rng());
    if (vspeed == 0) vspeed = velocidad_inicial(w.rng());
    // Held back: since the last frame it moved less than its speed on both axes (a solid put
    // it back).
    const bool retenida =
        std::fabs(x - x_antes) < std::fabs(hspeed) && std::fabs(y - y_antes) < std::fabs(vspeed);
    // A single free frame resets the count. From the 61st held frame on, each step tries to push
    // the ball up to 60 px out of the solid in a random direction.
    acumular = retenida ? acumular + 1 : 0;
    if (acumular > 60) (void)w.move_outside_solid(*this, w.rng().irandom(359), 60);
    if (acumular > 90) {
        const double cx = w.room_width / 2.0, cy = w.room_height / 2.0;
        // From the 91st held frame the ball jumps to the centre, but only if there is room.
        // Otherwise the count keeps rising and the jump is tried again next step.
        if (w.place_free(*this, cx, cy)) {
            x = cx;
            y = cy;
            g.particles.effect(tb::EffectKind::Ring, x, y, tb::EffectSize::Large, morado);
            acumular = 0;
        }
    }
    // Stored last, after any push or jump, so the next comparison measures only the movement made
    // since this step.
    x_antes = x;
    y_antes = y;
}

void boss5d::on_collision(tb::Instance& other) {
    // Only the bars are handled here; the rebound off the boss is applied to the ball by
    // boss5::on_collision.
    if (other.is_a(borde_pantalla_solido2::kind_info.id)) vspeed = -vspeed;
}

std::span<const tb::KindId> boss5d::collides_with() const {
    return tocados_pelota;
}

void boss5d::hash_state(tb::StateHasher& h) const {
    h.field("rotsign", rotsign);
    h.field("acumular", acumular);
}

// ---- block -----------------------------------------------------------------------------------

void boss5e::on_create() {
    set_shape(tb::Shape::box(-32, -32, 32, 32));
    // The picture frame stores the crack stage, so it must not animate by itself.
    image_speed = 0;
    image_index = 0;
    depth = 100;
}

void boss5e::golpe(double velocidad) {
    // At speed 5 the stage goes 0, 1, 2, 3 and then 4, which breaks the block on the fourth touch.
    // A touch at speed 2 returns the same stage and changes nothing.
    const int etapa = pong::golpe_bloque(static_cast<int>(image_index), velocidad);
    if (etapa > 3) {
        game().particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Large,
                                rojo_oscuro);
        instance_destroy();
    } else {
        image_index = etapa;
    }
}

void boss5e::on_draw(tb::Canvas& c) {
    // A brick block at half size, its cracks growing with its stage.
    c.draw_sprite_ext(game().sprite("spr_boss5_bloque"), static_cast<int>(image_index), x, y, 0.5,
                      0.5, 0, tb::c_white, 1);
}

// ---- smartphone and old phone ----------------------------------------------------------------

void boss5f::on_create() {
    preparar(game().sprite("spr_smartphone_deco2"), 20);
}

void boss5g::on_create() {
    preparar(game().sprite("spr_movil_antiguo_deco2"), 20);
    // Set after preparar so that this value is the one that stands.
    image_speed = 0.3;
}

void boss5g::on_collision(tb::Instance& other) {
    if (auto* b = dynamic_cast<boss5e*>(&other)) {
        // Reversing both axes leaves speed() unchanged, so the block is still judged by the speed
        // of impact. A block that is already destroyed turns the phone back but is not struck
        // again.
        hspeed = -hspeed;
        vspeed = -vspeed;
        if (!b->is_destroyed()) b->golpe(speed());
        return;
    }
    tocar_familia(other);
}

std::span<const tb::KindId> boss5g::collides_with() const {
    return tocados_movil;
}

} // namespace game
