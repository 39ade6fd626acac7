#pragma once
// A game in a plain room with the real text tables, scripted input added frame by frame, and
// stand-ins for the screen objects that open dialogs and the text entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw/canvas.hpp"
#include "engine/input/input.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/game.hpp"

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
    Fixture() : dir_(make_dir()), g(canvas, audio, {TUMBOLT_ASSET_DIR, dir_}) {
        (void)g.texts.cargar_idiomas(TUMBOLT_ASSET_DIR);
        g.global.idioma = 1;
        canvas.set_screen_size(900, 603);
        for (const char* r : rooms) {
            tb::RoomDef d;
            d.name = r;
            d.width = 900;
            d.height = 603;
            g.world.add_room(std::move(d));
        }
        g.world.set_input_source(&script);
        enter("rm_test");
    }
    ~Fixture() override { std::filesystem::remove_all(dir_); }

    void enter(const char* room) { g.world.enter_room(g.world.room_id(room)); }
    [[nodiscard]] std::uint64_t next() const { return g.world.frame() + 1; }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            g.world.step_frame();
    }

    // Input in the coming frame (or `at` frames from now).
    void ev(tb::InputEvent::Type t, int code, double x = 0, double y = 0, int at = 1,
            std::string text = {}) {
        tb::InputEvent e;
        e.type = t;
        e.code = code;
        e.x = x;
        e.y = y;
        e.text = std::move(text);
        script.add(g.world.frame() + static_cast<std::uint64_t>(at), e);
    }
    /// Left button pressed over (x, y) now and released in the next frame; steps both frames.
    void click(double x, double y) {
        ev(tb::InputEvent::Type::PointerMove, 0, x, y);
        ev(tb::InputEvent::Type::ButtonDown, 0);
        ev(tb::InputEvent::Type::ButtonUp, 0, 0, 0, 2);
        step(2);
    }
    void key_tap(int k) {
        ev(tb::InputEvent::Type::KeyDown, k);
        ev(tb::InputEvent::Type::KeyUp, k, 0, 0, 2);
        step(2);
    }
    void type(const std::string& text) {
        ev(tb::InputEvent::Type::Text, 0, 0, 0, 1, text);
        step();
    }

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

    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::RecordingCanvas canvas{sprites, fonts};
    tb::NullAudio audio;

  private:
    static std::filesystem::path make_dir() {
        static int n = 0;
        auto p = std::filesystem::temp_directory_path() /
                 ("tumbolt_dialogs_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(p);
        return p;
    }
    std::filesystem::path dir_;

  protected:
    game::Game g;
    tb::ScriptedInput script;
};

} // namespace dlgtest
