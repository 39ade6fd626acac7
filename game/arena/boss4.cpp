/*
 * Runs the fourth boss as a loop of alarms: shots from around the room, a shell game, then a rat
 * that can hit the boss. boss4 counts out the shots and creates the holder boss4c, whose own
 * alarms place, show and shuffle four boss4d cups before it turns invisible and lets player 1
 * pick. The cups find the holder through mesa() and read its speed, its visibility and its fin
 * flag, so it must outlive the picking. The cheese cup releases a boss4e and starts the countdown
 * to the boss4f rat, at which point the holder goes. A rat that touches the boss, or the timer
 * started when it gets the cheese, leads back to timer_ciclo.
 */
#include "game/arena/boss4.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"
#include "game/arena/paredes.hpp"
#include "game/arena/rebotador.hpp"
#include "game/arena/sonidos_rebotador.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"

namespace game {

namespace {
constexpr tb::Color gris = tb::make_color_rgb(128, 128, 128);
constexpr tb::Color gris_oscuro = tb::make_color_rgb(64, 64, 64);
constexpr tb::Color amarillo = tb::make_color_rgb(255, 255, 0);

// Null when no shell game is running, so callers check it before reading its state.
boss4c* mesa(const tb::World& w) {
    return w.first<boss4c>();
}

// These lists live at namespace scope because collides_with returns a span into them; a span over
// a local array would dangle.
const std::array<tb::KindId, 1> tocados_jefe{boss4f::kind_info.id};
const std::array<tb::KindId, 1> tocados_vaso{player_model::kind_info.id};
const std::array<tb::KindId, 5> tocados_queso{
    objeto_rebotador::kind_info.id, objeto_pateable::kind_info.id,
    borde_pantalla_solido::kind_info.id, borde_pantalla_solidoBE::kind_info.id,
    borde_pantalla_solido2::kind_info.id};
const std::array<tb::KindId, 1> tocados_rata{boss4e::kind_info.id};
} // namespace

// ---- shell-game rules --------------------------------------------------------------------------

int vasos::ranura_de(double x, double ancho) {
    // In a room 900 wide the centres are 160, 360, 560 and 760, so a cup at 375 is in slot 1 while
    // one at 260, halfway through a swap, gives -1.
    for (int k = 0; k < n; ++k)
        if (std::fabs(x - centro_ranura(k, ancho)) <= tolerancia_ranura) return k;
    return -1;
}

// The result is symmetric: if p[a] is b then p[b] is a, so both cups of a pair set off toward each
// other. Draws 1 and 3 give {-1, 3, -1, 1}, which leaves cups 0 and 2 where they are.
std::array<int, vasos::n> vasos::parejas(int i1, int i2, int eleccion) {
    std::array<int, n> p{-1, -1, -1, -1};
    auto unir = [&p](int a, int b) {
        p[a] = b;
        p[b] = a;
    };
    if (i1 != i2) {
        unir(i1, i2);
    } else if (eleccion == 0) {
        unir(0, 3);
        unir(1, 2);
    } else if (eleccion == 1) {
        unir(0, 1);
        unir(2, 3);
    } else {
        unir(0, 2);
        unir(1, 3);
    }
    return p;
}

// The test is strict, so a cup exactly one step away still takes that step and reports its arrival
// a frame later. From 100 to 112 by 6, the calls give 106, then 112, then true.
bool vasos::avanzar(double& x, double destino, double paso) {
    if (std::fabs(destino - x) < paso) {
        x = destino;
        return true;
    }
    x += destino > x ? paso : -paso;
    return false;
}

// ---- shared boss routines ----------------------------------------------------------------------

void despedazar_p1(tb::World& w) {
    player1* p = w.first<player1>();
    if (p && p->despedazarse == 0 && !fin_existe(w)) p->despedazarse = 1;
}

int vidas_jefe(const tb::World& w) {
    const CTRL_nivel* c = ctrl_nivel(w);
    return c ? c->vidas2 : 2;
}

// ---- boss ------------------------------------------------------------------------------------

void boss4::on_alarm(int i) {
    tb::World& w = world();
    switch (i) {
    case timer_ciclo:
        // Both ways into a new cycle can leave a cheese or a rat behind, so they are cleared
        // before the shots start. The ring shows at the boss because its position is passed in.
        w.each<boss4e>([this](boss4e& q) { q.quitar(x, y); });
        w.destroy_all<boss4f>();
        ntridentes = 12;
        itridentes = 0;
        alarm[timer_disparo] = 60;
        break;
    case timer_disparo:
        if (itridentes < ntridentes) {
            const int a = w.rng().irandom(359);
            // The start point lies on an ellipse with half-axes 700 and 400. The sine is
            // subtracted because y grows downward: an angle of 90 starts the shot 400 px above the
            // centre.
            w.create<boss4b>(w.room_width / 2.0 + 700 * tb::dcos(a),
                             w.room_height / 2.0 - 400 * tb::dsin(a));
            itridentes += 1;
            // The gap shrinks by one frame per shot, from 59 after the first to 48 after the
            // twelfth; the floor of 2 would matter only with more than 58 shots.
            alarm[timer_disparo] = std::max(2, 60 - itridentes);
        } else {
            alarm[timer_juego] = 60;
        }
        break;
    case timer_juego:
        w.create<boss4c>(0, 0);
        break;
    case timer_comido:
        w.destroy_all<boss4f>();
        alarm[timer_ciclo] = 60;
        break;
    default:
        boss_base::on_alarm(i);
        break;
    }
}

void boss4::on_collision(tb::Instance& other) {
    if (!other.is_a(boss4f::kind_info.id)) return;
    golpe(&other);
    alarm[timer_ciclo] = 180;
    // The rat may have got the cheese before it ran into the boss. Left running, that timer would
    // fire during the 180 frames and shorten the wait to 60.
    alarm[timer_comido] = -1;
}

std::span<const tb::KindId> boss4::collides_with() const {
    return tocados_jefe;
}

// ---- shot ------------------------------------------------------------------------------------

void boss4b::on_create() {
    tb::World& w = world();
    // Leaves before the shape and motion are set, so a shot created after the end of the match
    // never flies.
    if (fin_existe(w)) {
        instance_destroy();
        return;
    }
    set_shape(tb::Shape::circle(0, 0, 9));
    depth = 90;
    // The heading comes from where the target stands at this moment; a target that moves
    // afterwards is not followed by this code.
    const tb::Instance* t = objetivo_boss(w);
    const double tx = t ? t->x : w.room_width / 2.0, ty = t ? t->y : w.room_height / 2.0;
    const double dir = tb::point_direction(x, y, tx, ty);
    motion_set(dir, 6);
    image_angle = dir;
}

void boss4b::on_draw(tb::Canvas& c) {
    // A fork flying tines first.
    c.draw_sprite_ext(game().sprite("spr_boss4_disparo"), 0, x, y, 1, 1, image_angle, tb::c_white,
                      1);
}

// ---- holder ----------------------------------------------------------------------------------

void boss4c::on_create() {
    tb::World& w = world();
    x = w.room_width / 2.0;
    y = w.room_height - 130.0;
    depth = 95;
    queso.fill(0);
    // irandom includes its upper bound, so this picks one of the indices 0 to 3; the three entries
    // left at 0 are the bombs.
    queso[static_cast<std::size_t>(w.rng().irandom(vasos::n - 1))] = 1;
    nmezcla = vasos::mezclas;
    imezcla = 0;
    alt = 60;
    // Read once, so the pace stays the same for all the shuffles of this game.
    vel = vasos::velocidad(vidas_jefe(w));
    fin = 0;
    // on_step is about to pin player 1 to the tray, where it could not dodge shots still in
    // flight.
    w.destroy_all<boss4b>();
    alarm[timer_vaso0] = 120;
}

void boss4c::on_step() {
    // Visibility doubles as the phase flag: while the tray shows, player 1 and its returning form
    // are put back on it every step, which undoes any movement.
    if (!visible) return;
    tb::World& w = world();
    if (auto* p = w.first<player1>()) {
        p->x = x;
        p->y = y;
    }
    if (auto* g = w.first<player1_regreso>()) {
        g->x = x;
        g->y = y;
    }
}

void boss4c::on_alarm(int i) {
    tb::World& w = world();
    // Alarms 5 to 8 each place one cup, so alarm 6 is cup 1, and each arms the next. Counted from
    // creation, the cups come at frames 120, 180, 240 and 300, the covers lift at 360 and sink at
    // 540, and the first shuffle is at 600.
    if (i >= timer_vaso0 && i < timer_vaso0 + vasos::n) {
        const int k = i - timer_vaso0;
        const auto ku = static_cast<std::size_t>(k);
        const double cx = vasos::centro_ranura(k, w.room_width);
        if (auto* v = w.spawn<boss4d>(cx, vasos::y_ranura)) {
            v->queso = queso[ku];
            v->numero = k;
            // A handle is kept and not a pointer, so that a cup that has gone resolves to null
            // when the shuffle looks it up.
            ban[ku] = v->id();
        }
        game().particles.effect(tb::EffectKind::Smoke, cx, vasos::y_ranura, tb::EffectSize::Large,
                                gris);
        alarm[k + 1 < vasos::n ? i + 1 : timer_levantar] = 60;
        return;
    }
    switch (i) {
    case timer_levantar:
        w.each<boss4d>([](boss4d& v) { v.levantar_tapa = 1; });
        alarm[timer_bajar] = 180;
        break;
    case timer_bajar:
        w.each<boss4d>([](boss4d& v) { v.levantar_tapa = -1; });
        alarm[timer_mezcla] = 60;
        break;
    case timer_mezcla: {
        std::array<boss4d*, vasos::n> v{};
        for (std::size_t k = 0; k < vasos::n; ++k) {
            v[k] = w.get<boss4d>(ban[k]);
            if (!v[k]) continue;
            // Every start position is stored before any cup moves. Partners travel at the same
            // time, so each must head for where the other began and not for its changing x.
            v[k]->xstart2 = v[k]->x;
            // Between two slots the old number stays, as -1 would spoil the distance used for the
            // swap speed.
            if (const int r = vasos::ranura_de(v[k]->x, w.room_width); r >= 0) v[k]->numero = r;
        }
        const int i1 = w.rng().irandom(vasos::n - 1), i2 = w.rng().irandom(vasos::n - 1);
        const int eleccion = i1 == i2 ? w.rng().irandom(2) : 0;
        const auto p = vasos::parejas(i1, i2, eleccion);
        // A swap needs both cups alive; a cup whose partner has gone stays in place.
        for (std::size_t k = 0; k < vasos::n; ++k)
            if (v[k] && p[k] >= 0 && v[static_cast<std::size_t>(p[k])])
                v[k]->cambio = ban[static_cast<std::size_t>(p[k])];
        imezcla += 1;
        if (imezcla < nmezcla)
            alarm[timer_mezcla] = vasos::intervalo(vel);
        else
            alarm[timer_abrir] = 60;
        break;
    }
    case timer_abrir:
        game().particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Large, gris);
        // This releases player 1 and lets touches break cups. The holder itself stays, since the
        // cups still need fin and timer_rata.
        visible = false;
        break;
    case timer_rata:
        w.create<boss4f>(0, 0);
        instance_destroy();
        break;
    default:
        break;
    }
}

