#include "game/frontend/frontend_rooms.hpp"

#include <string>

#include "game/frontend/ajustes.hpp"
#include "game/frontend/comun.hpp"
#include "game/frontend/escenas.hpp"
#include "game/frontend/final.hpp"
#include "game/frontend/menu_aventura.hpp"
#include "game/frontend/menu_principal.hpp"
#include "game/frontend/monedas.hpp"
#include "game/frontend/titulo.hpp"
#include "game/shell/adverts.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/rooms.hpp"

namespace game {

namespace {

using Poblar = void (*)(tb::World&);

/// A front-end room: its own objects, the fade from black, then what later parts add to it.
tb::RoomDef sala(const char* nombre, Poblar propios) {
    tb::RoomDef d;
    d.name = nombre;
    d.populate = [nombre = std::string(nombre), propios](tb::World& w) {
        propios(w);
        (void)w.create<ctrl_fade_out>(0, 0);
        const Game& g = *static_cast<Game*>(w.user());
        if (const auto it = g.hooks.room_extras.find(nombre); it != g.hooks.room_extras.end())
            for (const auto& crear : it->second)
                crear(w);
    };
    return d;
}

} // namespace

void register_frontend_rooms(Game& game) {
    tb::World& w = game.world;
    w.add_room(
        sala(rm_intro_idioma, [](tb::World& wd) { (void)wd.create<control_intro_idioma>(0, 0); }));
    w.add_room(sala(rm_titlescreen, [](tb::World& wd) {
        (void)wd.create<CTRL_titlescreen>(0, 0);
        // The trophies stand down the right side; they keep 80 px from the view's right edge.
        (void)wd.create<trofeo_bonus_aventura>(0, 236);
        (void)wd.create<trofeo_bonus_contrarreloj>(0, 316);
        (void)wd.create<trofeo_bonus_extrahard>(0, 396);
    }));
    w.add_room(sala(rm_menu, [](tb::World& wd) {
        (void)wd.create<menuscreenCTRL>(0, 0);
        (void)wd.create<contador_monedas_menus>(0, 0);
        (void)wd.create<icono_cofre_menu_ppal>(0, 0);
    }));
    w.add_room(sala(rm_menu_cofre, [](tb::World& wd) {
        (void)wd.create<ctrl_menu_cofresito>(0, 0);
        (void)wd.create<contador_monedas_menus>(0, 0);
        (void)wd.create<publicidad_intersticial>(0, 0);
    }));
    w.add_room(sala(rm_configuracion, [](tb::World& wd) { (void)wd.create<configuracion>(0, 0); }));
    w.add_room(sala(rm_sensibilidad_tactil,
                    [](tb::World& wd) { (void)wd.create<ctrl_menu_sensibilidad>(0, 0); }));
    w.add_room(
        sala(rm_final_del_juego, [](tb::World& wd) { (void)wd.create<ending_of_the_game>(0, 0); }));
    w.add_room(sala(rm_credits, [](tb::World& wd) { (void)wd.create<credits>(0, 0); }));

    register_campaign_rooms(game);
    suplente(game, "rm_ranking1", rm_menu);
    suplente(game, "rm_lista_retos", rm_menu);
    suplente(game, "rm_load_data_pre", rm_configuracion);
    suplente(game, "rm_load_data_reg", rm_configuracion);
    // The rooms the menus lead to that are not built yet, so no way out of a menu stops on a
    // covered screen.
    suplente(game, "rm_menu_aventura", rm_menu);
    suplente(game, "rm_select_level", rm_menu);
    suplente(game, "rm_multijugador_online_espera", rm_menu);
    suplente(game, "rm_galeria_online_view", rm_menu);

    game.hooks.sumador_monedas_menus = crear_sumador_monedas;
    register_cutscene_rooms(game);
}

} // namespace game
