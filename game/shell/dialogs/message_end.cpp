/*
 * Carries out what a dialog's option decided, once the dialog has ended. The action code indexes a
 * table of small functions, each of which gets the closing dialog and through it can reach the
 * world, the globals and the hooks. Many actions change the globals first and the room last, so
 * that the next room starts from the new values. An action that depends on another object or on a
 * hook checks for it and otherwise skips that step.
 */
#include "game/shell/dialogs/message_end.hpp"

#include <array>
#include <filesystem>
#include <string>

#include "engine/io/files.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/startup.hpp"

namespace game {

namespace {

using Accion = void (*)(boton_base&);

bool hay(const boton_base& d, std::string_view name) {
    return ui::find_object_named(d.world(), name) != nullptr;
}
bool hay_editor(const boton_base& d) {
    return hay(d, "CharEditor_CTRL");
}
void ir(boton_base& d, std::string_view r) {
    d.world().room_goto(r);
}
std::string sala_actual(const boton_base& d) {
    return std::string(d.world().room_name());
}

// Calling an empty std::function throws std::bad_function_call, so a hook that has not been set is
// skipped.
void call(const std::function<void()>& f) {
    if (f) f();
}

/// The id of a character folder path as the game writes it (".\Players\" + id), or "" when
/// the text is anything else, so that no other folder can be named.
std::string folder_id_of(std::string_view path) {
    for (std::string_view prefix : {".\\Players\\", "./Players/", "Players\\", "Players/"}) {
        if (path.substr(0, prefix.size()) == prefix) {
            std::string_view rest = path.substr(prefix.size());
            while (!rest.empty() && (rest.back() == '\\' || rest.back() == '/'))
                rest.remove_suffix(1);
            return tb::io::is_decimal_id(rest) ? std::string(rest) : std::string();
        }
    }
    return {};
}

// The hook counts worlds from 0 and the global from 1: world 1 asks for get_intro(0). Without the
// hook the room does not change.
void ir_a_intro(boton_base& d) {
    const Game& g = d.game();
    if (g.hooks.get_intro) ir(d, g.hooks.get_intro(d.global().aventura_mundo_elegido - 1));
}

// The position in the array is the action code, so entries must not be moved or removed. A new one
// goes at the end with codigos_accion raised to match; a place without an entry would hold a null
// pointer.
constexpr std::array<Accion, codigos_accion> acciones = {{
    /* 0 */ [](boton_base&) {},
    /* 1 */
    [](boton_base& d) {
        if (hay_editor(d)) call(d.game().hooks.borrar_trazos);
    },
    /* 2 */
    [](boton_base& d) {
        if (hay_editor(d)) call(d.game().hooks.borrar_colores);
    },
    /* 3 */
    [](boton_base& d) {
        if (!hay_editor(d)) return;
        if (d.game().hooks.save_character) d.game().hooks.save_character();
        ir(d, d.global().previous_room_character_list);
    },
    /* 4 */
    [](boton_base& d) {
        if (hay_editor(d)) ir(d, d.global().previous_room_character_list);
    },
    /* 5 */
    [](boton_base& d) {
        // The present room is noted before the change, as the room that codes 3 and 4 go back to.
        d.global().previous_room_character_list = sala_actual(d);
        d.global().archivo_editor = "";
        ir(d, room::character_editor);
    },
    /* 6 */
    [](boton_base& d) {
        Global& g = d.global();
        g.galeria_default_page = 0;
        g.gallery_back_button = sala_actual(d);
        g.galeria_default_search = "";
        ir(d, room::galeria_online_view);
    },
    /* 7 */
    [](boton_base& d) {
        d.global().previous_room_character_list = sala_actual(d);
        d.global().turno_elegir_editando = 0;
        ir(d, room::character_editor);
    },
    /* 8 */
    [](boton_base& d) {
        const std::string id = folder_id_of(d.global().archivo_editor);
        // Stays true when the path names no character folder: nothing is removed and the room is
        // just restarted.
        bool borrado = true;
        if (!id.empty()) {
            const std::filesystem::path folder = d.game().paths.work / "Players" / id;
            borrado = tb::io::remove_file(folder / "surface.png");
            // The remove call stands left of && so that it runs even after an earlier failure; the
            // folder comes after the files in it.
            borrado = tb::io::remove_file(folder / "data.txt") && borrado;
            borrado = tb::io::remove_folder(folder) && borrado;
        }
        d.global().turno_elegir_editando = 0;
        if (borrado) {
            d.world().room_restart();
        } else {
            // Never a silent failure: the player is told, as after a failed save, and the
            // list stays as it is.
            (void)crear_por_numero(d.game(), alert_error_inesperado::kind_info.id, 0, 0);
        }
    },
    /* 9 */
    [](boton_base& d) {
        call(d.game().hooks.buscar_usuarios_clicado_0);
        call(d.game().hooks.lista_retos_clicado_0);
    },
    /* 10 */
    [](boton_base& d) {
        RetoElegido r;
        if (auto* p = dynamic_cast<dialogo_catalogo*>(&d)) r = p->reto;
        Global& g = d.global();
        g.id_reto_elegido = r.newid;
        g.modo_juego_nombre = "2J-Contrareloj";
        // newestado chooses the mode: "1" also copies the rival's record and name, while a value
        // other than "0" or "1" leaves sub_modo_juego as it was.
        if (r.newestado == "0") {
            g.sub_modo_juego = "2P_contrareloj_tuturno";
        } else if (r.newestado == "1") {
            g.reto_puntos_J1_comparar = r.other_record;
            g.sub_modo_juego = "2P_contrareloj_suturno";
            g.reto_nombre_Jotro = r.newnamae;
        }
        ir(d, room::character_list);
    },
    /* 11 */ [](boton_base& d) { call(d.game().hooks.buscar_usuarios_clicado_0); },
    /* 12 */
    [](boton_base& d) {
        // Levels count from 0, so 3 is the level shown as 4 and goes to the world's intro, and 7
        // is the one shown as 8 and goes to gastar_bonus_vidas.
        const int nivel = d.global().aventura_nivel_elegido;
        if (nivel == 3)
            ir_a_intro(d);
        else if (nivel == 7)
            ir(d, room::gastar_bonus_vidas);
        else
            ir(d, room::play);
    },
    /* 13 */
    [](boton_base& d) {
        if (hay_editor(d) && d.game().hooks.editor_herramienta)
            d.game().hooks.editor_herramienta(0, 10);
    },
    /* 14 */
    [](boton_base& d) {
        if (hay_editor(d) && d.game().hooks.editor_herramienta)
            d.game().hooks.editor_herramienta(0, 10);
    },
    /* 15 */
    [](boton_base& d) {
        if (d.prev_room != 0) ir(d, room::galeria_online);
    },
    /* 16 */ [](boton_base& d) { ir(d, room::galeria_online_view); },
    /* 17 */
    [](boton_base& d) {
        if (!hay_editor(d)) return;
        if (d.game().hooks.save_character)
            d.global().archivo_player1 = d.game().hooks.save_character();
        ir(d, room::galeria_online_upload);
    },
    /* 18 */ [](boton_base& d) { ir(d, room::multijugador_online_espera); },
    /* 19 */
    [](boton_base& d) {
        // When dialog 221 leads here, the new order was already stored as the option was pressed;
        // only the page has to go back to 0 before the restart.
        d.global().galeria_default_page = 0;
        d.world().room_restart();
    },
    /* 20 */
    [](boton_base& d) {
        if (hay(d, "player_select")) d.global().archivo_player1 = d.global().archivo_editor_reduced;
        ir(d, room::galeria_online_upload);
    },
    /* 21 */ [](boton_base& d) { ir(d, room::galeria_online_view); },
    /* 22 */
    [](boton_base& d) {
        // Save first, so what changed in this room since its set-up is not lost.
        ui::guardar_partida(d.game());
        d.world().game_end();
    },
    /* 23 */ [](boton_base& d) { call(d.game().hooks.crear_galeria_online_loading); },
    /* 24 */ [](boton_base& d) { ir(d, room::configuracion); },
    /* 25 */
    [](boton_base& d) {
        if (d.world().room_name() == room::menu) d.world().room_restart();
    },
    /* 26 */ [](boton_base& d) { ir(d, room::menu); },
    /* 27 */ [](boton_base& d) { ir(d, room::configuracion); },
    /* 28 */
    [](boton_base& d) {
        // The save file and the stored password go; the character folders stay.
        borrar_partida_y_reiniciar(d.game());
    },
    /* 29 */
    [](boton_base& d) {
        Global& g = d.global();
        g.cuenta_nombre = "";
        g.cuenta_password = "";
        g.cuenta_conectada = 0;
    },
    /* 30 */ [](boton_base& d) { d.world().room_restart(); },
    /* 31 */
    [](boton_base& d) {
        Global& g = d.global();
        // Copied before the temporary values are cleared below, or the account would be left with
        // empty ones.
        g.cuenta_nombre = g.registro_temp_user;
        g.cuenta_password = g.registro_temp_pass;
        g.registro_temp_user = "";
        g.registro_temp_pass = "";
        g.registro_temp_mail = "";
        ir(d, room::load_data);
    },
    /* 32 */
    [](boton_base& d) {
        ir(d, d.world().room_name() == room::load_data ? room::titlescreen : room::menu);
    },
    /* 33 */ [](boton_base& d) { ir(d, room::character_list); },
    /* 34 */
    [](boton_base& d) {
        Global& g = d.global();
        g.galeria_default_search = "";
        // Order 3 is not among the choices of dialog 221, which offers 0, 1 and 2; here it falls
        // back to 0 along with the cleared search.
        if (g.galeria_default_order == 3) g.galeria_default_order = 0;
        d.world().room_restart();
    },
    /* 35 */
    [](boton_base& d) {
        Global& g = d.global();
        // The part menu offers the purchase only when the coins cover it; a price above the
        // coins is refused rather than taking them below 0.
        if (g.temp_alert_pm_i < 0 ||
            g.temp_alert_pm_i >= static_cast<int>(g.comprado_mundo_aventura.size()) ||
            g.temp_alert_pm_cost > g.dinero)
            return;
        // With 500 coins and a price of 300, 200 are left; a price of exactly 500 is accepted and
        // leaves 0. The save comes after both changes, so that it covers the coins and the
        // purchase together.
        g.dinero -= g.temp_alert_pm_cost;
        g.comprado_mundo_aventura[static_cast<std::size_t>(g.temp_alert_pm_i)] = 1;
        ui::guardar_partida(d.game());
        d.game().play(d.game().sound("sfx_cash"));
    },
    /* 36 */ [](boton_base& d) { d.world().room_restart(); },
    /* 37 */ [](boton_base& d) { ir(d, room::menu); },
    /* 38 */ [](boton_base& d) { ir_a_intro(d); },
}};

} // namespace

// A code outside 0 to codigos_accion - 1 does nothing, which keeps the cast and the index below in
// range.
void message_end(boton_base& self, int code) {
    if (code < 0 || code >= codigos_accion) return;
    acciones[static_cast<std::size_t>(code)](self);
}

} // namespace game