void boss4c::on_draw(tb::Canvas& c) {
    // A serving tray under the held player.
    c.draw_sprite(game().sprite("spr_boss4_bandeja"), 0, x, y);
}

void boss4c::hash_state(tb::StateHasher& h) const {
    for (int q : queso)
        h.field("queso", q);
    h.field("imezcla", imezcla);
    h.field("vel", vel);
    h.field("fin", fin);
}

// ---- cup -------------------------------------------------------------------------------------

void boss4d::on_create() {
    set_shape(tb::Shape::box(-30, -36, 30, 30));
    depth = 90;
}

void boss4d::on_step() {
    if (levantar_tapa == 1) {
        // Rising takes 16 frames: fifteen steps of 4 reach -60, and the last sets exactly -64.
        // Sinking mirrors this and ends on exactly 0.
        if (altura > -60) {
            altura -= 4;
        } else {
            altura = -64;
            levantar_tapa = 0;
        }
    } else if (levantar_tapa == -1) {
        if (altura < -4) {
            altura += 4;
        } else {
            altura = 0;
            levantar_tapa = 0;
        }
    }
    tb::World& w = world();
    boss4d* otro = w.get<boss4d>(cambio);
    // Covers both a cup that is not swapping and one whose partner has been destroyed; the latter
    // stops where it is.
    if (!otro) {
        cambio = {};
        return;
    }
    const boss4c* m = mesa(w);
    const double s = std::abs(numero - otro->numero);
    // Speed grows with the number of slots between the partners, so near and far swaps last
    // equally long. In a room 900 wide, neighbours are 200 px apart: 34 frames at speed 6 and 17
    // at speed 12, within the 60 and 30 frames between shuffles.
    const double paso = (m ? m->vel : 6) * std::max(1.0, s);
    if (vasos::avanzar(x, otro->xstart2, paso)) cambio = {};
}

