#pragma once
// Dialog tests: the whole-game harness in a plain 900 x 603 room with the real text tables,
// stand-in rooms, and stand-ins for the screen objects that open dialogs and the text entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/canvas.hpp"
#include "engine/input/input.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/game.hpp"
#include "tests/support/game_harness.hpp"

namespace dlgtest {

/// A screen object of another part, found by its kind name.
template <int Id> class Screen : public game::Object {
  public:
    void on_alarm(int i) override { fired.push_back({i, world().frame()}); }
    void on_async(const tb::AsyncEvent& e) override { replies.push_back({e.id, world().frame()}); }
    std::vector<std::pair<int, std::uint64_t>> fired, replies;
};

#define DLG_SCREEN(Name, Id)                                                                       \
    class Name : public Screen<Id> {                                                               \
        TB_KIND(Name, game::Object, Id)                                                            \
    };
DLG_SCREEN(CharEditor_CTRL, 9801)
DLG_SCREEN(player_select, 9802)
DLG_SCREEN(load_data_pre, 9803)
DLG_SCREEN(load_data_reg, 9804)
DLG_SCREEN(galeria_online_download, 9805)
DLG_SCREEN(multijugador_online_espera, 9806)
DLG_SCREEN(buscar_usuarios_escribir, 9807)
DLG_SCREEN(lista_retos, 9808)
DLG_SCREEN(pantalla, 9809)
#undef DLG_SCREEN

inline const char* const rooms[] = {"rm_test",
                                    "rm_inicio",
                                    "rm_menu",
                                    "rm_character_editor",
                                    "rm_character_list",
                                    "rm_galeria_online",
                                    "rm_galeria_online_view",
                                    "rm_galeria_online_upload",
                                    "rm_multijugador_online_espera",
                                    "rm_multijugador_online_espera2",
                                    "rm_configuracion",
                                    "rm_load_data",
                                    "rm_load_data_pre",
                                    "rm_load_data_reg",
                                    "rm_titlescreen",
                                    "rm_play",
                                    "rm_gastar_bonus_vidas",
                                    "rm_intro_3"};

class Fixture : public ::testing::Test {
  protected:
    Fixture() : harness(options()) {
        harness.stand_in_rooms(rooms, 900, 603);
        enter("rm_test");
    }
    static tbtest::GameOptions options() {
        tbtest::GameOptions o;
        o.screen_w = 900;
        o.screen_h = 603;
        o.texts = true;
        return o;
    }

    void enter(const char* room) { harness.enter(room); }
    [[nodiscard]] std::uint64_t next() const { return g.world.frame() + 1; }
    void step(int n = 1) { harness.step(n); }

    // Input in the coming frame (or `at` frames from now).
    void ev(tb::InputEvent::Type t, int code, double x = 0, double y = 0, int at = 1,
            std::string text = {}) {
        harness.send(tbtest::ev::make(t, code, x, y, std::move(text)), at);
    }
    /// Left button pressed over (x, y) now and released in the next frame; steps both frames.
    void click(double x, double y) { harness.click(x, y); }
    void key_tap(int k) { harness.key_tap(k); }
    void type(const std::string& text) { harness.type(text); }

    template <class T> T* dialog() { return g.world.first<T>(); }
    game::boton_base* open(int number) {
        return g.world.get<game::boton_base>(game::crear_por_numero(g, number, 0, 0));
    }
    /// Steps until the open dialog is open (state 4); false if it never is.
    bool run_to_open(game::boton_base* d, int limit = 80) {
        for (int i = 0; i < limit && d->animation != 4; ++i)
            step();
        return d->animation == 4;
    }
    /// Where option k of a column dialog with n options stands on a 900 x 603 screen.
    static std::pair<double, double> column_option(int n, int k) {
        const double base = n == 3 ? 301.5 : n == 2 ? 301.5 + 70 : 301.5 + 140;
        return {450, base + 100 * (k - 1)};
    }
    /// Opens dialog `number`, waits for it, presses option k of n and runs it to its end.
    void answer(int number, int n, int k) {
        game::boton_base* d = open(number);
        ASSERT_TRUE(d);
        ASSERT_TRUE(run_to_open(d));
        auto [x, y] = column_option(n, k);
        click(x, y);
        step(60);
    }

    tbtest::GameHarness harness;
    tbtest::HarnessCanvas& canvas = harness.canvas;
    game::Game& g = *harness.game;
};

} // namespace dlgtest
