/*
 * Fetches a page of skins from the service, shows it as a row of slots and hands a clicked skin to
 * the download room. The loading object posts the search, order and page held in globals, keeps
 * the reply text and creates the browse object, which parses that text, takes over the page and
 * header state and destroys the loader. The browse object then requests one picture per record,
 * and on_async matches answers to slots by request id. Paging changes the globals and restarts the
 * room instead of refetching in place.
 */
#include "game/online/galeria.hpp"

#include <charconv>

#include "game/characters/monigote.hpp"
#include "game/online/pantallas_web.hpp"
#include "game/online/web_wire.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/strings.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"

namespace game {

namespace {

constexpr int alert_bienvenido_galeria = 236, alert_gal_sin_conex = 262,
              alert_gal_sin_results = 263, pregunta_ordenar_skins_galeria = 221;
// An element equal to this closes the list; whatever follows it is not read.
constexpr std::string_view fin_de_lista = "END_OF_FILE";
// Widest name a slot may show, measured in fnt_descriptions when the page is built.
constexpr double ancho_nombre = 162;
constexpr int recuadro_slot = 0, recuadro_puntero = 6;

// Refuses signs, blanks and the empty string as well as letters; max bounds the length so the
// number fits the type it may be read into.
bool solo_cifras(std::string_view s, std::size_t max) {
    if (s.empty() || s.size() > max) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// Keeps empty pieces, so field positions stay fixed: "a$$b" gives "a", "" and "b", and an empty
// text gives one empty piece. The pieces are views into s, which must outlive them.
std::vector<std::string_view> partir(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string_view::npos ? s.npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

} // namespace

// ---- list rules ------------------------------------------------------------------------------

std::optional<ficha_galeria> leer_registro_galeria(std::string_view elemento) {
    const std::vector<std::string_view> campos = partir(elemento, '$');
    // Fields past the fourteenth are ignored. An id of up to 18 digits fits a signed 64-bit
    // integer, and it later becomes the picture's file name.
    if (campos.size() < 14 || !solo_cifras(campos[0], 18)) return std::nullopt;
    ficha_galeria f;
    // The service's field order differs from the record's: 0 is the id, 1 the name, 2 to 8 the
    // colours, 10 the likes, 11 the downloads, 12 the tags and 13 the author. Field 9 is not kept.
    f[ficha::nombre] = campos[1];
    for (std::size_t k = 0; k < 7; ++k)
        f[ficha::colores + k] = campos[2 + k];
    f[ficha::tags] = campos[12];
    f[ficha::likes] = campos[10];
    f[ficha::descargas] = campos[11];
    f[ficha::autor] = campos[13];
    f[ficha::id] = campos[0];
    return f;
}

ListaGaleria leer_lista_galeria(std::string_view reply, int npers) {
    ListaGaleria l;
    // A reply without a single separator, the empty one included, counts as no results. A reply
    // that has separators but no readable record gives an empty page instead.
    if (reply.find('#') == std::string_view::npos) {
        l.sin_resultados = true;
        return l;
    }
    const std::vector<std::string_view> elementos = partir(reply, '#');
    std::size_t i = 0;
    // Unreadable elements are skipped and do not use up a place, so npers counts accepted records.
    while (i < elementos.size() && elementos[i] != fin_de_lista &&
           static_cast<int>(l.fichas.size()) < npers) {
        if (auto f = leer_registro_galeria(elementos[i])) l.fichas.push_back(std::move(*f));
        ++i;
    }
    // i rests on the first element not read. With three good records before the end marker, npers
    // 2 stops on the third and there is a next page; npers 3 stops on the marker and there is
    // none.
    l.hay_siguiente = i < elementos.size() && elementos[i] != fin_de_lista;
    return l;
}

// Joins the fields in the record's own order, not the service's, so the text is read back with
// ficha_de_texto and not with leer_registro_galeria. Fields that came from a reply hold no '$',
// because the reply was split on it.
std::string ficha_a_texto(const ficha_galeria& f) {
    std::string out;
    for (std::size_t k = 0; k < f.size(); ++k) {
        if (k > 0) out += '$';
        out += f[k];
    }
    return out;
}

std::optional<ficha_galeria> ficha_de_texto(std::string_view texto) {
    const std::vector<std::string_view> partes = partir(texto, '$');
    // The count must match exactly; a missing or extra separator would shift the fields.
    if (partes.size() != std::tuple_size_v<ficha_galeria>) return std::nullopt;
    ficha_galeria f;
    for (std::size_t k = 0; k < f.size(); ++k)
        f[k] = partes[k];
    return f;
}

// The whole text must be a number that fits: "12ab", an empty text and an overflowing value all
// give 0, while "-5" is accepted as negative.
long long numero_de_ficha(std::string_view s) {
    long long v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && p == s.data() + s.size() ? v : 0;
}

colores_personaje colores_de_ficha(const ficha_galeria& f) {
    const auto color = [&](std::size_t k) {
        // Negative values become 0 and larger ones keep their low 24 bits, so 16777217 becomes 1.
        const long long v = numero_de_ficha(f[ficha::colores + k]);
        return static_cast<tb::Color>(v < 0 ? 0 : v & 0xFFFFFF);
    };
    colores_personaje c;
    c.color_cabeza = color(0);
    c.color_camiseta = color(1);
    c.color_mangas = color(2);
    c.color_pantalones = color(3);
    c.color_piernas = color(4);
    c.color_manos = color(5);
    c.color_zapatos = color(6);
    return c;
}

std::optional<tb::Image> leer_miniatura(const Game& g, std::string_view bytes) {
    if (!g.services.images || bytes.empty()) return std::nullopt;
    const std::vector<std::uint8_t> b(bytes.begin(), bytes.end());
    auto img = g.services.images->decode_png(b);
    // The exact size is required because on_draw cuts a fixed window out of the picture. The last
    // test asks for four bytes per pixel, so a truncated buffer is refused too.
    if (!img || img->width != garabato_ancho || img->height != garabato_alto ||
        img->rgba.size() != static_cast<std::size_t>(garabato_ancho) * garabato_alto * 4)
        return std::nullopt;
    return img;
}

std::string acortar_nombre(tb::Canvas& c, std::string name, double ancho) {
    // Measures with the font set on the canvas at that moment, so the caller sets it first. Whole
    // UTF-8 characters are dropped from the end, and the loop ends at the latest with an empty
    // name.
    while (!name.empty() && c.string_width(name) > ancho)
        ui::utf8_pop_back(name);
    return name;
}

// ---- welcome -------------------------------------------------------------------------------

void galeria_online_readme::on_create() {
    resoluciones(game());
    alarm[0] = 1;
}

void galeria_online_readme::on_alarm(int i) {
    if (i != 0) return;
    Global& gl = global();
    if (gl.galeria_first_time == 0) {
        // Marked as seen before the welcome opens, so later entries go straight to the loading
        // screen.
        gl.galeria_first_time = 1;
        (void)crear_por_numero(game(), alert_bienvenido_galeria, 0, 0);
    } else {
        world().create<galeria_online_loading>(0, 0);
    }
}

// ---- loading screen ------------------------------------------------------------------------

void galeria_online_loading::on_create() {
    Game& g = game();
    const Global& gl = global();
    resoluciones(g);
    web::fondo_menu(g);
    // The browse object computes the same count from the same width, so the reply is parsed with
    // the page size that was requested.
    npers = npers_para(gl.game_width);
    pagina = gl.galeria_default_page;
    post.enviar(g, endpoint::galeria,
                {{"search", gl.galeria_default_search},
                 {"order", std::to_string(gl.galeria_default_order)},
                 {"page", std::to_string(pagina)},
                 {"user", gl.cuenta_nombre},
                 {"pass", gl.cuenta_password},
                 {"npers", std::to_string(npers)}});
    const web::Punto c = web::centro_vista(world());
    spinner = web::crear_spinner(g, c.x, c.y);
}

void galeria_online_loading::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    web::quitar_spinner(game(), spinner);
    // A request can complete and still carry the service's error text, which must not reach the
    // list parser as an empty result.
    if (r == Respuesta::fallida || es_io_exception(e.result)) {
        crear_objeto = alert_gal_sin_conex;
        return;
    }
    // Stored before the browse object is created, because its on_create reads the reply from here.
    resultado = e.result;
    world().create<galeria_online_view>(0, 0);
}

void galeria_online_loading::on_draw(tb::Canvas& c) {
    draw_header(*this, c, "");
    draw_gallery_header(*this, c, barrita, barrita2);
    if (crear_objeto >= 0) {
        const int n = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(game(), n, 0, 0);
    }
}

void galeria_online_loading::on_user_event(int n) {
    if (n != 15) return;
    web::guardar_fondo_menu(game());
    world().room_goto(global().gallery_back_button);
}

// ---- browse screen -------------------------------------------------------------------------

double galeria_online_view::slot_x(int i) const {
    const double w = view_rect(world()).w;
    // The last slot has no gap after it, so one gap is taken off the row. If the step were 200 and
    // the slot 180, three slots would span 580, and in a view 1000 wide the first would start at
    // 210. The row is centred for npers slots, so a shorter page fills it from the left.
    const double fila = paso_slot * npers - (paso_slot - ancho_slot);
    return (w - fila) / 2 + paso_slot * i;
}

void galeria_online_view::on_create() {
    auto* carga = world().first<galeria_online_loading>();
    // The reply lives in the loading object; without it there is nothing to show.
    if (!carga) {
        instance_destroy();
        return;
    }
    const ListaGaleria lista =
        leer_lista_galeria(carga->resultado, npers_para(global().game_width));
    if (lista.sin_resultados) {
        // The loading screen stays underneath and opens the alert after its drawing.
        carga->crear_objeto = alert_gal_sin_results;
        instance_destroy();
        return;
    }
    Game& g = game();
    resoluciones(g);
    // Page and header state are copied before the loader is destroyed, so the header goes on from
    // where it was.
    pagina = carga->pagina;
    barrita = carga->barrita;
    barrita2 = carga->barrita2;
    carga->instance_destroy();
    // slot_x depends on npers, so it has to be set before the loop below places the spinners.
    npers = npers_para(global().game_width);
    hay_siguiente = lista.hay_siguiente;

    tb::Canvas& c = g.canvas();
    // acortar_nombre measures with this font, the same one on_draw uses for the names.
    c.draw_set_font(g.font("fnt_descriptions"));
    const std::string base = base_servicio(g, endpoint::galeria_imagenes.base);
    slots.reserve(lista.fichas.size());
    for (const ficha_galeria& f : lista.fichas) {
        Slot s;
        s.ficha = f;
        // The shortened name replaces the full one in the slot's record, so abrir passes on the
        // shortened one.
        s.ficha[ficha::nombre] = acortar_nombre(c, f[ficha::nombre], ancho_nombre);
        s.carga = g.services.http->get(base + std::string(endpoint::galeria_imagenes.path) +
                                       f[ficha::id] + ".png");
        // The slot is not in the vector yet, so the current size is its index.
        const double x = slot_x(static_cast<int>(slots.size()));
        s.spinner = web::crear_spinner(g, x + ancho_slot / 2, arriba_slot + 200);
        slots.push_back(std::move(s));
    }
    // The typed text starts as the search in force.
    input().keyboard_string = global().galeria_default_search;
}

void galeria_online_view::on_async(const tb::AsyncEvent& e) {
    if (e.kind != tb::AsyncEvent::Kind::Http) return;
    Game& g = game();
    for (Slot& s : slots) {
        // A zero id marks a slot with no request pending; skipping it keeps an event from matching
        // a finished slot.
        if (s.carga == 0 || s.carga != e.id) continue;
        // Cleared before the checks, so an answer is used once even when its picture turns out
        // unreadable.
        s.carga = 0;
        if (e.status < 0) return; // the placeholder and its spinner stay
        std::optional<tb::Image> img = leer_miniatura(g, e.result);
        if (!img) return;
        const tb::SpriteId id = g.canvas().sprite_create_from_image(*img, 0, 0);
        if (id == tb::no_sprite) return;
        // From here on the slot has a picture, which makes it clickable and lets its figure be
        // drawn.
        s.imagen = SpriteOwner(g.canvas(), id);
        // The undecoded bytes are kept because the download room receives them, not the sprite.
        s.bytes = e.result;
        web::quitar_spinner(g, s.spinner);
        return;
    }
}

void galeria_online_view::abrir(const Slot& s) {
    Global& gl = global();
    // Record and picture go through globals because the slots end with this room.
    gl.gallery_downloading_data = ficha_a_texto(s.ficha);
    gl.gallery_downloading_surface = s.bytes;
    web::guardar_fondo_menu(game());
    world().room_goto("rm_galeria_online_download");
}

void galeria_online_view::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const tb::Input& in = input();
    const bool teclado = teclado_virtual_exists(world());
    const tb::SpriteId recuadro = g.sprite("spr_recuadro_personajes");
    const double mx = in.mouse_x(), my = in.mouse_y();
    const auto dentro = [&](int i) {
        const double x = slot_x(i);
        // The right and bottom edges are excluded, so a point on the border between touching slots
        // would belong to one of them.
        return mx >= x && mx < x + ancho_slot && my >= arriba_slot && my < arriba_slot + alto_slot;
    };

