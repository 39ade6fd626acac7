#pragma once
// A whole game with the shell's, the characters' and the front end's rooms, the real sprite
// manifest (so picture buttons have their sizes) and both text tables, driven by pointer and
// key events queued for the coming frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/io/files.hpp"
#include "game/characters/character_rooms.hpp"
#include "game/frontend/frontend_rooms.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/rooms.hpp"
#include "tests/support/game_harness.hpp"

namespace fe {

class FrontendTest : public ::testing::Test {
  protected:
    explicit FrontendTest(tbtest::GameOptions o = {}) : h(o) {
        const auto manifest = tb::io::read_text_file(std::filesystem::path(TUMBOLT_ASSET_DIR) /
                                                     "sprites" / "manifest");
        EXPECT_EQ(h.sprites.parse(manifest.value_or("")), std::nullopt);
        (void)h.game->texts.cargar_idiomas(TUMBOLT_ASSET_DIR);
        game::register_shell_rooms(*h.game);
        game::register_character_rooms(*h.game);
        game::register_frontend_rooms(*h.game);
        h.global().idioma = 1;
        h.world().set_input_source(&input);
    }

    void entrar(const char* room) { h.world().enter_room(h.world().room_id(room)); }
    [[nodiscard]] std::string room() const { return h.room(); }
    void step(int n = 1) { h.step(n); }

    // Input, taking effect on the next frame.
    void add(tb::InputEvent::Type t, double x = 0, double y = 0, int code = 0) {
        tb::InputEvent e;
        e.type = t;
        e.x = x;
        e.y = y;
        e.code = code;
        input.add(h.world().frame() + 1, e);
    }
    /// Moves there and presses (one frame), then releases (the next): the release frame is the
    /// last one stepped.
    void click(double x, double y) {
        add(tb::InputEvent::Type::PointerMove, x, y);
        add(tb::InputEvent::Type::ButtonDown);
        step();
        add(tb::InputEvent::Type::ButtonUp);
        step();
    }
    void key(int k, bool down) {
        add(down ? tb::InputEvent::Type::KeyDown : tb::InputEvent::Type::KeyUp, 0, 0, k);
    }

    /// The open dialog's object number, or -1.
    [[nodiscard]] int dialogo_abierto() const {
        const auto* d = h.world().first<game::boton_base>();
        return d ? static_cast<int>(d->kind()) : -1;
    }
    /// Closes the open dialog at once, running its end (no option chosen).
    void cerrar_dialogo() {
        if (auto* d = h.world().first<game::boton_base>()) d->terminar_ya();
        step();
    }

    tbtest::GameHarness h;
    tb::ScriptedInput input;
};

} // namespace fe
