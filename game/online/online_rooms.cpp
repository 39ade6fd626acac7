#include "game/online/online_rooms.hpp"

#include "game/online/bonus_vidas.hpp"
#include "game/online/cuentas.hpp"
#include "game/online/lobby_lan.hpp"
#include "game/online/pantallas_web.hpp"
#include "game/online/rankings.hpp"
#include "game/online/version.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/rooms.hpp"
#ifdef TUMBOLT_TEST_BUILD
#include "game/online/web_review.hpp"
#endif

namespace game {

namespace {

tb::RoomDef sala(std::string_view name, void (*populate)(tb::World&)) {
    tb::RoomDef d;
    d.name = std::string(name);
    d.populate = populate;
    return d;
}

// Rooms that a dialog's dark exit can lead to open from black.
template <class T> void con_fundido(tb::World& w) {
    w.create<T>(0, 0);
    w.create<ctrl_fade_out>(0, 0);
}

void si_falta(Game& g, tb::RoomDef def) {
    if (g.world.room_id(def.name) == tb::no_room) g.world.add_room(std::move(def));
}

} // namespace

void register_online_rooms(Game& game) {
    tb::World& w = game.world;
    w.add_room(sala(room::load_data, con_fundido<load_data>));
    w.add_room(sala(room::load_data_pre, con_fundido<load_data_pre>));
    w.add_room(sala(room::load_data_reg, con_fundido<load_data_reg>));
    w.add_room(
        sala(room::multijugador_online_espera, con_fundido<multijugador_online_check_version>));
    w.add_room(sala(room::ranking1, [](tb::World& wd) { wd.create<ranking1>(0, 0); }));
    w.add_room(sala(room::ranking2, [](tb::World& wd) { wd.create<ranking2>(0, 0); }));
    w.add_room(sala(room::gastar_bonus_vidas, con_fundido<ctrl_bonus_credits_lives>));
    register_lan_rooms(game);

    game.hooks.objetos_por_numero[alert_activando_bonus_vidas::kind_info.id] =
        [](tb::World& wd, double x, double y) {
            return wd.create<alert_activando_bonus_vidas>(x, y);
        };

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
    if (w.room_id("rm_web_review") == tb::no_room) add_web_review_room(w);
#endif
}

} // namespace game
