/*
 * Runs the text entry through its whole life on simulated frames: fade-in, editing, acceptance,
 * fade-out and delivery of the text. The kind of screen object present, together with a step
 * number in the globals, decides where the text comes from and where it goes, so the helper puts
 * both in place before it spawns the entry. Typing goes through the keyboard string that the
 * world's input holds, which the tests read and change directly. Most checks count frames, so the
 * helper's step counts and the entry's fade lengths have to change together.
 */
#include "game/shell/keyboard.hpp"
#include "game/shell/text_entry.hpp"
#include "tests/game/shell/dialog_fixture.hpp"

namespace dlgtest {
namespace {

using game::escribir_estandar;

class TextEntry : public Fixture {
  protected:
    /// Opens the entry from a screen object of kind T at `step`, then fades it in.
    template <class T> escribir_estandar* open_from(int paso = 0, const char* room = "rm_test") {
        // The 18 steps at the end cover the fade-in exactly, so the entry returned has just begun
        // to take input.
        enter(room);
        screen = g.world.spawn<T>(0, 0);
        g.global.escribiendo_login_paso_aux = paso;
        auto* e = g.world.spawn<escribir_estandar>(0, 0);
        step(18);
        return e;
    }
    /// Accepts with Enter and runs the entry to its end.
    void accept() {
        // The release is queued two frames after the press. Of the 21 steps, the first sees Enter
        // and starts the closing, and the other 20 run the fade until the entry is gone.
        ev(tb::InputEvent::Type::KeyDown, tb::vk_enter);
        ev(tb::InputEvent::Type::KeyUp, tb::vk_enter, 0, 0, 2);
        step(21);
    }
    [[nodiscard]] std::vector<std::string> band_texts() const { return canvas.texts(); }
    std::string& buffer() { return g.world.input().keyboard_string; }
    tb::Instance* screen = nullptr;
};

TEST_F(TextEntry, FadesAndEndsOnTheirFrames) {
    auto* e = open_from<pantalla>();
    EXPECT_EQ(e->subir, 1);
    EXPECT_EQ(e->alfa_c, 0);
    // The handle is kept because the entry is freed when it ends; after that only the handle may
    // be asked about.
    const tb::Handle h = e->id();
    ev(tb::InputEvent::Type::KeyDown, tb::vk_enter);
    step();
    EXPECT_EQ(e->subir, 2);
    step(17);
    EXPECT_EQ(e->subir, 3); // 18 frames of fading out
    step(2);                // the last two with the cover complete
    EXPECT_TRUE(g.world.exists(h));
    step(1);
    EXPECT_FALSE(g.world.exists(h)); // 20 frames after acceptance
}

// Enter goes down during the fade-in and is not released. It must not accept at that point, but
// being still held it does so on the first editing frame, the 19th.
TEST_F(TextEntry, EnterHeldEarlyAcceptsOnceEditingStarts) {
    enter("rm_test");
    auto* e = g.world.spawn<escribir_estandar>(0, 0);
    ev(tb::InputEvent::Type::KeyDown, tb::vk_enter, 0, 0, 3);
    step(17);
    EXPECT_EQ(e->subir, 0);
    step(); // fade-in ends
    EXPECT_EQ(e->subir, 1);
    step();
    EXPECT_EQ(e->subir, 2);
}

TEST_F(TextEntry, PasswordIsMaskedWhileTypedAndWhileFading) {
    open_from<load_data_pre>(1);
    type("pa#ss");
    // The # is dropped while typing; in the game's texts it stands for a line break.
    EXPECT_EQ(buffer(), "pass");
    canvas.clear();
    step();
    const auto shown = band_texts();
    // The cursor may or may not show in this frame, so both forms are accepted. What matters is
    // four stars and no drawn text that holds the real password.
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), "****|") != shown.end() ||
                std::find(shown.begin(), shown.end(), "****") != shown.end());
    for (const auto& t : shown)
        EXPECT_EQ(t.find("pass"), std::string::npos);
    ev(tb::InputEvent::Type::KeyDown, tb::vk_enter);
    step(5);
    canvas.clear();
    step();
    const auto fading = band_texts();
    EXPECT_TRUE(std::find(fading.begin(), fading.end(), "****") != fading.end());
    step(20);
    EXPECT_EQ(g.global.cuenta_password, "pass");
}

// The limit is the drawn width and not a number of letters, so the test compares the measured text
// with the room left in the band.
TEST_F(TextEntry, TextIsCutToTheBand) {
    open_from<pantalla>();
    type(std::string(200, 'a'));
    step();
    EXPECT_LT(buffer().size(), 200u);
    EXPECT_LE(canvas.string_width(buffer()), 900 - 110);
}

