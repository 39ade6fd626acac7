// The campaign's rooms: the part menu, the level menu, and a stand-in for the bonus-lives
// offer until the online rooms bring theirs.
#include <algorithm>
#include <string>

#include "game/frontend/menu_aventura.hpp"
#include "game/frontend/menu_aventura2.hpp"
#include "game/frontend/monedas.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/fades.hpp"

namespace game {

namespace {

/// Stands in for the bonus-lives offer: goes on at once to the part's opening scene, as the
/// offer does however it is left (to the match when no scenes are built).
class suplente_gastar_bonus_vidas : public Object {
    TB_KIND(suplente_gastar_bonus_vidas, Object, 5203)
  public:
    void on_create() override { alarm[0] = 1; }
    void on_alarm(int i) override {
        if (i != 0) return;
        const Game& g = game();
        if (g.hooks.get_intro)
            world().room_goto(g.hooks.get_intro(global().aventura_mundo_elegido - 1));
        else
            world().room_goto(room::play);
    }
};

template <class Ctrl> tb::RoomDef sala(const char* nombre, bool monedas) {
    tb::RoomDef d;
    d.name = nombre;
    d.populate = [nombre = std::string(nombre), monedas](tb::World& w) {
        (void)w.create<Ctrl>(0, 0);
        if (monedas) (void)w.create<contador_monedas_menus>(0, 0);
        (void)w.create<ctrl_fade_out>(0, 0);
        const Game& g = *static_cast<Game*>(w.user());
        if (const auto it = g.hooks.room_extras.find(nombre); it != g.hooks.room_extras.end())
            for (const auto& crear : it->second)
                crear(w);
    };
    return d;
}

void si_falta(Game& g, std::string_view nombre, std::function<void(tb::World&)> poblar) {
    if (g.world.room_id(nombre) != tb::no_room) return;
    tb::RoomDef d;
    d.name = std::string(nombre);
    d.populate = std::move(poblar);
    g.world.add_room(std::move(d));
}

#ifdef TUMBOLT_TEST_BUILD
/// Test builds: opens a campaign menu in a state worth looking at. The level grid shows part
/// `aventura_mundo_elegido` with its first four levels and its boss passed, the earlier parts
/// beaten; the part menu shows parts 1 to 5 beaten and 30 coins, its row at the left end when
/// `aventura_nivel_elegido` is 7 (the headless runner's `--level p-8`), else at the start.
class campana_review : public Object {
    TB_KIND(campana_review, Object, 5290)
  public:
    explicit campana_review(bool partes = false) : partes_(partes) {}
    void on_create() override { alarm[0] = 1; }
    void on_alarm(int i) override {
        if (i != 0) return;
        Global& g = global();
        const int parte = std::clamp(g.aventura_mundo_elegido, 1, partes_campana);
        for (int p = 0; p < (partes_ ? 5 : parte - 1); ++p)
            g.aventura_nivel_superado[static_cast<std::size_t>(p)].fill(1);
        if (partes_) {
            g.dinero = 30;
            g.remember_scroll_campaing =
                g.aventura_nivel_elegido == 7 ? scroll_minimo(g.game_width) : 64;
            world().room_goto(rm_menu_aventura);
            return;
        }
        for (const int k : {0, 1, 2, 3, 7})
            g.aventura_nivel_superado[static_cast<std::size_t>(parte - 1)]
                                     [static_cast<std::size_t>(k)] = 1;
        world().room_goto(rm_menu_aventura2);
    }

  private:
    bool partes_ = false;
};
#endif

} // namespace

void register_campaign_rooms(Game& game) {
    tb::World& w = game.world;
    w.add_room(sala<ctrl_menu_aventura>(rm_menu_aventura, true));
    w.add_room(sala<ctrl_menu_aventura2>(rm_menu_aventura2, false));
    si_falta(game, room::gastar_bonus_vidas,
             [](tb::World& wd) { (void)wd.create<suplente_gastar_bonus_vidas>(0, 0); });
#ifdef TUMBOLT_TEST_BUILD
    si_falta(game, "rm_campana_review",
             [](tb::World& wd) { (void)wd.create<campana_review>(0, 0, false); });
    si_falta(game, "rm_campana_review_partes",
             [](tb::World& wd) { (void)wd.create<campana_review>(0, 0, true); });
#endif
}

} // namespace game
