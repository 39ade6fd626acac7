/*
 * Collects keywords for a local character and posts its files to the online gallery. The form
 * loads the character, reads typing from the shared keyboard string and, on Upload, creates the
 * question numbered 218. The dialog takes the keywords from that question, or from the form when
 * there is no question, then turns both files into text fields of one post. The reply comes later
 * through `on_async`, which chooses the message and where Accept leads. Form and dialog both find
 * the character through `archivo_player1`, so that global must not change between them.
 */
#include "game/online/galeria_subir.hpp"

#include "engine/io/files.hpp"
#include "game/characters/monigote.hpp"
#include "game/online/pantallas_web.hpp"
#include "game/online/web_wire.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/header.hpp"
#include "game/shell/keyboard.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr int numero_pregunta_enviar = 218;
constexpr int codigo_lista_subir = 15;
constexpr int texto_sin_conexion = 232;
constexpr const char* sala_lista_subir = "rm_galeria_online";
// Read limits for the two files. A picture at its limit of 1 MiB becomes 3 MiB of digits in the
// body, because each byte takes three characters.
constexpr std::uintmax_t max_data_txt = 64 * 1024;
constexpr std::uintmax_t max_surface_png = 1024 * 1024;

} // namespace

// ---- upload body ---------------------------------------------------------------------------

std::string surface_en_cifras(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        // The fixed width lets the digits be split again without separators: 7 gives "007", and
        // 255 gives 2, then 25 % 10 = 5, then 5.
        out += static_cast<char>('0' + b / 100);
        out += static_cast<char>('0' + b / 10 % 10);
        out += static_cast<char>('0' + b % 10);
    }
    return out;
}

std::string data_de_subida(std::string_view data_txt, std::string_view string_tags) {
    std::string out;
    // Dropping both characters makes LF and CRLF files give the same body: "A\r\nB" becomes "AB".
    for (char ch : data_txt)
        if (ch != '\n' && ch != '\r') out += ch;
    out += wire::separador_tags;
    out += string_tags;
    return out;
}

std::string unir_tags(const std::vector<std::string>& tags) {
    std::string out;
    for (const std::string& t : tags)
        out += t + wire::galeria_separador_tags;
    return out;
}

// ---- upload form ---------------------------------------------------------------------------

double galeria_online_upload::caja_x() const {
    return view_rect(world()).x + 48;
}

void galeria_online_upload::on_create() {
    Game& g = game();
    resoluciones(g);
    web::fondo_menu(g);
    header_title = ui::texto(g, txt::upload_character_title);
    personaje = load_character(g, global().archivo_player1);
    const ViewRect v = view_rect(world());
    // A room without a height of its own uses the view's. With a height of 720 the figure stands
    // at 360 + 48 = 408.
    const double h = world().room_height > 0 ? world().room_height : v.h;
    player_x = v.x + v.w * 3 / 4 + 32;
    player_y = h / 2 + 48;
    tags.clear();
    // The keyboard string belongs to the input, not to this form, so text left by another screen
    // would otherwise show up as a half-typed keyword.
    input().keyboard_string.clear();
}

bool galeria_online_upload::anadir_tag() {
    std::string& typed = input().keyboard_string;
    if (typed.empty() || static_cast<int>(tags.size()) >= wire::max_tags) return false;
    tags.push_back(typed);
    // Emptying the text also stops a held Enter from adding the same keyword each frame: the next
    // call finds nothing typed and returns false.
    typed.clear();
    return true;
}

void galeria_online_upload::quitar_tag(std::size_t i) {
    // An index past the end is ignored; the draw relies on this, passing `tags.size()` when no row
    // was pressed.
    if (i < tags.size()) tags.erase(tags.begin() + static_cast<std::ptrdiff_t>(i));
}

