#pragma once
// A game on a recording canvas whose one-pixel readback answers from a table, with the real
// sprite manifest and texts, the character rooms registered and scripted pointer input.
#include <gtest/gtest.h>

#include <map>

#include "engine/io/files.hpp"
#include "game/characters/carpeta_personaje.hpp"
#include "game/characters/character_rooms.hpp"
#include "game/shell/game.hpp"
#include "tests/game/characters/character_fixture.hpp"

namespace pantallas {

namespace fs = std::filesystem;

/// Records what is drawn; draw_getpixel gives the colour set for a pixel (grey elsewhere).
class PixelCanvas : public tb::RecordingCanvas {
  public:
    using RecordingCanvas::RecordingCanvas;
    [[nodiscard]] tb::Color draw_getpixel(int x, int y) const override {
        leidos.emplace_back(x, y);
        const auto it = pixels.find({x, y});
        return it == pixels.end() ? tb::c_gray : it->second;
    }
    std::map<std::pair<int, int>, tb::Color> pixels;
    mutable std::vector<std::pair<int, int>> leidos;
};

class PantallaTest : public ::testing::Test {
  protected:
    explicit PantallaTest(tb::io::Platform plataforma = tb::io::Platform::Desktop) {
        static int n = 0;
        work = fs::temp_directory_path() /
               ("tumbolt_pantallas_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::remove_all(work);
        fs::create_directories(work);
        const auto manifest =
            tb::io::read_text_file(fs::path(TUMBOLT_ASSET_DIR) / "sprites" / "manifest");
        if (manifest) {
            EXPECT_EQ(sprites.parse(*manifest), std::nullopt);
        }
        game::Services s;
        s.images = &png;
        s.platform = plataforma;
        g = std::make_unique<game::Game>(canvas, audio, game::Paths{TUMBOLT_ASSET_DIR, work}, s);
        (void)g->texts.cargar_idiomas(TUMBOLT_ASSET_DIR);
        g->global.idioma = 1;
        game::register_character_rooms(*g);
        for (const char* r :
             {"rm_menu", "rm_select_level", "rm_menu_aventura", "rm_galeria_online_upload",
              "rm_galeria_online_view", "rm_multijugador_online_espera"}) {
            tb::RoomDef d;
            d.name = r;
            g->world.add_room(d);
        }
        g->world.set_input_source(&script);
    }
    ~PantallaTest() override {
        g.reset();
        std::error_code ec;
        fs::remove_all(work, ec);
    }

    /// A character folder with a name, all parts one colour.
    std::string crear_personaje(const std::string& nombre, tb::Color color = tb::c_white) {
        game::colores_personaje c{color, color, color, color, color, color, color};
        g->global.archivo_editor = "";
        const auto id = game::save_character(*g, nombre, c, game::garabato_transparente(), "");
        EXPECT_TRUE(id.has_value());
        return id.value_or("");
    }
    void entrar(const char* room) { g->world.enter_room(g->world.room_id(room)); }
    [[nodiscard]] std::string room() const { return std::string(g->world.room_name()); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            g->world.step_frame();
    }

    // Input, taking effect on the next frame.
    void add(tb::InputEvent::Type t, double x = 0, double y = 0, int code = 0) {
        tb::InputEvent e;
        e.type = t;
        e.x = x;
        e.y = y;
        e.code = code;
        script.add(g->world.frame() + 1, e);
    }
    void mover(double x, double y) { add(tb::InputEvent::Type::PointerMove, x, y); }
    void pulsar() { add(tb::InputEvent::Type::ButtonDown); }
    void soltar() { add(tb::InputEvent::Type::ButtonUp); }
    void tecla(int k, bool down) {
        add(down ? tb::InputEvent::Type::KeyDown : tb::InputEvent::Type::KeyUp, 0, 0, k);
    }
    /// Moves there, presses for one frame and releases the next.
    void click(double x, double y) {
        mover(x, y);
        pulsar();
        step();
        soltar();
        step();
    }

    fs::path work;
    chartest::FakePng png;
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    PixelCanvas canvas{sprites, fonts};
    tb::NullAudio audio;
    tb::ScriptedInput script;
    std::unique_ptr<game::Game> g;
};

} // namespace pantallas
