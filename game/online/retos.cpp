/*
 * Turns text replies from the web service into challenge screens and a menu badge. The usual path
 * is a request posted at creation or on a press, an answer parsed into members by on_async, and
 * on_draw, which paints those members and also acts on presses. Global carries the chosen
 * challenge between rooms: the list fills its fields just before room_goto and the result screen
 * reads them on creation. Dialogs wait in crear_objeto until the page and header are drawn. Every
 * room change here calls web::guardar_fondo_menu first, and clicado lets one press through.
 */
#include "game/online/retos.hpp"

#include <charconv>

#include "game/frontend/menu_principal.hpp"
#include "game/online/pantallas_web.hpp"
#include "game/online/web_wire.hpp"
#include "game/shell/adverts.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_entry.hpp"
#include "game/shell/tiempo.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr int pregunta_empezar_reto = 216;
constexpr const char* sala_lista = "rm_lista_retos";
constexpr const char* sala_buscar = "rm_reto_buscar_oponente";
constexpr const char* sala_resultado = "rm_reto_resultado";
constexpr double alto_fila = 70, titulo_panel = 30;
// The literal is split in two because a hex escape takes every hex digit that follows it: joined,
// "\xA1" would also swallow the "Fa" of "Faltan".
constexpr std::string_view faltan_datos = "\xC2\xA1"
                                          "Faltan datos, error!";

