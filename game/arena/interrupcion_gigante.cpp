/*
 * Runs two battle interruptions: a huge stage object that falls through the room, and a coin rush
 * that rewards the richer player. The falling object fixes its look at creation and falls by its
 * own vspeed, so its step only turns it, plays the cry and times the exit. The coin rush is a
 * state machine in `can`: steps advance it when the coins run out and as each mark shrinks, alarms
 * cover the two waits, and drawing shows the same counts. Coins and prize are handed out only on
 * the host or offline.
 */
#include "game/arena/interrupcion_gigante.hpp"

#include <cmath>
#include <string>

#include "game/arena/interrupciones.hpp"
#include "game/arena/items.hpp"
#include "game/arena/standin.hpp"
#include "game/fight/player_model.hpp"
#include "game/online/registro/extras.hpp"
#include "game/shell/widget_assets.hpp"

namespace game {

namespace {
constexpr double escala_gigante = 6;
constexpr double medio_gigante = 24; // half the body of a stage look without its picture
} // namespace

// ---- interrupcion1 -----------------------------------------------------------------------------

void interrupcion1::on_create() {
    // An instance that is not admitted leaves here, before it has a look, a body or any motion.
    if (!interrupcion_admitida(*this, *this, 7)) return;
    tb::World& w = world();
    // Kept in the instance because step and draw look the row up again; a later change of the
    // global stage then cannot pair one stage's picture with another's cry.
    escenario = global().escenario_skin;
    const AspectoGigante& a = aspecto_gigante(escenario);
    sprite_index = game().sprite(a.sprite);
    image_speed = a.image_speed;
    image_xscale = image_yscale = escala_gigante;
    // The body is the picture's frame (a stage look may carry no shape of its own), a little
    // inside its edges.
    if (const tb::SpriteInfo* si = game().canvas().sprites().get(sprite_index))
        set_shape(tb::Shape::box(-si->xorigin + 2, -si->yorigin + 2, si->width - si->xorigin - 2,
                                 si->height - si->yorigin - 2));
    else
        set_shape(tb::Shape::box(-medio_gigante, -medio_gigante, medio_gigante, medio_gigante));
    sentido = w.rng().irandom(1) == 0 ? 1 : -1;
    // irandom includes its upper bound, so 3 reaches the last of the four columns.
    x = columnas_gigante[static_cast<std::size_t>(w.rng().irandom(3))];
    y = -500;
    vspeed = 4;
    depth = -60;
}

void interrupcion1::on_step() {
    const AspectoGigante& a = aspecto_gigante(escenario);
    if (a.gira) image_angle += sentido;
    // From -500 at 4 px a frame the first height past -400 is -396, after 26 moves. The flag keeps
    // the cry from restarting on later frames.
    if (grito == 0 && y > -400) {
        grito = 1;
        game().play(game().sound(a.grito));
    }
    if (y > world().room_height + 400) {
        // Here fade is a clock, not an opacity. After 90 steps it is 0.10, which is not below 0.1;
        // the 91st makes it 0.09 and ends the interruption.
        fade -= 0.01;
        if (fade < 0.1) terminar_interrupcion(*this);
    }
}

void interrupcion1::on_draw(tb::Canvas& c) {
    if (sprite_index != tb::no_sprite) {
        draw_self(c);
        return;
    }
    // A stage whose decoration has no picture yet shows a giant labelled disc.
    dibujar_standin(game(), c, x, y, medio_gigante * escala_gigante,
                    tb::make_color_rgb(0xf2, 0x8c, 0x28), aspecto_gigante(escenario).sprite);
}

void interrupcion1::on_destroy() {
    delete_from_array(*this);
}

void interrupcion1::hash_state(tb::StateHasher& h) const {
    hash_sincronizado(h);
    h.field("sentido", sentido);
    h.field("grito", grito);
    h.field("fade", fade.value());
}

std::uint16_t interrupcion1::extra_a_enviar() const {
    return empaquetar_rotacion(image_angle);
}

void interrupcion1::aplicar_extra(std::uint16_t extra) {
    image_angle = desempaquetar_rotacion(extra);
}

// ---- interrupcion2 -----------------------------------------------------------------------------

int monedas_de_la_fiebre(std::string_view modo, tb::Random& r) {
    // The LAN mode returns before the random draw; the other modes use exactly one draw.
    if (modo == "2J-Combate-Online") return 10;
    constexpr std::array<int, 4> cuentas{13, 15, 18, 20};
    return cuentas[static_cast<std::size_t>(r.irandom(3))];
}

void interrupcion2::on_create() {
    tb::World& w = world();
    // Done ahead of the host check, so a client also starts the rush from zero.
    w.each<player_model>([](player_model& p) { p.ahorros = 0; });
    depth = -100;
    if (!en_host_u_offline(global())) return;
    const int n = monedas_de_la_fiebre(global().modo_juego_nombre, w.rng());
    for (int i = 0; i < n; ++i) {
        // Keeps coins 60 px away from the walls: in a room 800 px wide cx runs from 60 to 740.
        const double cx = 60 + w.rng().random(w.room_width - 120);
        const double cy = 60 + w.rng().random(w.room_height - 120);
        w.create<coin>(cx, cy);
    }
}

// A fighter that no longer exists counts as 0, so the comparisons below still work with one side
// gone.
void interrupcion2::leer_cuentas() {
    const player1* a = world().first<player1>();
    const player2* b = world().first<player2>();
    p1savings = a ? a->ahorros : 0;
    p2savings = b ? b->ahorros : 0;
}

void interrupcion2::sonido_resultado(bool pierde) {
    game().play(game().sound(pierde ? "sfx_wrong_answer" : "sfx_right_answer"));
}

void interrupcion2::on_step() {
    if (can == 0) {
        if (!world().any<coin>()) {
            can = 1;
            alarm[timer_cuenta] = 180;
        }
        return;
    }
    // Reread on each step after the coins are gone, so the numbers drawn follow any later change
    // in ahorros.
    leer_cuentas();
    if (can == 2) {
        escala1 -= 0.1;
        alfa1 += 0.05;
        // The scale goes from 4 down by 0.1; 1.2 does not pass the test, so the 29th step, at 1.1,
        // settles the mark. By then alfa1 has added up to 1.45, and it is set back to 0.8.
        if (escala1 < 1.2) {
            escala1 = 1;
            alfa1 = 0.8;
            can = 3;
            // The first mark has just landed, so this is the second player's result, played as
            // that player's mark starts to shrink. The first player's sound came from the
            // timer_cuenta alarm.
            sonido_resultado(p2savings < p1savings);
        }
    } else if (can == 3) {
        escala2 -= 0.1;
        alfa2 += 0.05;
        if (escala2 < 1.2) {
            escala2 = 1;
            alfa2 = 0.8;
            can = 4;
            alarm[timer_premio] = 120;
        }
    }
}

void interrupcion2::on_alarm(int i) {
    if (i == timer_cuenta) {
        leer_cuentas();
        can = 2;
        sonido_resultado(p1savings < p2savings);
    } else if (i == timer_premio) {
        leer_cuentas();
        if (en_host_u_offline(global())) {
            player_model* ganador = nullptr;
            // Both tests are strict: with 12 coins each ganador stays null and nobody gets the
            // ring.
            if (p1savings > p2savings) ganador = world().first<player1>();
            if (p2savings > p1savings) ganador = world().first<player2>();
            // Whatever it held before: the ring for 600 frames, with a ring body only if none
            // follows it already (a second body would make two rings).
            if (ganador) {
                bool con_cuerpo = false;
                world().each<bloque_colision_powerup1>([&](bloque_colision_powerup1& b) {
                    con_cuerpo = con_cuerpo || b.seguir == ganador->id();
                });
                ganador->powerup = con_cuerpo ? 1 : 0;
                ganador->dar_anillo();
            }
        }
        // Outside the host check, so a client closes its own interruption too.
        terminar_interrupcion(*this);
    }
}

void interrupcion2::on_draw(tb::Canvas& c) {
    if (can == 0) return;
    Game& g = game();
    const double w = world().room_width;
    c.draw_set_font(g.font("fnt_ready_go"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    const tb::Color negro = tb::c_black;
    // The second player's count is on the left and the first player's on the right.
    c.draw_text_color(w / 4, 100, std::to_string(p2savings), negro, 0.7);
    c.draw_text_color(w / 2, 100, "-", negro, 0.7);
    c.draw_text_color(3 * w / 4, 100, std::to_string(p1savings), negro, 0.7);
    // The canvas keeps its alignment between calls, so it is put back for whatever draws next.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    const tb::SpriteId marca = g.sprite("spr_circulo_cruz");
    // Picture 1 goes to the side with fewer coins and picture 0 otherwise, so a tie shows picture
    // 0 on both. The mark is placed at the fighter's current position and follows it.
    if (can >= 2)
        if (const player1* a = world().first<player1>())
            c.draw_sprite_ext(marca, p1savings < p2savings ? 1 : 0, a->x, a->y, escala1, escala1, 0,
                              tb::c_white, alfa1);
    if (can >= 3)
        if (const player2* b = world().first<player2>())
            c.draw_sprite_ext(marca, p2savings < p1savings ? 1 : 0, b->x, b->y, escala2, escala2, 0,
                              tb::c_white, alfa2);
}

void interrupcion2::hash_state(tb::StateHasher& h) const {
    h.field("can", can);
    h.field("p1savings", p1savings);
    h.field("p2savings", p2savings);
}

} // namespace game
