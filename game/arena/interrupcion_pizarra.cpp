/*
 * Runs the blackboard quiz from its random question to its verdict. Creation draws the operator,
 * operands, answers and right corner; the drawing step then carries both the picture and the
 * countdown, so the clock advances only when the board is drawn. The verdict marks combatants
 * outside the right circle as breaking, on the host or offline only. Alarms play the answer sound,
 * start the shrinking and end the object. Creation and the host's packets both go through
 * poner_pregunta, which keeps the right answer unique among the circles.
 */
#include "game/arena/interrupcion_pizarra.hpp"

#include <cmath>

#include "engine/core/maths.hpp"
#include "game/arena/efectos.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/fight/player_model.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {
// clang-format off
constexpr std::array<tb::Color, 4> colores_circulo{
    tb::make_color_rgb(193, 22, 22),   // 1 red
    tb::make_color_rgb(22, 193, 58),   // 2 green
    tb::make_color_rgb(22, 151, 193),  // 3 blue
    tb::make_color_rgb(193, 171, 22),  // 4 yellow
};
// clang-format on
} // namespace

// ---- question helpers --------------------------------------------------------------------------

int resultado_pregunta(const Pregunta& p) {
    // Code 0 and any unknown code count as a sum here; pregunta_valida is what refuses unknown
    // codes.
    switch (p.codigo_op_send) {
    case 1:
        return p.num1 - p.num2;
    case 2:
        return p.num1 * p.num2;
    default:
        return p.num1 + p.num2;
    }
}

std::string_view signo_operacion(int codigo_op_send) {
    return codigo_op_send == 1 ? "-" : (codigo_op_send == 2 ? "x" : "+");
}

// These ranges match the draws in on_create. Change both together, or a client will ignore
// questions that the host can draw.
bool pregunta_valida(const Pregunta& p) {
    const auto en = [](int v, int a, int b) { return v >= a && v <= b; };
    if (!en(p.hazar, 1, 4)) return false;
    switch (p.codigo_op_send) {
    case 0:
        return en(p.num1, 0, 11) && en(p.num2, 0, 11);
    case 1:
        return en(p.num1, 10, 19) && en(p.num2, 0, 9);
    case 2:
        return en(p.num1, 0, 10) && en(p.num2, 0, 10);
    default:
        return false;
    }
}

bool pregunta_oculta(const Pregunta& p, std::string_view modo) {
    // A valid difference is never held back, as its first operand is at least 10: 3 + 4 is hidden,
    // 12 - 3 is not.
    return p.num1 < 5 && p.num2 < 5 && modo != "2J-Combate-Online";
}

std::string texto_pregunta(const Pregunta& p) {
    return std::to_string(p.num1) + " " + std::string(signo_operacion(p.codigo_op_send)) + " " +
           std::to_string(p.num2) + "\n= ???";
}

// With circle 2 right at 8 and answers 8, 8, 3, 8, pair (1,2) turns the first into 9 and pair
// (2,4) the last, giving 9, 8, 3, 9. Wrong answers may equal each other, but none ends equal to
// the right one, since a replacement is one above it.
void reparar_choques(std::array<int, 4>& sol, int hazar, int sol_real) {
    constexpr std::array<std::array<int, 2>, 6> pares{
        {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}};
    for (const auto& [a, b] : pares) {
        int& sa = sol[static_cast<std::size_t>(a - 1)];
        int& sb = sol[static_cast<std::size_t>(b - 1)];
        if (sa != sb) continue;
        if (a == hazar)
            sb = sol_real + 1;
        else if (b == hazar)
            sa = sol_real + 1;
    }
}

std::array<double, 2> centro_circulo(int n, double w, double h) {
    // Circles 1 and 3 are on the left, 1 and 2 at the top. In a room of 800 x 600, circle 4 is
    // centred at (680, 480).
    return {n == 1 || n == 3 ? 120 : w - 120, n <= 2 ? 120 : h - 120};
}

// ---- interrupcion5 -----------------------------------------------------------------------------

