#include "game/arena/interrupciones.hpp"

#include "engine/core/maths.hpp"
#include "game/arena/standin.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"

namespace game {

namespace {
constexpr tb::Color amarillo = tb::make_color_rgb(0xf9, 0xd3, 0x42);
constexpr tb::Color rojo = tb::make_color_rgb(0xe2, 0x3d, 0x28);
constexpr tb::Color gris = tb::make_color_rgb(0x8c, 0x8c, 0x96);
const std::array<tb::KindId, 1> combatientes{player_model::kind_info.id};

void reanudar(tb::World& w) {
    if (CTRL_nivel* c = ctrl_nivel(w)) c->reanudar_partida();
}
} // namespace

// ---- base --------------------------------------------------------------------------------------

void interrupcion_base::on_create() {
    depth = -100;
    alarm[timer_fin] = duracion_interrupcion;
}

void interrupcion_base::on_alarm(int i) {
    if (i != timer_fin) return;
    terminar();
    if (reanuda()) reanudar(world());
    instance_destroy();
}

void interrupcion_base::on_draw(tb::Canvas& c) {
    dibujar_panel_interrupcion(game(), c, nombre(), alarm[timer_fin]);
}

void crear_interrupcion(tb::World& w, int k) {
    switch (k) {
    case 1:
        w.create<interrupcion1>(0, 0);
        break;
    case 2:
        w.create<interrupcion2>(0, 0);
        break;
    case 4:
        w.create<interrupcion4>(0, 0);
        break;
    case 5:
        w.create<interrupcion5>(0, 0);
        break;
    case 6:
        w.create<interrupcion6>(0, 0);
        break;
    case 7:
        w.create<interrupcion7>(0, 0);
        break;
    case 8:
        w.create<interrupcion8>(0, 0);
        break;
    case 9:
        w.create<interrupcion9>(0, 0);
        break;
    default:
        break;
    }
}

// ---- 1 and 2 -----------------------------------------------------------------------------------

void interrupcion1::on_create() {
    interrupcion_base::on_create();
    x = world().room_width / 2.0;
    y = -300;
}

void interrupcion2::on_create() {
    interrupcion_base::on_create();
    world().each<player_model>([](player_model& p) { p.ahorros = 0; });
}

void interrupcion2::terminar() {
    player_model* ganador = nullptr;
    world().each<player_model>([&](player_model& p) {
        if (!ganador || p.ahorros > ganador->ahorros) ganador = &p;
    });
    if (ganador) ganador->dar_anillo();
}

// ---- 3: prize boxes ----------------------------------------------------------------------------

void interrupcion3::on_create() {
    set_shape(tb::Shape::box(-32, -32, 32, 32));
    depth = 100;
    premio = world().rng().irandom(1) == 0 ? 1 : 2;
    alarm[0] = duracion_interrupcion;
}

void interrupcion3::on_alarm(int i) {
    if (i == 0) instance_destroy();
}

void interrupcion3::on_draw(tb::Canvas& c) {
    dibujar_standin(game(), c, x, y, 32, amarillo, "?");
}

void interrupcion3::on_collision(tb::Instance& other) {
    auto* p = dynamic_cast<player_model*>(&other);
    if (!p || bajar == 1) return;
    bajar = 1;
    if (premio == 1) {
        p->dar_anillo();
    } else {
        p->tiempo_powerup = 600;
        p->alfa_fireballs_powerup1 = 1;
        p->powerup = 2;
    }
    instance_destroy();
}

void interrupcion3::on_destroy() {
    // This box has already left the queries: none left means it was the last.
    if (!world().any<interrupcion3>()) reanudar(world());
}

std::span<const tb::KindId> interrupcion3::collides_with() const {
    return combatientes;
}

// ---- 4: laser cross ----------------------------------------------------------------------------

void interrupcion4::on_create() {
    interrupcion_base::on_create();
    const double cx = world().room_width / 2.0, cy = world().room_height / 2.0;
    for (int i = 0; i < 4; ++i) {
        const double a = 45 + 90 * i;
        world().create<interrupcion4c>(cx + tb::lengthdir_x(200, a), cy + tb::lengthdir_y(200, a));
    }
}

bool interrupcion4::reanuda() const {
    return global().modo_juego_nombre != "Aventura";
}

void interrupcion4::terminar() {
    world().destroy_all<interrupcion4c>();
}

void interrupcion4c::on_draw(tb::Canvas& c) {
    dibujar_standin(game(), c, x, y, 24, tb::make_color_rgb(0x4c, 0xb9, 0x44), "");
}

// ---- 5: quiz -----------------------------------------------------------------------------------

void interrupcion5::on_create() {
    interrupcion_base::on_create();
    tb::Random& r = world().rng();
    hazar = r.irandom_range(1, 4);
    const int a = r.irandom_range(1, 9), b = r.irandom_range(1, 9);
    pregunta = std::to_string(a) + " + " + std::to_string(b);
}

void interrupcion5::on_step() {
    time -= 1.0 / 60;
    if (time <= 5) texto = pregunta;
}

bool interrupcion5::reanuda() const {
    return global().modo_juego_nombre != "Aventura";
}

// ---- 6: tug of war -----------------------------------------------------------------------------

void interrupcion6::on_create() {
    interrupcion_base::on_create();
    tb::World& w = world();
    w.each<player_regreso>([](player_regreso& g) { g.revivir(); });
    w.create<interrupcion6b>(w.room_width / 2.0 - 300, w.room_height / 2.0);
    w.create<interrupcion6b>(w.room_width / 2.0 + 300, w.room_height / 2.0);
}

void interrupcion6::terminar() {
    world().destroy_all<interrupcion6b>();
}

void interrupcion6b::on_create() {
    set_shape(tb::Shape::box(-16, -200, 16, 200));
    depth = 100;
}

void interrupcion6b::on_draw(tb::Canvas& c) {
    c.draw_set_color(gris);
    c.draw_rectangle(x - 16, y - 200, x + 16, y + 200, false);
    c.draw_set_color(tb::c_white);
}

// ---- 7, 8, 9 -----------------------------------------------------------------------------------

void interrupcion7::on_create() {
    interrupcion_base::on_create();
    x = world().room_width / 2.0;
    y = -100;
}

void interrupcion8::on_create() {
    interrupcion_base::on_create();
    for (int i = 0; i < 3; ++i)
        world().create<interrupcion8b>(world().room_width * (i + 1) / 4.0, world().room_height);
}

void interrupcion8::terminar() {
    world().destroy_all<interrupcion8b>();
}

void interrupcion8b::on_create() {
    vspeed = -3;
    depth = -50;
}

void interrupcion8b::on_step() {
    if (y < -20) y = world().room_height + 20;
}

void interrupcion8b::on_draw(tb::Canvas& c) {
    dibujar_standin(game(), c, x, y, 10, rojo, "");
}

void interrupcion9::on_create() {
    interrupcion_base::on_create();
    x = world().room_width / 2.0;
    y = world().room_height / 2.0;
}

} // namespace game