void boss4d::on_collision(tb::Instance& other) {
    const auto* p = dynamic_cast<const player_model*>(&other);
    const boss4c* m = mesa(world());
    // Touches count only once the tray is hidden. The despedazarse test keeps a player already
    // breaking from opening further cups.
    if (!p || p->despedazarse != 0 || !m || m->visible) return;
    instance_destroy();
}

// The outcome of a pick is decided here, on destruction, from queso and the holder's fin. Without
// a holder, or once the cheese is found, a cup just goes up in smoke.
void boss4d::on_destroy() {
    tb::World& w = world();
    Game& g = game();
    boss4c* m = mesa(w);
    if (!m || m->fin != 0) {
        g.particles.effect(tb::EffectKind::Smoke, x, y, tb::EffectSize::Large, gris);
        return;
    }
    if (queso == 1) {
        w.create<boss4e>(x, y);
        g.particles.effect(tb::EffectKind::Smoke, x, y, tb::EffectSize::Large, gris);
        // Must be set before the other cups are destroyed, or their on_destroy would take the bomb
        // branch and break player 1.
        m->fin = 1;
        m->alarm[boss4c::timer_rata] = 120;
        w.each<boss4d>([this](boss4d& v) {
            if (&v != this) v.instance_destroy();
        });
    } else {
        // fin stays 0 after a bomb, so the remaining cups can still be picked.
        despedazar_p1(w);
        g.particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Large, gris_oscuro);
    }
}