void interrupcion5::poner_pregunta(const Pregunta& p) {
    hazar = p.hazar;
    codigo_op_send = p.codigo_op_send;
    num1 = p.num1;
    num2 = p.num2;
    op = signo_operacion(codigo_op_send);
    sol_real = resultado_pregunta(p);
    // hazar must be 1 to 4 here, as it indexes the array. The other three circles keep what they
    // held, apart from the repair of clashes.
    sol[static_cast<std::size_t>(hazar - 1)] = sol_real;
    reparar_choques(sol, hazar, sol_real);
}

void interrupcion5::on_create() {
    if (!interrupcion_admitida(*this, *this, 12, global().modo_juego_nombre != "Aventura")) return;
    tb::World& w = world();
    Game& g = game();
    tb::Random& r = w.rng();
    x = w.room_width / 2.0;
    y = 100;
    depth = -90;
    sprite_index = g.sprite("spr_pizarra_matematicas");
    Pregunta p;
    // The draws come from the world's generator, so their order is part of the result: the same
    // seed gives another quiz if they are rearranged.
    p.codigo_op_send = r.irandom(2);
    if (p.codigo_op_send == 0) {
        p.num1 = r.irandom(11);
        p.num2 = r.irandom(11);
    } else if (p.codigo_op_send == 1) {
        p.num1 = r.irandom_range(10, 19);
        p.num2 = r.irandom(9);
    } else {
        p.num1 = r.irandom(10);
        p.num2 = r.irandom(10);
    }
    // All four circles are filled before poner_pregunta runs; the other way round, these numbers
    // would overwrite the right answer and undo the repair.
    for (int& s : sol)
        s = r.irandom(19);
    p.hazar = r.irandom_range(1, 4);
    poner_pregunta(p);
    texto = texto_pregunta(p);
    frames_restantes = frames_pizarra;
    time = 10;
    // The real text waits in texto2 until on_draw puts it back with 300 frames left, halfway
    // through the countdown.
    if (pregunta_oculta(p, global().modo_juego_nombre)) {
        texto2 = texto;
        texto = texto_oculto;
        trolleo = 1;
    }
    g.play(g.sound("sfx_pizarra"));
    g.play(g.sound("sfx_tiktok"), true);
    alarm[timer_salida] = 720;
}

void interrupcion5::on_draw(tb::Canvas& c) {
    Game& g = game();
    const double w = world().room_width, h = world().room_height;
    // 1. The board.
    if (sprite_index != tb::no_sprite) {
        c.draw_sprite_ext(sprite_index, 0, x, y, escala, escala, 0, tb::c_white, alfa);
    } else {
        c.draw_set_alpha(alfa);
        c.draw_set_color(tb::make_color_rgb(0x2f, 0x4f, 0x3a));
        c.draw_roundrect(x - 150 * escala, y - 70 * escala, x + 150 * escala, y + 70 * escala,
                         false);
        c.draw_set_alpha(1);
    }
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    // 2. Its text.
    if (radio_f > 90) {
        // The radius moves in tens, so this test passes only at the full 100: text appears after
        // the growth and goes with the first shrinking step.
        c.draw_set_font(g.font("fnt_buttonsXL"));
        c.draw_text_color(w / 2, 100, texto, tb::c_white, 0.7);
    }
    // 3. The circles.
    c.draw_set_font(g.font("fnt_ready_go"));
    for (int n = 1; n <= 4; ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        if (vis[k] == 0) continue;
        const auto [cx, cy] = centro_circulo(n, w, h);
        c.draw_set_color(colores_circulo[k]);
        c.draw_set_alpha(0.3);
        c.draw_circle(cx, cy, radio_f, false);
        c.draw_set_alpha(1);
        for (int r = radio_f; r <= radio_f + 5; ++r)
            c.draw_circle(cx, cy, r, true);
        if (radio_f > 90) c.draw_text_color(cx, cy, std::to_string(sol[k]), colores_circulo[k], 1);
    }
    // 4. The clock.
    c.draw_set_color(tb::c_white);
    // Rounding up keeps a second on show until it is used up: 541 frames left show 10, 540 show 9.
    // The clamp holds 0 while the count runs on below zero.
    draw_text_border(c, w / 2, h - 120,
                     std::to_string(std::max(0, static_cast<int>(std::ceil(time)))), 4);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    // 5-7. The clock's logic and the verdict.
    --frames_restantes;
    time = frames_restantes / 60.0;
    if (frames_restantes <= 300 && trolleo == 1) {
        texto = texto2;
        trolleo = 0;
    }
    // The count keeps falling after the verdict, so kill is what lets it through just once.
    if (frames_restantes <= 0 && kill == 0) veredicto();
    // 8. Growing in or shrinking out.
    if (entrada_f == 0) {
        radio_f = std::min(100, radio_f + 10);
        alfa = std::min(1.0, (alfa + 0.1).value());
        escala = std::min(1.0, (escala + 0.1).value());
    } else {
        // From 100 the radius needs ten steps to reach 0, the same 10 frames that timer_fin waits;
        // keep the two in step.
        radio_f = std::max(0, radio_f - 10);
        alfa = std::max(0.0, (alfa - 0.1).value());
        escala = std::max(0.0, (escala - 0.1).value());
    }
}

