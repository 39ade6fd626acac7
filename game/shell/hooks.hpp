#pragma once
// Routines and screen fields that the dialogs, the action codes and the text entry reach in
// other parts of the game. Each hook is named after the routine or the object it stands for;
// the part that owns it plugs it in when it is built. An empty hook means "that routine does
// nothing yet" or, for a screen object, "no such object exists", so the code that calls it
// behaves as the game does when the object is absent.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/world.hpp"

namespace game {

/// The challenge-list row that `pregunta_empezar_reto` copies when it opens.
struct RetoElegido {
    double other_record = 0; // the rival's time (frames)
    std::string newid;       // the challenge's id
    std::string newnamae;    // the rival's name
    std::string newestado;   // the challenge's state, "0" or "1"
};

struct ShellHooks {
    // ---- fields and routines of screen objects. Whether the object exists is asked of the
    // world by its kind name (find_object_named), so these only act on it ----
    /// `borrar_trazos` / `borrar_colores` on every `CharEditor_CTRL`.
    std::function<void()> borrar_trazos;
    std::function<void()> borrar_colores;
    /// `save_character` on the editor: the saved folder's bare id.
    std::function<std::string()> save_character;
    /// Sets the editor's `can_move_mouse` and `current_part`.
    std::function<void(int can_move_mouse, int current_part)> editor_herramienta;
    /// The editor's `namae`.
    std::function<std::string*()> editor_namae;
    /// `clicado` = 0 on every `buscar_usuarios` / every `lista_retos`.
    std::function<void()> buscar_usuarios_clicado_0;
    std::function<void()> lista_retos_clicado_0;
    /// The row `newi` of `lista_retos`.
    std::function<RetoElegido()> lista_retos_fila;
    /// The keywords `tags` 0 to `i_tag` - 1 of `galeria_online_upload`.
    std::function<std::vector<std::string>()> galeria_online_upload_tags;
    /// The `busqueda` of `buscar_usuarios_escribir`.
    std::function<std::string*()> buscar_usuarios_escribir_busqueda;
    /// Creates `galeria_online_loading` at (0, 0).
    std::function<void()> crear_galeria_online_loading;
    /// `get_intro(k)`: the room name of campaign part k's intro cut-scene (k 0-7).
    std::function<std::string(int k)> get_intro;
    /// Creates the LAN role choice `multijugador_online_espera` at (0, 0): what the version
    /// gate opens when the service names the running version.
    std::function<tb::Handle(tb::World&)> crear_multijugador_online_espera;
    /// The LAN match's link, run by `online_play_controller`: its step and its networking
    /// event, with its count of frames since the other machine was last heard.
    std::function<void(tb::World&, int& sin_noticias)> online_play_paso;
    std::function<void(tb::World&, int& sin_noticias, const tb::AsyncEvent&)> online_play_red;

    /// Objects made by number that live in other parts (the online dialogs 215, 228, 229,
    /// 230, 233, 235, 267): number -> creation at (x, y).
    std::map<int, std::function<tb::Handle(tb::World&, double x, double y)>> objetos_por_numero;
    /// Objects of other parts that a screen makes by kind name (the challenge result's
    /// `confeti` and `tristeza_perdedor`): name -> creation at (x, y). None by default.
    std::map<std::string, std::function<tb::Handle(tb::World&, double x, double y)>, std::less<>>
        objetos_por_nombre;

    // ---- seams of the front end ----
    /// Creations that later parts add to a front-end room, by room name, run in order after
    /// the room's own objects (the challenge marker on `rm_menu`, the version check on
    /// `rm_titlescreen`). None by default.
    std::map<std::string, std::vector<std::function<void(tb::World&)>>, std::less<>> room_extras;
    /// The version label's `mensaje` while that label exists, else none. By default there is
    /// no label and the title screen draws no version line.
    std::function<std::optional<std::string>(const tb::World&)> version_mensaje;
    /// `sumador_monedas_menus`: the end of a match and the challenge result call it to give
    /// the winner's coin; it creates the coin adder only while none exists, so one screen gives
    /// one coin. The front end plugs it in; by default (no front end) it does nothing.
    std::function<void(tb::World&)> sumador_monedas_menus;

    // ---- seams of the LAN link ----
    /// `cerrar_conexion`: closes the LAN link (the end of match's Exit in a LAN battle). The
    /// LAN work plugs it in; by default there is no link to close and it does nothing.
    std::function<void(tb::World&)> cerrar_conexion;
    /// Called once per match answer with its echoed clock, its mirror hash and its number of
    /// registry entries: on the host for each answer it writes, on the client right after it
    /// applies one. Test tools log these to
    /// compare the two machines; by default nothing listens.
    std::function<void(std::uint32_t reloj, std::uint64_t hash, int entradas)> registro_respuesta;
};

} // namespace game
