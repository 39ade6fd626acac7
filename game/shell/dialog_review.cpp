#include "game/shell/dialog_review.hpp"

#ifdef TUMBOLT_TEST_BUILD
#include <cstdlib>

#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/header.hpp"
#include "game/shell/texts.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

// Stand-ins for the screens that ask for text: the entry picks its prompt, masking and
// prefill by which of these exists.
namespace review_screens {
#define REVIEW_SCREEN(Name, Id)                                                                    \
    class Name : public Object {                                                                   \
        TB_KIND(Name, Object, Id)                                                                  \
    };
REVIEW_SCREEN(load_data_pre, 1911)
REVIEW_SCREEN(load_data_reg, 1912)
REVIEW_SCREEN(galeria_online_download, 1913)
REVIEW_SCREEN(multijugador_online_espera, 1914)
REVIEW_SCREEN(buscar_usuarios_escribir, 1915)
#undef REVIEW_SCREEN
} // namespace review_screens

void dialog_review::on_create() {
    world().room_width = world().canvas().screen_width();
    world().room_height = world().canvas().screen_height();
    // `atoi` turns text that is not a number into 0, and that is then the dialog number asked for.
    if (const char* n = std::getenv("TUMBOLT_REVIEW_DIALOG"); n && *n) numero = std::atoi(n);
    if (const char* r = std::getenv("TUMBOLT_REVIEW_ROUTE"); r && *r) ruta = r;
    // The room is entered directly, without the start-up room that loads the texts.
    if (!game().texts.loaded(idioma_spanish))
        (void)game().texts.cargar_idiomas(game().paths.assets);
    // Without the variable the current language stays. Only 1 selects language 1; every other
    // value gives Spanish.
    if (const char* l = std::getenv("TUMBOLT_REVIEW_LANG"); l && *l)
        global().idioma = std::atoi(l) == 1 ? 1 : 0;
    alarm[0] = 2;
}

void dialog_review::on_alarm(int i) {
    if (i == 0) abrir_ = true;
}

void dialog_review::abrir_pantalla() {
    using namespace review_screens;
    Global& gl = global();
    if (ruta.rfind("login_", 0) == 0) {
        gl.escribiendo_login_paso_aux = ruta == "login_user" ? 0 : 1;
        world().create<load_data_pre>(0, 0);
    } else if (ruta.rfind("reg_", 0) == 0) {
        gl.escribiendo_login_paso_aux = ruta == "reg_user" ? 0 : ruta == "reg_pass" ? 1 : 2;
        gl.registro_temp_user = "tumbolero";
        gl.registro_temp_pass = "secreto";
        world().create<load_data_reg>(0, 0);
    } else if (ruta == "report") {
        world().create<galeria_online_download>(0, 0);
    } else if (ruta == "lan") {
        world().create<multijugador_online_espera>(0, 0);
    } else if (ruta == "rival") {
        world().create<buscar_usuarios_escribir>(0, 0);
    }
}

void dialog_review::on_draw(tb::Canvas& c) {
    Game& g = game();
    const double w = world().room_width, h = world().room_height;
    c.draw_sprite_tiled(g.sprite("bg_menu"), 0, 0, 0);
    draw_botonXL(g, c, w / 4, 170, "Jugar");
    draw_botonXL(g, c, 3 * w / 4, 170, "Galería");
    draw_botonSXL(g, c, w / 2, 290, "Editor de personajes");
    draw_botonL(g, c, w / 4, 410, "Opciones");
    draw_botonL(g, c, 3 * w / 4, 410, "Créditos");
    c.draw_set_font(g.font("fnt_buttonsL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    draw_text_border(c, w / 2, h - 40, "¿Qué vas a jugar hoy?", 2);
    // The canvas keeps its alignment between calls, so it is put back before the header draws.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    draw_header(*this, c, "Menú principal");

    if (!abrir_) return;
    // Cleared first, so the dialog is created in this frame only.
    abrir_ = false;
    if (numero == 182) abrir_pantalla();
    // Last in the draw step, so the snapshot holds the whole page.
    crear_por_numero(g, numero, 0, 0);
}

tb::RoomId add_dialog_review_room(tb::World& w) {
    tb::RoomDef d;
    d.name = "rm_dialog_review";
    d.background_color = tb::make_color_rgb(148, 231, 246);
    d.populate = [](tb::World& world) { world.create<dialog_review>(0, 0); };
    return w.add_room(std::move(d));
}

} // namespace game
#endif