    // 1-2. Frames, the pointer's highlight, and a click on a loaded slot.
    const int n = static_cast<int>(slots.size());
    // A separate pass puts the frames down first, so the highlight lies over them.
    for (int i = 0; i < n; ++i)
        c.draw_sprite_ext(recuadro, recuadro_slot, slot_x(i), arriba_slot, 2, 2, 0, tb::c_white, 1);
    // A click is only remembered here and acted on after the page is drawn. The pointer stays
    // valid because slots does not change during the draw.
    const Slot* elegido = nullptr;
    for (int i = 0; i < n; ++i) {
        if (!dentro(i)) continue;
        if (!g.is_android())
            c.draw_sprite_ext(recuadro, recuadro_puntero, slot_x(i), arriba_slot, 2, 2, 0,
                              tb::c_white, 1);
        const Slot& s = slots[static_cast<std::size_t>(i)];
        if (in.mouse_check_button_released(tb::MouseButton::Left) && !teclado &&
            s.imagen.id() != tb::no_sprite)
            elegido = &s;
    }

    // 3. Names, figures and pictures, the picture cropped to the slot's window.
    c.draw_set_font(g.font("fnt_descriptions"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    const tb::SpriteId placeholder = g.sprite("spr_galeria_placeholder");
    for (int i = 0; i < n; ++i) {
        const Slot& s = slots[static_cast<std::size_t>(i)];
        const double x = slot_x(i);
        c.draw_text_color(x + ancho_slot / 2, arriba_slot + alto_slot + 2, s.ficha[ficha::nombre],
                          tb::c_black, 1);
        monigote m;
        m.set_colores(colores_de_ficha(s.ficha));
        // The crop below starts at player_x - 96, which is x + 4, and at player_y - 224, which is
        // the slot's top. Its 96 by 192 pixels at scale 2 cover 192 by 384, so these offsets and
        // the crop must change together.
        m.player_x = x + 100;
        m.player_y = arriba_slot + 224; // the cropped picture fills the slot from its top
        m.scale = 2;
        m.hombro_izquierdo_extra = 8;
        const bool cargada = s.imagen.id() != tb::no_sprite;
        // The figure goes first so that the picture lies over it; until the picture arrives the
        // placeholder is drawn alone.
        if (cargada) draw_monigote(c, m, Pose::normal);
        c.draw_sprite_part_ext(cargada ? s.imagen.id() : placeholder, 0, 16, 16, 96, 192,
                               m.player_x - 96, m.player_y - 224, 2, 2, tb::c_white, 1);
    }
    c.draw_set_halign(tb::HAlign::Left);

    // 4. Paging, and 6. the three buttons along the bottom, while no keyboard is open.
    const ViewRect v = view_rect(world());
    const double abajo = v.y + v.h - 40;
    int restart = 0;
    if (!teclado) {
        // Pages count from 0, so the first one has no back button.
        if (pagina > 0 && draw_botonXL(g, c, v.x + 60, abajo, "<", 80) == 1) {
            gl.galeria_default_page = pagina - 1;
            restart = 1;
        }
        if (hay_siguiente && draw_botonXL(g, c, v.x + v.w - 60, abajo, ">", 80) == 1) {
            gl.galeria_default_page = pagina + 1;
            restart = 1;
        }
        const double cx = v.x + v.w / 2;
        if (draw_botonXL(g, c, cx - 215, abajo, ui::texto(g, txt::gallery_upload), 200) == 1) {
            web::guardar_fondo_menu(g);
            world().room_goto("rm_galeria_online");
        }
        if (draw_botonXL(g, c, cx, abajo, ui::texto(g, txt::gallery_my_skins), 200) == 1) {
            // The loader posts this order after the restart, and it stays in the global for later
            // pages.
            gl.galeria_default_order = 3;
            restart = 1;
        }
        if (draw_botonXL(g, c, cx + 215, abajo, ui::texto(g, txt::gallery_sort), 200) == 1)
            crear_objeto = pregunta_ordenar_skins_galeria;
    }

    // 5. Header and search bar over the page.
    draw_header(*this, c, "");
    draw_gallery_header(*this, c, barrita, barrita2);

    // Room changes wait until everything is drawn, and a restart wins over a slot clicked in the
    // same frame.
    if (restart != 0) {
        web::guardar_fondo_menu(g);
        world().room_restart();
    } else if (elegido) {
        abrir(*elegido);
    }
    if (crear_objeto >= 0) {
        const int k = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(g, k, 0, 0);
    }
}

void galeria_online_view::on_user_event(int n) {
    if (n != 15) return;
    web::guardar_fondo_menu(game());
    world().room_goto(global().gallery_back_button);
}

} // namespace game
