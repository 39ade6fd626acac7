#pragma once
// A whole game with the web screens' rooms and a scripted web service, entered room by room,
// with the real text tables (English), input added frame by frame, and the part's opening
// scenes as empty rooms "rm_intro_0" .. "rm_intro_7".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/draw/asset_tables.hpp"
#include "engine/input/input.hpp"
#include "game/online/online_rooms.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/rooms.hpp"
#include "game/shell/text_entry.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/scripted_http.hpp"

namespace webtest {

class Web : public ::testing::Test {
  protected:
    Web() { build(tb::io::Platform::Desktop); }

    /// A fresh game on `platform` (the scripted service and its log stay).
    void build(tb::io::Platform platform) {
        tbtest::GameOptions o;
        o.platform = platform;
        o.http = servicio ? servicio : &http;
        h = std::make_unique<tbtest::GameHarness>(o);
        if (con_sprites) {
            EXPECT_FALSE(tb::load_sprite_manifest(TUMBOLT_ASSET_DIR, h->sprites));
        }
        game::Game& g = *h->game;
        g.services.images = images;
        if (!base1.empty()) {
            g.services.base_servicio_1 = base1;
            g.services.base_servicio_2 = base2;
        }
        (void)g.texts.cargar_idiomas(g.paths.assets);
        g.global.idioma = 1;
        game::register_shell_rooms(g);
        game::register_online_rooms(g);
        for (const char* r :
             {"rm_character_list", "rm_galeria_online", "rm_intro_0", "rm_intro_1", "rm_intro_2",
              "rm_intro_3", "rm_intro_4", "rm_intro_5", "rm_intro_6", "rm_intro_7"}) {
            tb::RoomDef d;
            d.name = r;
            g.world.add_room(std::move(d));
        }
        g.hooks.get_intro = [](int k) { return "rm_intro_" + std::to_string(k); };
        script = tb::ScriptedInput{};
        g.world.set_input_source(&script);
    }

    [[nodiscard]] game::Global& gl() const { return h->global(); }
    [[nodiscard]] tb::World& world() const { return h->world(); }
    [[nodiscard]] std::string room() const { return h->room(); }

    /// Enters a registered room now (its objects are created at once).
    void go(const char* name) { world().enter_room(world().room_id(name)); }
    void step(int n = 1) { h->step(n); }
    bool run_until(int frames, const std::function<bool()>& cond) {
        return h->run_until(frames, cond);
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
        script.add(world().frame() + static_cast<std::uint64_t>(at), e);
    }
    /// The left button pressed over (x, y) in the next frame and released in the one after.
    void click(double x, double y) {
        ev(tb::InputEvent::Type::PointerMove, 0, x, y);
        ev(tb::InputEvent::Type::ButtonDown, 0);
        ev(tb::InputEvent::Type::ButtonUp, 0, 0, 0, 2);
        step(2);
    }
    /// Types into the open text entry and accepts with Enter; runs the entry to its end.
    void enter_text(const std::string& text) {
        ASSERT_TRUE(run_until(60, [&] { return entry_editing(); })) << "no text entry open";
        ev(tb::InputEvent::Type::Text, 0, 0, 0, 1, text);
        step();
        ev(tb::InputEvent::Type::KeyDown, tb::vk_enter);
        ev(tb::InputEvent::Type::KeyUp, tb::vk_enter, 0, 0, 2);
        ASSERT_TRUE(run_until(40, [&] { return !entry_open(); }));
    }
    [[nodiscard]] bool entry_open() const { return world().any<game::escribir_estandar>(); }
    [[nodiscard]] bool entry_editing() const {
        const game::escribir_estandar* e = world().first<game::escribir_estandar>();
        return e && e->subir == 1;
    }
    /// What the open text entry shows in its band when it opens.
    [[nodiscard]] std::string entry_buffer() const { return world().input().keyboard_string; }

    /// The object number of the open dialog, or -1.
    [[nodiscard]] int dialog() const {
        const game::boton_base* d = world().first<game::boton_base>();
        return d ? d->kind() : -1;
    }
    [[nodiscard]] game::boton_base* dialog_object() const {
        return world().first<game::boton_base>();
    }
    /// Waits for the open dialog to unfold and takes its option k (1 to 4); runs it to its end.
    void choose(int k) {
        game::boton_base* d = dialog_object();
        ASSERT_TRUE(d) << "no dialog open";
        ASSERT_TRUE(run_until(80, [&] { return d->animation == 4; }));
        const tb::Handle id = d->id();
        d->event_user(k - 1);
        ASSERT_TRUE(run_until(60, [&] { return !world().exists(id); }));
        step();
    }
    /// Waits for the open dialog to unfold and presses its one option; runs it to its end.
    void accept() {
        game::boton_base* d = dialog_object();
        ASSERT_TRUE(d) << "no dialog open";
        ASSERT_TRUE(run_until(80, [&] { return d->animation == 4 && !d->option1.empty(); }));
        const game::ui::ScreenSize s = game::ui::screen_size(world());
        const tb::Handle id = d->id();
        click(s.w / 2, s.h / 2 + 140);
        ASSERT_TRUE(run_until(60, [&] { return !world().exists(id); }));
        step();
    }

    tbtest::ScriptedHttp http;
    // Another web service in place of the scripted one, at these bases (set before build).
    tb::io::Http* servicio = nullptr;
    std::string base1, base2;
    tb::ImageCodec* images = nullptr; // the picture codec (set before build)
    bool con_sprites = false;         // the sprites' sizes from the manifest, for picture buttons
    std::unique_ptr<tbtest::GameHarness> h;
    tb::ScriptedInput script;
};

} // namespace webtest
