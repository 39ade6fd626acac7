/*
 * Runs two web ranking screens in sequence: on_create posts a request and puts up a spinner,
 * on_async waits for a complete reply, and on_draw shows nothing until mostrando is set. The first
 * screen leaves its reply in the global siguiente_record_memory, and the second reads that text
 * back when its own reply holds fewer than three digits, so they must run in that order.
 * leer_ranking_propio makes that choice and dibujar_ranking draws for both. Clicks are polled in
 * on_step whatever the request's state, so the second screen can open while the global text is
 * still empty.
 */
#include "game/online/rankings.hpp"

#include "game/online/pantallas_web.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

// marco_fila carries its own 46.0 and 96.0, so changing this spacing, or the 96 used as the text's
// top, without changing those moves the frame off its row.
constexpr double separacion_filas = 46;

int cifras(std::string_view s) {
    int n = 0;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') ++n;
    return n;
}

// Any release of the left button or of the first finger, anywhere.
bool clic(const tb::Input& in) {
    return in.mouse_check_button_released(tb::MouseButton::Left);
}

} // namespace

LecturaRanking leer_ranking_propio(std::string_view reply) {
    const int n = cifras(reply);
    // Tested before the short-reply case, because a bare "NOT LOGGED IN" has no digits and would
    // otherwise come out as row 0.
    if (respuesta_contiene(reply, "NOT LOGGED IN") && n < 20)
        return {LecturaRanking::Tipo::no_conectado, 0};
    if (n < 3) {
        // The row's digits, read together; with none there is no row to frame.
        int fila = 0;
        // Digits join across whatever separates them: "1 2" gives 1, then 1 * 10 + 2 = 12. At most
        // two digits reach this loop, so the result stays within 0 to 99.
        for (char ch : reply)
            if (ch >= '0' && ch <= '9') fila = fila * 10 + (ch - '0');
        return {LecturaRanking::Tipo::fila, fila};
    }
    return {LecturaRanking::Tipo::tabla, 10};
}

void dibujar_ranking(Game& g, tb::Canvas& c, std::string_view texto, int fila) {
    const double cx = web::centro_vista(g.world).x;
    c.draw_set_font(g.font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    draw_text_border(c, cx, 10, "RANKING", 3);

    c.draw_set_font(g.font("fnt_buttonsSXL"));
    c.draw_set_halign(tb::HAlign::Left);
    const double ancho = c.string_width(texto);
    // Alignment is left, so the block is centred by hand: with cx 400 and ancho 300 it starts at
    // 250. The width depends on the font, which must be set before measuring.
    const double izquierda = cx - ancho / 2;
    // Outlined like every label, with the rows at their fixed spacing.
    c.draw_set_color(tb::c_black);
    // Eight black copies around the centre; the white text must be drawn after them or they would
    // cover it.
    for (int dx = -2; dx <= 2; dx += 2)
        for (int dy = -2; dy <= 2; dy += 2)
            if (dx != 0 || dy != 0)
                c.draw_text_ext(izquierda + dx, 96 + dy, texto, separacion_filas, -1);
    c.draw_set_color(tb::c_white);
    c.draw_text_ext(izquierda, 96, texto, separacion_filas, -1);
    if (fila >= 1) {
        // One pixel in the outline's ink, so it reads on the light background.
        c.draw_set_color(tb::make_color_rgb(0x1b, 0x1b, 0x24));
        // Row 3 gives y1 = 96 + 2 * 46 = 188 and y2 = 96 + 3 * 46 + 2 = 236.
        const MarcoFila m = marco_fila(fila, izquierda, ancho);
        c.draw_rectangle(m.x1, m.y1, m.x2, m.y2, true);
        c.draw_set_color(tb::c_white);
    }
    c.draw_set_valign(tb::VAlign::Top);
}

// ---- global ranking ------------------------------------------------------------------------

void ranking1::on_create() {
    Game& g = game();
    if (g.services.adverts) g.services.adverts->remove_banner();
    // Cleared so that leaving before the reply cannot hand the second screen a text from an
    // earlier visit.
    global().siguiente_record_memory = "";
    resoluciones(g);
    web::fondo_menu(g);
    post.enviar(g, endpoint::ranking1);
    const web::Punto c = web::centro_vista(world());
    spinner = web::crear_spinner(g, c.x, c.y);
}

void ranking1::on_step() {
    if (clic(input())) {
        web::guardar_fondo_menu(game());
        world().room_goto(room::ranking2);
    }
}

void ranking1::on_async(const tb::AsyncEvent& e) {
    // An empty text changes nothing: the spinner goes on turning.
    if (e.status == tb::io::http_status::complete && e.result.empty()) return;
    if (post.leer(e) != Respuesta::completa) return;
    web::quitar_spinner(game(), spinner);
    global().siguiente_record_memory = e.result;
    mostrando = 1;
}

void ranking1::on_draw(tb::Canvas& c) {
    if (mostrando != 0) dibujar_ranking(game(), c, global().siguiente_record_memory, 0);
}

// ---- own ranking ---------------------------------------------------------------------------

void ranking2::on_create() {
    Game& g = game();
    resoluciones(g);
    web::fondo_menu(g);
    post.enviar(g, endpoint::ranking2,
                {{"user", global().cuenta_nombre}, {"pass", global().cuenta_password}});
    const web::Punto c = web::centro_vista(world());
    spinner = web::crear_spinner(g, c.x, c.y);
    fila = 10;
}

void ranking2::al_menu() {
    global().transicion_fade_out = 1;
    web::guardar_fondo_menu(game());
    world().room_goto(room::menu);
}

void ranking2::on_step() {
    if (clic(input())) al_menu();
}

void ranking2::on_async(const tb::AsyncEvent& e) {
    if (e.status == tb::io::http_status::complete && e.result.empty()) return;
    if (post.leer(e) != Respuesta::completa) return;
    web::quitar_spinner(game(), spinner);
    const LecturaRanking l = leer_ranking_propio(e.result);
    switch (l.tipo) {
    // Returns with mostrando still 0, so nothing is drawn on the way out.
    case LecturaRanking::Tipo::no_conectado:
        al_menu();
        return;
    case LecturaRanking::Tipo::fila:
        // The reply holds at most a position here, so the text to show is the one the first screen
        // stored.
        texto = global().siguiente_record_memory;
        break;
    case LecturaRanking::Tipo::tabla:
        texto = e.result;
        break;
    }
    fila = l.fila;
    mostrando = 1;
}

void ranking2::on_draw(tb::Canvas& c) {
    if (mostrando != 0) dibujar_ranking(game(), c, texto, fila);
}

} // namespace game