void boss4d::on_draw(tb::Canvas& c) {
    Game& g = game();
    // The base: a plate.
    c.draw_sprite(g.sprite("spr_boss4_vaso"), 0, x, y);
    // What it hides, growing with the raised cover.
    const double e = altura / -64;
    // e is the raised fraction of the cover: 0.5 at -32 and 1 at -64. With the cover down nothing
    // is drawn, so the contents cannot be seen during the shuffle.
    if (e > 0) {
        if (queso == 1)
            c.draw_sprite_ext(g.sprite("spr_queso_deco"), 0, x, y - 16, e, e, 0, tb::c_white, 1);
        else
            c.draw_sprite_ext(g.sprite("spr_objeto_bomba"), 0, x, y - 16, e, e, -45, tb::c_white,
                              1);
    }
    // The cover: a silver dome, raised by the cover height.
    c.draw_sprite(g.sprite("spr_boss4_tapa"), 0, x, y + altura);
}

std::span<const tb::KindId> boss4d::collides_with() const {
    return tocados_vaso;
}

void boss4d::hash_state(tb::StateHasher& h) const {
    h.field("numero", numero);
    h.field("queso", queso);
    h.field("xstart2", xstart2);
    h.field("altura", altura);
    h.field("levantar_tapa", levantar_tapa);
}

// ---- cheese ----------------------------------------------------------------------------------

void boss4e::on_create() {
    tb::World& w = world();
    sprite_index = game().sprite("spr_queso_deco");
    image_speed = 0;
    set_shape(tb::Shape::circle(0, 0, 18));
    depth = 100;
    rotsign = w.rng().choose({-1.0, 1.0});
    hspeed = velocidad_inicial(w.rng());
    vspeed = velocidad_inicial(w.rng());
    quitado_x = x;
    quitado_y = y;
}

void boss4e::on_step() {
    deriva_suelta(*this, rotsign);
}

void boss4e::on_collision(tb::Instance& other) {
    if (other.is_a(borde_pantalla_solido2::kind_info.id)) {
        vspeed = -vspeed;
    } else if (other.is_a(borde_pantalla_solido::kind_info.id)) {
        hspeed = -hspeed;
    } else if (other.is_a(borde_pantalla_solidoBE::kind_info.id)) {
        alejarse_de(*this, other);
    } else if (other.is_a(objeto_rebotador::kind_info.id)) {
        // Contacts at speed 2 or less make no sound here but still follow the rebound rule.
        if (speed() > 2) sonidos_rebotador(game(), sprite_index);
        regla_rebote(*this, other);
    }
}

std::span<const tb::KindId> boss4e::collides_with() const {
    return tocados_queso;
}

void boss4e::quitar(double qx, double qy) {
    game().particles.effect(tb::EffectKind::Ring, qx, qy, tb::EffectSize::Medium, amarillo);
    instance_destroy();
}

// ---- rat -------------------------------------------------------------------------------------

void boss4f::on_create() {
    tb::World& w = world();
    x = w.rng().irandom(w.room_width - 1);
    y = w.room_height + 100.0;
    sprite_index = game().sprite("spr_rata_deco");
    image_speed = 0.3;
    image_xscale = image_yscale = 1.5;
    set_shape(tb::Shape::circle(0, -12, 16));
    depth = 90;
}

void boss4f::on_step() {
    tb::World& w = world();
    // The heading is renewed every step while a cheese exists. Once it is gone the rat keeps its
    // last direction at 6 px a frame, so where the cheese was caught decides whether it runs into
    // the boss.
    if (const boss4e* q = w.first<boss4e>()) {
        const double dir = tb::point_direction(x, y, q->x, q->y);
        motion_set(dir, 2);
        image_angle = dir + 180;
    } else {
        motion_set(direction(), 6);
    }
}

void boss4f::on_collision(tb::Instance& other) {
    auto* q = dynamic_cast<boss4e*>(&other);
    // A cheese already removed this frame must not show a second ring or restart the boss's timer.
    if (!q || q->is_destroyed()) return;
    q->quitar(x, y);
    // Gives the rat 240 frames, about 1440 px at its faster speed, to meet the boss before the
    // round is dropped without a hit.
    if (auto* b = world().first<boss4>()) b->alarm[boss4::timer_comido] = 240;
}

std::span<const tb::KindId> boss4f::collides_with() const {
    return tocados_rata;
}

} // namespace game