TEST_F(TextEntry, RoutesDeliverToTheirGlobals) {
    // Login user name.
    open_from<load_data_pre>(0);
    type("ana");
    accept();
    EXPECT_EQ(g.global.cuenta_nombre, "ana");

    // Registration: prefilled and delivered back; the password step masked.
    g.global.registro_temp_pass = "old";
    // The value must be in the global before the entry opens, because that is when the field is
    // filled. Typing then adds to the end, so "old" becomes "older".
    auto* e = open_from<load_data_reg>(1);
    EXPECT_EQ(e->cifrado, 1);
    EXPECT_EQ(buffer(), "old");
    type("er");
    accept();
    EXPECT_EQ(g.global.registro_temp_pass, "older");
    g.global.registro_temp_mail = "m@x";
    open_from<load_data_reg>(2);
    EXPECT_EQ(buffer(), "m@x");

    // LAN address: stored, then the waiting room.
    open_from<multijugador_online_espera>();
    type("127.0.0.1");
    accept();
    EXPECT_EQ(g.global.online_ipaddress, "127.0.0.1");
    // One more frame is needed for the room change to take effect.
    step();
    EXPECT_EQ(g.world.room_name(), "rm_multijugador_online_espera2");

    // Rival search: its busqueda and its timer 1 at 2.
    std::string busqueda;
    // The entry writes through this pointer, so the string must live until the entry has ended.
    g.hooks.buscar_usuarios_escribir_busqueda = [&] { return &busqueda; };
    open_from<buscar_usuarios_escribir>();
    type("eva");
    accept();
    EXPECT_EQ(busqueda, "eva");
    EXPECT_EQ(screen->alarm[1], 2);

    // Editor: prefilled with the name; an empty band empties it.
    std::string namae = "Pepa";
    g.hooks.editor_namae = [&] { return &namae; };
    e = open_from<CharEditor_CTRL>();
    EXPECT_EQ(e->mensaje, g.texts.texto_idioma(1, 47));
    EXPECT_EQ(buffer(), "Pepa");
    buffer().clear();
    accept();
    EXPECT_EQ(namae, "");
}

TEST_F(TextEntry, ReportCauseEmptyOpensTheAlertElseTheSender) {
    int sent = 0;
    // The sender is reached by its object number. This replacement only counts the calls and
    // returns an empty handle, so nothing is sent.
    g.hooks.objetos_por_numero[230] = [&](tb::World&, double, double) {
        ++sent;
        return tb::Handle{};
    };
    open_from<galeria_online_download>();
    accept();
    EXPECT_TRUE(g.world.any<game::alert_reporte_skin_vacio>());
    EXPECT_EQ(sent, 0);
    open_from<galeria_online_download>();
    type("spam");
    accept();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(g.global.motivo_skin_reportada, "spam");
}

TEST_F(TextEntry, BackTwiceOnAnEmptyFieldLeaves) {
    open_from<load_data_pre>(0, "rm_load_data_pre");
    // The first Escape only arms the exit. Typing disarms it, and the backspace that empties the
    // field arms it again, so the single Escape below is enough to leave.
    key_tap(tb::vk_escape);
    EXPECT_EQ(g.world.pending_room(), tb::no_room);
    type("x");                 // typing disarms
    key_tap(tb::vk_backspace); // deletes the x: its release arms again
    EXPECT_EQ(buffer(), "");
    EXPECT_EQ(g.world.pending_room(), tb::no_room);
    ev(tb::InputEvent::Type::KeyDown, tb::vk_escape);
    ev(tb::InputEvent::Type::KeyUp, tb::vk_escape, 0, 0, 2);
    step(1);
    step(1);
    EXPECT_EQ(g.world.room_name(), "rm_configuracion");
}

// At this step the second Escape ends the entry but not the room. The password is cleared, the
// pending move to the login room is stopped, and timer 0 starts at 10.
TEST_F(TextEntry, BackAtThePasswordStepReturnsToTheUserName) {
    g.global.cuenta_password = "was";
    auto* e = open_from<load_data_pre>(1, "rm_load_data_pre");
    screen->alarm[2] = 10; // the login screen's step to the login room, started after opening
    const tb::Handle h = e->id();
    key_tap(tb::vk_escape);
    key_tap(tb::vk_escape);
    EXPECT_FALSE(g.world.exists(h));
    EXPECT_EQ(g.global.cuenta_password, "");
    EXPECT_EQ(screen->alarm[2], -1);
    EXPECT_EQ(screen->alarm[0], 10); // set in the frame the entry ended
}

// The same two taps with the editor's entry must change nothing.
TEST_F(TextEntry, EscapeDoesNothingOutsideTheAccountScreens) {
    auto* e = open_from<CharEditor_CTRL>();
    key_tap(tb::vk_escape);
    key_tap(tb::vk_escape);
    EXPECT_TRUE(g.world.exists(e->id()));
    EXPECT_EQ(g.world.pending_room(), tb::no_room);
}

// The timer is set to 10 and the entry lives for 39 more frames, yet nothing may fire. The count
// has to wait and then run out within ten frames after the entry's end.
TEST_F(TextEntry, ScreenTimersCountOnlyAfterTheEntry) {
    enter("rm_test");
    auto* s = g.world.spawn<pantalla>(0, 0);
    auto* e = g.world.spawn<escribir_estandar>(0, 0);
    s->alarm[1] = 10;
    const tb::Handle eh = e->id(); // the entry is freed once it has gone
    step(18);
    accept();
    ASSERT_FALSE(g.world.exists(eh));
    EXPECT_TRUE(s->fired.empty());
    const std::uint64_t ended = g.world.frame();
    step(10);
    ASSERT_EQ(s->fired.size(), 1u);
    EXPECT_LE(s->fired[0].second, ended + 10);
    EXPECT_GT(s->fired[0].second, ended);
}

// On Android the entry brings its own keyboard, and that keyboard closing counts as accepting. A
// click outside would normally close it, so it must be ignored while the entry is open.
TEST_F(TextEntry, AndroidOpensTheKeyboardAndAcceptsWhenItCloses) {
    g.services.platform = tb::io::Platform::Android;
    auto* e = open_from<pantalla>();
    auto* kb = g.world.first<game::teclado_virtual>();
    ASSERT_TRUE(kb);
    step(70);
    click(500, 50); // above the keyboard: ignored under the entry
    EXPECT_TRUE(g.world.exists(kb->id()));
    EXPECT_EQ(e->subir, 1);
    kb->instance_destroy(); // as its ENTR does
    step();
    EXPECT_EQ(e->subir, 2);
}

} // namespace
} // namespace dlgtest