// The pieces are views into s, so the text behind s must outlive them. Empty pieces are kept:
// "a;b;" gives "a", "b" and "", and an empty s gives one empty piece.
std::vector<std::string_view> partir(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        // The last piece has no separator after it, so it runs to the end of s. Subtracting from
        // from npos there would give a meaningless length.
        out.push_back(s.substr(from, at == std::string_view::npos ? s.npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

bool numero(std::string_view s) {
    // Eighteen digits is the longest run that surely fits a long long, whose maximum has nineteen.
    // An empty field is refused here because the loop below would accept it.
    if (s.empty() || s.size() > 18) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// The whole text must be consumed: "5400" gives 5400, while "5400x", an empty field or an overflow
// gives 0. A caller cannot tell that 0 from a real zero, so the text has to be checked with numero
// beforehand, as leer_lista_retos does.
double como_numero(std::string_view s) {
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && p == s.data() + s.size() ? static_cast<double>(v) : 0;
}

/// Entries of a ';' list up to "[::::]", each split on '|'.
std::vector<std::vector<std::string_view>> entradas_de(std::string_view reply) {
    std::vector<std::vector<std::string_view>> out;
    for (std::string_view e : partir(reply, wire::retos_separador_entradas)) {
        // What follows the end mark is ignored. A reply without the mark is read to its end, where
        // a closing separator leaves an empty piece that the next test drops.
        if (e == wire::retos_fin) break;
        if (e.empty()) continue;
        out.push_back(partir(e, wire::retos_separador_campos));
    }
    return out;
}

// The kinds are reached through a table of creation hooks, so an unregistered name or an empty
// hook simply creates nothing.
void crear_por_nombre(Game& g, const char* nombre, double x, double y) {
    auto it = g.hooks.objetos_por_nombre.find(nombre);
    if (it != g.hooks.objetos_por_nombre.end() && it->second) (void)it->second(g.world, x, y);
}

// The service identifies the player by this pair on each request, so it is built afresh from
// Global instead of being kept in the objects.
tb::io::FormFields cuenta(const Global& gl) {
    return {{"user", gl.cuenta_nombre}, {"pass", gl.cuenta_password}};
}

} // namespace

// ---- list rules ----------------------------------------------------------------------------

std::vector<EntradaReto> leer_lista_retos(std::string_view reply, ListaRetos tipo) {
    // The waiting list has no fourth number. "7|rival|5400|0" is therefore an entry for the other
    // two lists but is skipped for esperando, which would need "7|rival|5400".
    const std::size_t campos = tipo == ListaRetos::esperando ? 3 : 4;
    std::vector<EntradaReto> out;
    for (const auto& f : entradas_de(reply)) {
        // The field count must be tested first, since f[2] and, below, f[3] are read without any
        // other bound check. The rival's name is accepted as it comes, even empty.
        if (f.size() != campos || !numero(f[0]) || !numero(f[2])) continue;
        if (campos == 4 && !numero(f[3])) continue;
        // The fields are views into the reply, so they are copied into strings that can outlive
        // the event.
        out.push_back({std::string(f[0]), std::string(f[1]), std::string(f[2]),
                       campos == 4 ? std::string(f[3]) : std::string()});
    }
    return out;
}

// Here the name comes first and the id second, the reverse of a challenge entry. A nameless user
// is dropped, as its row would be a button without a label.
std::vector<UsuarioEncontrado> leer_usuarios(std::string_view reply) {
    std::vector<UsuarioEncontrado> out;
    if (reply == wire::reply_be_more_precise) return out;
    for (const auto& f : entradas_de(reply))
        if (f.size() == 2 && !f[0].empty() && numero(f[1]))
            out.push_back({std::string(f[0]), std::string(f[1])});
    return out;
}

std::string tiempo_reto(std::string_view frames) {
    // Just the exact text "0" counts as not played; other text goes through normalizar_tiempo.
    if (frames == "0") return "--:--:--";
    return normalizar_tiempo(frames);
}

// ---- challenge list ------------------------------------------------------------------------

double lista_retos::y_fila(ListaRetos lista, std::size_t k) const {
    // The content is exactly 284 + 70 n px tall: the search button above 180, then three
    // panels of a 30-px title and 70 px per entry, 4 px apart, and a 6-px margin. So it is
    // taller than a 603-px view from 5 entries on, and the lowest offset shows its end.
    double y = 180 + scroll;
    // Height of a panel with n entries plus the gap below it: two entries take 30 + 140 + 4 = 174
    // px.
    const auto panel = [&](std::size_t n) { return titulo_panel + alto_fila * n + 4; };
    if (lista != ListaRetos::resultados) y += panel(resultados.size());
    if (lista == ListaRetos::esperando) y += panel(tu_turno.size());
    // Returns the centre of the row, not its top. With no scroll, two results and one entry in
    // tu_turno, row 0 of the waiting list is at 180 + 174 + 104 + 30 + 35 = 523. Drawing and
    // button hit areas both use this value, so they move together when the list scrolls.
    return y + titulo_panel + alto_fila * static_cast<double>(k) + alto_fila / 2;
}

void lista_retos::on_create() {
    Game& g = game();
    resoluciones(g);
    header_title = ui::texto(g, 68);
    web::fondo_menu(g);
    const Global& gl = global();
    // The three requests are independent and may be answered in any order. Until its answer comes,
    // a panel has no rows and shows just its title.
    post_end.enviar(g, endpoint::buscar_retos_end, cuenta(gl));
    post_tuturno.enviar(g, endpoint::buscar_retos_tuturno, cuenta(gl));
    post_suturno.enviar(g, endpoint::buscar_retos_suturno, cuenta(gl));
}

void lista_retos::on_async(const tb::AsyncEvent& e) {
    // The event is offered to all three requests, and leer says whether it completes that one. An
    // answer that is not complete leaves the list as it was.
    if (post_end.leer(e) == Respuesta::completa)
        resultados = leer_lista_retos(e.result, ListaRetos::resultados);
    if (post_tuturno.leer(e) == Respuesta::completa)
        tu_turno = leer_lista_retos(e.result, ListaRetos::tu_turno);
    if (post_suturno.leer(e) == Respuesta::completa)
        esperando = leer_lista_retos(e.result, ListaRetos::esperando);
}

void lista_retos::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const tb::Input& in = input();
    const ViewRect v = view_rect(world());
    const PointerState p = pointer_state(in);

    // 1. Drag scrolling, only when the content is taller than the view.
    const int n = entradas();
    if (p.held) {
        // The first held frame records the pointer without scrolling. Otherwise the distance from
        // the previous drag's last position would make the page jump.
        if (arrastrando && se_arrastra(n, v.h)) {
            scroll += p.y - ultimo_y;
            // The scroll runs from this negative limit up to 0. With 5 entries the limit is -(350
            // - 316) = -34, and with 10 it is -384.
            const double minimo = -(alto_fila * n - 316);
            if (scroll < minimo) scroll = minimo;
            if (scroll > 0) scroll = 0;
        }
        arrastrando = true;
        // Updated even when the page cannot scroll, so each step measures just the movement since
        // the previous frame.
        ultimo_y = p.y;
    } else {
        arrastrando = false;
    }

    const double cx = v.x + v.w / 2;
    // 2. The search button at the top of the content.
    if (draw_botonXL(g, c, cx, y_buscar(), ui::texto(g, 69), 400) == 1 && clicado == 0) {
        // The button call stands first in the condition so that it is still drawn once clicado is
        // set. Swapping the operands would make it vanish after a press.
        clicado = 1;
        web::guardar_fondo_menu(g);
        world().room_goto(sala_buscar);
    }

    // 3. The three panels.
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    c.draw_set_valign(tb::VAlign::Middle);
    // Draws one panel and returns the index of the row whose button was pressed, or -1. It changes
    // no state itself, so all three panels are drawn before a press is acted on.
    const auto panel = [&](ListaRetos tipo, int titulo, const std::vector<EntradaReto>& filas) {
        // Goes back from the centre of row 0 to the top of the panel. For the first panel with no
        // scroll that is 245 - 35 - 30 = 180. It works for an empty list too, since y_fila never
        // reads the entries.
        const double arriba = y_fila(tipo, 0) - alto_fila / 2 - titulo_panel;
        const double alto = titulo_panel + alto_fila * static_cast<double>(filas.size());
        c.draw_set_color(tb::make_color_rgb(0x1b, 0x1b, 0x24));
        c.draw_rectangle(v.x + 38, arriba - 2, v.x + v.w - 38, arriba + alto + 2, false);
        c.draw_set_color(tb::make_color_rgb(0xfd, 0xf6, 0xe3));
        c.draw_rectangle(v.x + 40, arriba, v.x + v.w - 40, arriba + alto, false);
        c.draw_set_color(tb::c_white);
        c.draw_set_font(g.font("fnt_buttonsSXL"));
        c.draw_set_valign(tb::VAlign::Middle);
        c.draw_set_halign(tb::HAlign::Left);
        draw_text_border(c, v.x + 56, arriba + titulo_panel / 2 + 1, ui::texto(g, titulo), 2);
        int pulsado = -1;
        for (std::size_t k = 0; k < filas.size(); ++k) {
            const EntradaReto& f = filas[k];
            const double y = y_fila(tipo, k);
            // Font and alignment are set again in each row because the texts and buttons drawn by
            // the previous row change them.
            c.draw_set_font(g.font("fnt_buttonsSXL"));
            c.draw_set_valign(tb::VAlign::Middle); // the row's buttons leave it at the top
            c.draw_set_halign(tb::HAlign::Left);
            draw_text_border(c, v.x + 72, y, f.rival, 2);
            std::string medio = "[";
            // In tu_turno the time shown is campo3, where a zero becomes dashes. The other two
            // lists show campo2, always as a time.
            if (tipo == ListaRetos::tu_turno)
                medio += ui::texto(g, 74) + ": " + tiempo_reto(f.campo3);
            else
                medio += ui::texto(g, 71) + ": " + normalizar_tiempo(f.campo2);
            medio += "]";
            c.draw_set_halign(tb::HAlign::Center);
            draw_text_border(c, cx, y, medio, 2);
            // A waiting challenge offers nothing to do, so its rows have no button and the panel
            // returns -1.
            if (tipo == ListaRetos::esperando) continue;
            const int boton = tipo == ListaRetos::resultados ? 72 : 75;
            // The button is drawn before pulsado is looked at, so every row keeps its button, and
            // the first pressed row wins.
            if (draw_botonSXL(g, c, v.x + v.w - 140, y, ui::texto(g, boton), 160) == 1 &&
                pulsado < 0)
                pulsado = static_cast<int>(k);
        }
        return pulsado;
    };
    const int ver = panel(ListaRetos::resultados, 70, resultados);
    const int jugar = panel(ListaRetos::tu_turno, 73, tu_turno);
    panel(ListaRetos::esperando, 76, esperando);
    // The panels leave left and middle or centred alignment behind; the defaults are restored
    // before the header is drawn.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);

    // 4. View: the result screen deletes the challenge first.
    if (ver >= 0 && clicado == 0) {
        const EntradaReto& f = resultados[static_cast<std::size_t>(ver)];
        clicado = 1;
        // The result room has no access to this list, so everything it needs is copied to Global
        // before the change of room. The own number goes to J1 and the rival's to J2, which is why
        // retos_online_visto_del_reves is 0 here.
        gl.reto_identidad_para_borrarlo = f.id;
        gl.reto_puntos_J1_comparar = como_numero(f.campo2);
        gl.reto_puntos_J2_comparar = como_numero(f.campo3);
        gl.reto_nombre_Jotro = f.rival;
        gl.poder_borrar_reto = 1;
        gl.retos_online_visto_del_reves = 0;
        web::guardar_fondo_menu(g);
        world().room_goto(sala_resultado);
    } else if (jugar >= 0 && clicado == 0) {
        // 5. Play: the question copies this entry through lista_retos_fila.
        clicado = 1;
        newi = static_cast<std::size_t>(jugar);
        crear_objeto = pregunta_empezar_reto;
    }

    // 6. The header over the page.
    draw_header(*this, c, header_title);
    if (crear_objeto >= 0) {
        // The number is taken and cleared before the dialog is created, so the next frame does not
        // create a second one.
        const int k = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(g, k, 0, 0);
    }
}

void lista_retos::on_user_event(int n) {
    if (n != 15) return;
    web::guardar_fondo_menu(game());
    world().room_goto("rm_menu");
}

// ---- rival search --------------------------------------------------------------------------

void buscar_usuarios_escribir::on_create() {
    busqueda.clear();
    resoluciones(game());
    web::fondo_menu(game());
    // The text entry is created by the alarm one frame later, not during this object's own
    // creation.
    alarm[0] = 1;
}

// Alarm 0 opens the text entry. Alarm 1 starts the search and is not armed in this class; busqueda
// must hold the name by then, because the search copies it when created.
void buscar_usuarios_escribir::on_alarm(int i) {
    if (i == 0) world().create<escribir_estandar>(0, 0);
    if (i == 1) world().create<buscar_usuarios>(0, 0);
}

void buscar_usuarios::on_create() {
    Game& g = game();
    header_title = ui::texto(g, 64);
    resoluciones(g);
    // Without the writing object the name stays empty, and the request is sent all the same.
    if (const auto* e = world().first<buscar_usuarios_escribir>()) busqueda = e->busqueda;
    // The service checks the pair, so the search carries it after the name.
    tb::io::FormFields f{{"name", busqueda}};
    // The range-for keeps the temporary list alive during the loop, so its pairs can be moved out.
    // The form ends up as name, user, pass.
    for (auto& kv : cuenta(global()))
        f.push_back(std::move(kv));
    post.enviar(g, endpoint::read_users, f);
}

void buscar_usuarios::on_async(const tb::AsyncEvent& e) {
    if (post.leer(e) != Respuesta::completa) return;
    encontrados = leer_usuarios(e.result);
    // Tells an answer that found nobody from one that has not arrived; encontrados is empty in
    // both cases.
    leido = 1;
}

void buscar_usuarios::on_draw(tb::Canvas& c) {
    Game& g = game();
    const ViewRect v = view_rect(world());
    const double cx = v.x + v.w / 2;
    const PointerState p = pointer_state(input());
    // Presses in the top 80 px belong to the header drawn over this page, so the buttons below
    // ignore them.
    const bool bajo_cabecera = p.y > 80;
    if (draw_botonXL(g, c, cx, 136, ui::texto(g, 65), 400) == 1 && bajo_cabecera) {
        web::guardar_fondo_menu(g);
        world().room_restart();
    }
    for (std::size_t k = 0; k < encontrados.size(); ++k) {
        // Rows are centred at 220, 292, 364 and so on. This list has no scroll.
        const double y = 220 + 72 * static_cast<double>(k);
        if (draw_botonSXL(g, c, cx, y, encontrados[k].nombre, 500) == 1 && bajo_cabecera &&
            clicado == 0) {
            clicado = 1;
            // The question reads elegido when it is created at the end of this draw, so the index
            // has to be stored before then.
            elegido = k;
            crear_objeto = pregunta_agregar_reto::kind_info.id;
        }
    }
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    // An answer with no users takes precedence over the empty-name text. With an empty name, text
    // 67 shows while waiting and text 66 once the answer has come.
    if (leido != 0 && encontrados.empty())
        draw_text_border(c, cx, 260, ui::texto(g, 66), 2);
    else if (busqueda.empty())
        draw_text_border(c, cx, 260, ui::texto(g, 67), 2);
    c.draw_set_halign(tb::HAlign::Left);
    draw_header(*this, c, header_title);
    if (crear_objeto >= 0) {
        const int k = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(g, k, 0, 0);
    }
}

void buscar_usuarios::on_user_event(int n) {
    if (n != 15) return;
    web::guardar_fondo_menu(game());
    world().room_goto(sala_lista);
}

// ---- creation question ---------------------------------------------------------------------

void pregunta_agregar_reto::crear() {
    Game& g = game();
    // The chosen user is copied, so the question no longer depends on the search object. If there
    // is no search or the index is out of range, usuario stays empty and option 1 then sends
    // nothing.
    if (const auto* b = world().first<buscar_usuarios>(); b && b->elegido < b->encontrados.size())
        usuario = b->encontrados[b->elegido];
    pregunta = ui::texto(g, 120) + usuario.nombre + "?";
    option1 = ui::texto(g, 121);
    option2 = ui::texto(g, 122);
}

void pregunta_agregar_reto::opcion(int k) {
    if (k == 1) {
        // One challenge per question: a second press while the first travels does nothing.
        if (post.esperando() || usuario.id.empty()) return;
        const Global& gl = global();
        post.enviar(
            game(), endpoint::crear_reto,
            {{"user", gl.cuenta_nombre}, {"pass", gl.cuenta_password}, {"idj2", usuario.id}});
    } else if (k == 2) {
        // Set before the event is raised, so that the value is already in place when event 15
        // runs.
        numero_end = 9;
        event_user(15);
    }
}

void pregunta_agregar_reto::on_async(const tb::AsyncEvent& e) {
    // Just a complete answer leaves the question. A refusal returns to the list as a success does,
    // after the message box if the platform provides one.
    if (post.leer(e) != Respuesta::completa) return;
    if ((e.result == wire::reply_faltan_datos || e.result == wire::reply_error) &&
        services().message_box)
        services().message_box->show("Tumbolt", faltan_datos);
    web::guardar_fondo_menu(game());
    world().room_goto(sala_lista);
}

// ---- result screen -------------------------------------------------------------------------

void ctrl_reto_resultado::on_create() {
    Game& g = game();
    Global& gl = global();
    resoluciones(g);
    web::fondo_menu(g);
    // Created before the first draw, so Exit is held back from the start while the advert exists.
    world().create<publicidad_intersticial>(0, 0);
    if (gl.poder_borrar_reto == 1) {
        // The service lets only a party delete, so the pair goes with the id.
        tb::io::FormFields f{{"id", gl.reto_identidad_para_borrarlo}};
        for (auto& kv : cuenta(gl))
            f.push_back(std::move(kv));
        post.enviar(g, endpoint::reto_destruirlo, f);
    } else {
        // With nothing to delete there is no answer to wait for, and Exit would otherwise never
        // appear.
        salida = 1;
    }
    visto_del_reves = gl.retos_online_visto_del_reves;
    // The flag says which side is the player's. With J1 = 6000 and J2 = 5400, a flag of 0 gives
    // propio 6000 and rival 5400; any other value swaps them.
    propio = visto_del_reves == 0 ? gl.reto_puntos_J1_comparar : gl.reto_puntos_J2_comparar;
    rival = visto_del_reves == 0 ? gl.reto_puntos_J2_comparar : gl.reto_puntos_J1_comparar;
    // The higher number wins. A tie arms neither alarm, so there is neither confetti nor sadness.
    if (propio > rival) alarm[timer_fiesta] = 1;
    if (propio < rival) alarm[timer_luto] = 1;
    // Written after the value has been copied. The list puts 0 back before each visit it starts; a
    // visit that does not set it finds the sides swapped.
    gl.retos_online_visto_del_reves = 1;
}

void ctrl_reto_resultado::on_alarm(int i) {
    Game& g = game();
    if (i == timer_fiesta) {
        // A room without a width of its own falls back to the view's, so the confetti still
        // spreads across the screen.
        const double w = world().room_width > 0 ? world().room_width : view_rect(world()).w;
        for (int k = 0; k < 6; ++k)
            crear_por_nombre(g, "confeti", world().cosmetic_rng().random(w), -80);
        // The party repeats every 30 frames with six more pieces for as long as the screen lasts.
        // The other alarm is not armed again, so it acts once.
        alarm[timer_fiesta] = 30;
        // The coin adder makes itself only while none exists: one coin per visit.
        if (g.hooks.sumador_monedas_menus) g.hooks.sumador_monedas_menus(world());
    } else if (i == timer_luto) {
        crear_por_nombre(g, "tristeza_perdedor", 0, 0);
    }
}

void ctrl_reto_resultado::on_async(const tb::AsyncEvent& e) {
    // This request is built with completa_o_fallida, so a failure is reported as well. Without
    // that, a lost connection would leave the player on a screen with no Exit.
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    // Any answer ends the wait; only "Correcto" says the challenge is gone. Either way the
    // player can leave: the screen has no Back.
    resuelto = 1;
    salida = 1;
    // The flag is cleared on confirmation alone, so a later visit does not ask to delete the same
    // challenge again. Line endings are stripped first because the comparison is exact.
    if (r == Respuesta::completa && sin_cr_lf(e.result) == wire::reply_correcto)
        global().poder_borrar_reto = 0;
}

void ctrl_reto_resultado::on_draw(tb::Canvas& c) {
    Game& g = game();
    const Global& gl = global();
    const ViewRect v = view_rect(world());
    const double cx = v.x + v.w / 2;
    c.draw_set_font(g.font("fnt_ready_go"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    std::string titulo;
    // The title names the winner: the account when propio is higher, otherwise the rival. Equal
    // numbers get a text without a name.
    if (propio == rival)
        titulo = ui::texto(g, 78);
    else
        titulo = ui::texto(g, 77) + (propio > rival ? gl.cuenta_nombre : gl.reto_nombre_Jotro);
    draw_text_border(c, cx, 150, titulo, 4);
    c.draw_set_halign(tb::HAlign::Left);
    const double y = v.y + v.h - 120;
    // Exit needs both the settled delete and the end of the advert. Until then the same place
    // shows a label whose result is not used.
    if (salida != 0 && !world().any<publicidad_intersticial>()) {
        if (draw_botonXL(g, c, cx, y, ui::texto(g, 79), 300) == 1) {
            web::guardar_fondo_menu(g);
            world().room_goto(sala_lista);
        }
    } else {
        draw_botonSXL_const(g, c, cx, y, ui::texto(g, 80), 300);
    }
}

// ---- badge ---------------------------------------------------------------------------------

void notificaciones_retos::on_create() {
    const Global& gl = global();
    if (gl.cuenta_conectada == 0) {
        instance_destroy();
        // instance_destroy does not leave the function, so without this return the requests would
        // be sent with no account.
        return;
    }
    post_end.enviar(game(), endpoint::buscar_retos_end, cuenta(gl));
    post_tuturno.enviar(game(), endpoint::buscar_retos_tuturno, cuenta(gl));
}

void notificaciones_retos::on_async(const tb::AsyncEvent& e) {
    // The && stops at the first request that is complete, and the code below treats both answers
    // alike.
    if (post_end.leer(e) != Respuesta::completa && post_tuturno.leer(e) != Respuesta::completa)
        return;
    if (es_io_exception(e.result)) {
        instance_destroy();
        return;
    }
    // The reply is not parsed: a bare end mark or an empty text means nothing waits, and any other
    // text lights the badge. The encendido test keeps a second answer from restarting the ring's
    // alarm.
    if (e.result != wire::retos_fin && !e.result.empty() && encendido == 0) {
        encendido = 1;
        alarm[0] = 1;
    }
}

// The cast rests on the name alone, so the object registered under that name must really be a
// menuscreenCTRL. Callers must allow for nullptr.
const menuscreenCTRL* notificaciones_retos::menu() const {
    // The main menu is the front end's; it is found by its kind's name and only read.
    return static_cast<const menuscreenCTRL*>(ui::find_object_named(world(), "menuscreenCTRL"));
}

// The outputs are written only on success; on false they keep the caller's values.
bool notificaciones_retos::lugar(double& bx, double& by) const {
    const menuscreenCTRL* m = menu();
    if (!m || m->trans_alpha > 0) return false;
    const int pagina = global().menu_menu;
    if (pagina == 1) return false;
    // In a room 720 px wide with trans_x at 0, bx is 360 - 300 = 60, and by is 452 - 64 = 388 on
    // page 0 or 312 - 64 = 248 on the other pages that show it.
    const double w = world().room_width > 0 ? world().room_width : view_rect(world()).w;
    // The top-left corner of the 600 x 128 entry: Time Trial on the first page, Challenges
    // on the time-trial page.
    bx = w / 2 + m->trans_x - 300;
    by = (pagina == 0 ? 452 : 312) - 64;
    return true;
}

void notificaciones_retos::on_alarm(int i) {
    if (i != 0) return;
    // Armed again before the visibility test, so the rings resume by themselves when the badge
    // returns after being hidden.
    alarm[0] = 180;
    double bx = x, by = y;
    if (encendido != 0 && lugar(bx, by))
        game().particles.effect(tb::EffectKind::Ring, bx, by, tb::EffectSize::Large,
                                tb::make_color_rgb(0xe2, 0x3d, 0x28));
}

void notificaciones_retos::on_draw(tb::Canvas& c) {
    double bx = x, by = y;
    // The place is asked for on each draw, so the badge follows the menu while its pages slide.
    if (encendido == 0 || !lugar(bx, by)) return;
    const tb::SpriteId s = game().sprite("spr_notificacion_retos");
    c.draw_sprite_ext(s, 0, bx, by, 1, 1, 0, tb::c_white, 1);
}

} // namespace game