void galeria_online_upload::on_draw(tb::Canvas& c) {
    Game& g = game();
    tb::Input& in = input();
    std::string& typed = in.keyboard_string;
    const bool teclado = teclado_virtual_exists(world());

    // 1. '#' cannot be part of a keyword.
    std::erase(typed, '#');

    // 2. The character: shadow, figure, doodle and its name above.
    c.draw_set_color(tb::c_black);
    c.draw_set_alpha(0.5);
    c.draw_ellipse(player_x - 90, player_y + 176, player_x + 90, player_y + 206, false);
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
    monigote m;
    m.set_colores(personaje.colores);
    m.player_x = player_x;
    m.player_y = player_y;
    m.scale = 2;
    draw_monigote(c, m, Pose::normal);
    draw_garabato(c, personaje.garabato, player_x, player_y, 2);
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    draw_text_border(c, player_x, player_y - 222, personaje.nombre, 2);

    // 3. The keyword panel: title, box with the typed text and its caret.
    c.draw_set_halign(tb::HAlign::Left);
    const double bx = caja_x(), by = caja_y();
    draw_text_border(c, bx, by - 56, ui::texto(g, txt::keywords), 2);
    c.draw_set_color(tb::make_color_rgb(0x1b, 0x1b, 0x24));
    c.draw_rectangle(bx - 2, by - 2, bx + ancho_caja + 10, by + 46, false);
    c.draw_set_color(tb::c_white);
    c.draw_rectangle(bx, by, bx + ancho_caja + 8, by + 44, false);
    c.draw_set_font(g.font("fnt_title_menus"));
    // Whole UTF-8 characters come off the end until the text fits 394 pixels in the font set just
    // above, so the width must be measured after that call. The caret is left out of the measure.
    while (!typed.empty() && c.string_width(typed) > ancho_caja)
        ui::utf8_pop_back(typed);
    c.draw_text_color(bx + 4, by + 6, typed + barrita, tb::make_color_rgb(0x1b, 0x1b, 0x24), 1);
    parpadear_cursor(barrita, barrita2, in.keyboard_check_any());
    if (g.is_android() && !teclado) {
        const PointerState p = pointer_state(in);
        if (p.released && p.x > bx && p.x < bx + ancho_caja + 8 && p.y > by && p.y < by + 44)
            world().create<teclado_virtual>(0, 0);
    }

    // 4. "+" or Enter held adds the typed keyword.
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    if (draw_botonL(g, c, bx + ancho_caja + 48, by + 22, " + ") == 1 ||
        in.keyboard_check(tb::vk_enter))
        (void)anadir_tag();

    // 5. The keywords, each with its " - ".
    std::size_t quitar = tags.size();
    // A press is only noted here and the row removed after the loop, since erasing inside it would
    // shift the rows still to be drawn. While the virtual keyboard is open the buttons still show
    // but presses do nothing.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const double y = fila_tag_y(i);
        c.draw_set_font(g.font("fnt_buttonsSXL"));
        c.draw_set_halign(tb::HAlign::Left);
        c.draw_set_valign(tb::VAlign::Top);
        draw_text_border(c, bx + 60, y - 16, "\xC2\xB7" + tags[i], 2);
        if (draw_botonL(g, c, bx + 24, y, " - ") == 1 && !teclado) quitar = i;
    }
    quitar_tag(quitar);

    // 6. Upload.
    if (!teclado && draw_botonXL(g, c, bx + 220, view_rect(world()).y + view_rect(world()).h - 56,
                                 ui::texto(g, txt::upload_character_button), 400) == 1)
        crear_objeto = numero_pregunta_enviar;

    // 7. The header.
    draw_header(*this, c, header_title);
    c.draw_set_halign(tb::HAlign::Left);

    // The object is created after everything is drawn. The number is copied and reset first, so
    // one press creates one question.
    if (crear_objeto >= 0) {
        const int k = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(g, k, 0, 0);
    }
}

void galeria_online_upload::on_user_event(int n) {
    if (n != 15) return;
    web::guardar_fondo_menu(game());
    world().room_goto(sala_lista_subir);
}

// ---- upload dialog -------------------------------------------------------------------------

void alert_personajes_subiendo::crear() {
    Game& g = game();
    // The keywords as the publish question joined them, or straight from the form.
    if (const auto* q = world().first<pregunta_enviar_personaje>())
        string_tags = q->string_tags;
    else if (const auto* f = world().first<galeria_online_upload>())
        string_tags = unir_tags(f->tags);
    pregunta = ui::texto(g, txt::sending);

    const auto carpeta = carpeta_personaje(g.paths.work, global().archivo_player1);
    std::optional<std::string> data;
    std::optional<std::vector<std::uint8_t>> surface;
    if (carpeta) {
        data = tb::io::read_text_file(*carpeta / "data.txt", max_data_txt);
        surface = tb::io::read_binary_file(*carpeta / "surface.png", max_surface_png);
    }
    if (!data || !surface) {
        // Nothing to send: the character's files are missing or too large.
        pregunta = ui::texto(g, txt::unexpected_error_retry);
        // No post leaves on this path, so no reply will set `option1` later; it is set at once to
        // let the player close the dialog.
        option1 = ui::texto(g, txt::accept);
        return;
    }
    const Global& gl = global();
    post.enviar(g, endpoint::galeria_upload,
                {{"surface", surface_en_cifras(*surface)},
                 {"data", data_de_subida(*data, string_tags)},
                 {"user", gl.cuenta_nombre},
                 {"pass", gl.cuenta_password}});
}

void alert_personajes_subiendo::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    Game& g = game();
    option1 = ui::texto(g, txt::accept);
    if (r == Respuesta::fallida) {
        pregunta = ui::texto(g, texto_sin_conexion);
    } else if (respuesta_es(e.result, wire::reply_good)) {
        pregunta = ui::texto(g, txt::character_sent);
        // Only a good reply prepares the exit to the upload list; after the other outcomes Accept
        // goes back to the form, which still has its keywords.
        prev_room = 1;
        numero_end = codigo_lista_subir;
        saliendo = -1;
    } else {
        pregunta = ui::texto(g, txt::wrong_name_or_password);
        prev_room = 0;
    }
}

void alert_personajes_subiendo::opcion(int k) {
    // While `option1` is empty the post is still unanswered, so a press cannot close the dialog
    // before the outcome is known.
    if (k == 1 && !option1.empty()) event_user(15);
}

} // namespace game
