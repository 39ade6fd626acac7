/*
 * Fills the world's room table for the web screens and plugs the gallery and challenge screens
 * into the hooks other code calls. A room is a name plus a populate function that creates its
 * objects; register_online_rooms adds its own, then runs the LAN, gallery and challenge
 * registrations, and ends with fallback rooms for names still free. The hook lambdas hold a
 * reference to the game's world, which must therefore outlive them. Those that read or reset a
 * screen look it up on each call, and yield an empty value or do nothing when it is absent.
 */
#include "game/online/online_rooms.hpp"

#include <cstdlib>

#include "game/online/bonus_vidas.hpp"
#include "game/online/cuentas.hpp"
#include "game/online/galeria.hpp"
#include "game/online/galeria_personaje.hpp"
#include "game/online/galeria_subir.hpp"
#include "game/online/lobby_lan.hpp"
#include "game/online/pantallas_web.hpp"
#include "game/online/rankings.hpp"
#include "game/online/retos.hpp"
#include "game/online/version.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/rooms.hpp"
#ifdef TUMBOLT_TEST_BUILD
#include "game/online/web_review.hpp"
#endif

namespace game {

namespace {

// Copies the name, so the view passed in need not outlive the call. populate is a plain function
// pointer: a lambda given here cannot capture anything.
tb::RoomDef sala(std::string_view name, void (*populate)(tb::World&)) {
    tb::RoomDef d;
    d.name = std::string(name);
    d.populate = populate;
    return d;
}

// Rooms that a dialog's dark exit can lead to open from black.
template <class T> void con_fundido(tb::World& w) {
    // Each instantiation is an ordinary function with the screen type built in, so its address
    // fits the populate pointer that sala takes.
    w.create<T>(0, 0);
    w.create<ctrl_fade_out>(0, 0);
}

// Files a factory under the type's own kind id, so code that holds only a number can create the
// object. Registering the same id again replaces the earlier factory.
template <class T> void por_numero(Game& g) {
    g.hooks.objetos_por_numero[T::kind_info.id] = [](tb::World& wd, double x, double y) {
        return wd.create<T>(x, y);
    };
}

void registrar_galeria(Game& game) {
    tb::World& w = game.world;
    w.add_room(sala("rm_galeria_online_view", con_fundido<galeria_online_readme>));
    w.add_room(sala("rm_galeria_online_download", con_fundido<galeria_online_download>));
    w.add_room(sala("rm_galeria_online_upload", con_fundido<galeria_online_upload>));
    por_numero<alert_personajes_subiendo>(game);
    por_numero<alert_personajes_bajando>(game);
    por_numero<alert_reporte_skin_enviado>(game);
    por_numero<alert_enviar_like>(game);
    por_numero<alert_personajes_eliminando>(game);
    // Creates a new object on each call, without looking for one that already exists.
    game.hooks.crear_galeria_online_loading = [&w] { w.create<galeria_online_loading>(0, 0); };
    // Hands out a copy of the tags, so the caller's list stays valid after the upload screen is
    // gone; without that screen the list is empty.
    game.hooks.galeria_online_upload_tags = [&w] {
        const auto* f = w.first<galeria_online_upload>();
        return f ? f->tags : std::vector<std::string>{};
    };
}

// Sees only the rooms added before the call, so it belongs after the real registrations. The name
// is read before def is moved into the table.
void si_falta(Game& g, tb::RoomDef def) {
    if (g.world.room_id(def.name) == tb::no_room) g.world.add_room(std::move(def));
}

void registrar_retos(Game& game) {
    tb::World& w = game.world;
    w.add_room(sala("rm_lista_retos", con_fundido<lista_retos>));
    w.add_room(sala("rm_reto_buscar_oponente", con_fundido<buscar_usuarios_escribir>));
    w.add_room(sala("rm_reto_resultado", con_fundido<ctrl_reto_resultado>));
    por_numero<pregunta_agregar_reto>(game);
    ShellHooks& h = game.hooks;
    // Appended, not assigned, so other extras of the menu room are kept. A second registration
    // would add a second notifications object.
    h.room_extras["rm_menu"].push_back(
        [](tb::World& wd) { (void)wd.create<notificaciones_retos>(0, 0); });
    h.lista_retos_fila = [&w] {
        RetoElegido r;
        const auto* l = w.first<lista_retos>();
        // With no list, or a row index at or past the end, the default RetoElegido goes back:
        // three entries and newi 3 give the default, newi 2 gives the last entry.
        if (!l || l->newi >= l->tu_turno.size()) return r;
        const EntradaReto& e = l->tu_turno[l->newi];
        r.newid = e.id;
        r.newnamae = e.rival;
        r.newestado = e.campo2;
        // atof never throws: text that does not start with a number gives 0, and "12.5x" gives
        // 12.5.
        r.other_record = std::atof(e.campo3.c_str());
        return r;
    };
    h.lista_retos_clicado_0 = [&w] { w.each<lista_retos>([](lista_retos& l) { l.clicado = 0; }); };
    h.buscar_usuarios_clicado_0 = [&w] {
        w.each<buscar_usuarios>([](buscar_usuarios& b) { b.clicado = 0; });
    };
    // The pointer leads into the live screen object, so the caller can edit the text in place but
    // must ask again instead of keeping it; it dangles once the screen is destroyed.
    h.buscar_usuarios_escribir_busqueda = [&w]() -> std::string* {
        auto* e = w.first<buscar_usuarios_escribir>();
        return e ? &e->busqueda : nullptr;
    };
}

} // namespace

void register_online_rooms(Game& game) {
    tb::World& w = game.world;
    w.add_room(sala(room::load_data, con_fundido<load_data>));
    w.add_room(sala(room::load_data_pre, con_fundido<load_data_pre>));
    w.add_room(sala(room::load_data_reg, con_fundido<load_data_reg>));
    w.add_room(
        sala(room::multijugador_online_espera, con_fundido<multijugador_online_check_version>));
    // The two rankings are populated without a ctrl_fade_out, unlike the rooms made through
    // con_fundido.
    w.add_room(sala(room::ranking1, [](tb::World& wd) { wd.create<ranking1>(0, 0); }));
    w.add_room(sala(room::ranking2, [](tb::World& wd) { wd.create<ranking2>(0, 0); }));
    w.add_room(sala(room::gastar_bonus_vidas, con_fundido<ctrl_bonus_credits_lives>));
    register_lan_rooms(game);

    por_numero<alert_activando_bonus_vidas>(game);
    registrar_galeria(game);
    registrar_retos(game);

    // Where the alerts and the offer lead, until their own screens are registered.
    si_falta(game, sala(room::configuracion, [](tb::World& wd) {
                 wd.create<placeholder_screen>(0, 0, std::string(room::menu));
                 wd.create<ctrl_fade_out>(0, 0);
             }));
    si_falta(game, sala(room::play, [](tb::World& wd) {
                 wd.create<placeholder_screen>(0, 0, std::string(room::menu));
                 wd.create<ctrl_fade_out>(0, 0);
             }));
#ifdef TUMBOLT_TEST_BUILD
    // The name test keeps a repeated registration from adding the room twice.
    if (w.room_id("rm_web_review") == tb::no_room) add_web_review_room(w);
#endif
}

} // namespace game
