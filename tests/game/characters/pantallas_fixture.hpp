#pragma once
// Character screens: the whole-game harness with the real sprite manifest and texts, a
// readback answering from a table (grey elsewhere), the character rooms registered beside
// stand-ins for the rooms they lead to, and scripted pointer input.
#include <gtest/gtest.h>

#include "engine/io/files.hpp"
#include "game/characters/carpeta_personaje.hpp"
#include "game/characters/character_rooms.hpp"
#include "game/shell/game.hpp"
#include "tests/game/characters/character_fixture.hpp"
#include "tests/support/game_harness.hpp"

namespace pantallas {

namespace fs = std::filesystem;

class PantallaTest : public ::testing::Test {
  protected:
    explicit PantallaTest(tb::io::Platform plataforma = tb::io::Platform::Desktop)
        : harness(options(plataforma)) {
        canvas.elsewhere = tb::c_gray;
        game::register_character_rooms(*g);
        harness.stand_in_rooms({"rm_menu", "rm_select_level", "rm_menu_aventura",
                                "rm_galeria_online_upload", "rm_galeria_online_view",
                                "rm_multijugador_online_espera"});
    }
    static tbtest::GameOptions options(tb::io::Platform plataforma) {
        tbtest::GameOptions o;
        o.platform = plataforma;
        o.assets = true;
        o.texts = true;
        o.stand_in_png = true;
        return o;
    }

    /// A character folder with a name, all parts one colour.
    std::string crear_personaje(const std::string& nombre, tb::Color color = tb::c_white) {
        game::colores_personaje c{color, color, color, color, color, color, color};
        g->global.archivo_editor = "";
        const auto id = game::save_character(*g, nombre, c, game::garabato_transparente(), "");
        EXPECT_TRUE(id.has_value());
        return id.value_or("");
    }
    void entrar(const char* room) { harness.enter(room); }
    [[nodiscard]] std::string room() const { return harness.room(); }
    void step(int n = 1) { harness.step(n); }

    // Input, taking effect on the next frame.
    void mover(double x, double y) { harness.send(tbtest::ev::move(x, y)); }
    void pulsar() { harness.send(tbtest::ev::down()); }
    void soltar() { harness.send(tbtest::ev::up()); }
    void tecla(int k, bool down) {
        harness.send(down ? tbtest::ev::key_down(k) : tbtest::ev::key_up(k));
    }
    /// Moves there, presses for one frame and releases the next.
    void click(double x, double y) { harness.click(x, y); }

    tbtest::GameHarness harness;
    const fs::path work = harness.work_folder();
    chartest::FakePng& png = harness.png;
    tbtest::HarnessCanvas& canvas = harness.canvas;
    std::unique_ptr<game::Game>& g = harness.game;
};

} // namespace pantallas