void interrupcion5::veredicto() {
    Game& g = game();
    tb::World& w = world();
    w.create<flash>(0, 0);
    for (int n = 1; n <= 4; ++n)
        vis[static_cast<std::size_t>(n - 1)] = n == hazar ? 1 : 0;
    const auto [cx, cy] = centro_circulo(hazar, w.room_width, w.room_height);
    // The LAN client shows the verdict; the host's breaks arrive with its packets.
    if (en_host_u_offline(global()))
        w.each<player_model>([&](player_model& p) {
            // Exactly 100 px still survives. A combatant that is already breaking keeps its value
            // instead of being set back to 1.
            if (tb::point_distance(p.x, p.y, cx, cy) > radio_salvado && p.despedazarse == 0)
                p.despedazarse = 1;
        });
    kill = 1;
    g.audio().stop(g.sound("sfx_tiktok"));
    g.play(g.sound("sfx_blackboard_hit"));
    alarm[timer_acierto] = 10;
}

void interrupcion5::on_alarm(int i) {
    if (i == timer_acierto) {
        game().play(game().sound("sfx_right_answer"));
    } else if (i == timer_salida) {
        entrada_f = 2;
        alarm[timer_fin] = 10;
    } else if (i == timer_fin) {
        if (global().modo_juego_nombre != "Aventura")
            terminar_interrupcion(*this);
        else
            instance_destroy();
    }
}

void interrupcion5::on_destroy() {
    delete_from_array(*this);
    // The verdict has stopped the looping tick already; this also silences it when the object goes
    // before its verdict.
    game().audio().stop(game().sound("sfx_tiktok"));
}

void interrupcion5::hash_state(tb::StateHasher& h) const {
    hash_sincronizado(h);
    h.field("hazar", hazar);
    h.field("codigo_op_send", codigo_op_send);
    h.field("num1", num1);
    h.field("num2", num2);
    h.field("frames_restantes", frames_restantes);
    h.field("kill", kill);
}

std::uint16_t interrupcion5::extra_a_enviar() const {
    return empaquetar_pregunta({hazar, codigo_op_send, num1, num2});
}

void interrupcion5::aplicar_extra(std::uint16_t extra) {
    const std::optional<Pregunta> p = desempaquetar_pregunta(extra);
    // The range check must come before poner_pregunta, which uses the corner as an index without
    // testing it.
    if (!p || !pregunta_valida(*p)) return;
    poner_pregunta(*p);
    texto = texto_pregunta(*p); // never held back in a LAN battle
    texto2.clear();
    // A flag left at 1 would make on_draw replace the question with the emptied texto2.
    trolleo = 0;
}

} // namespace game
