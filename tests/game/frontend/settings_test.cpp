// Settings, the touch-sensitivity slider and the first-run language choice.
#include "game/frontend/ajustes.hpp"
#include "game/shell/save_file.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"

namespace {

using game::configuracion;

// Where the settings screen's buttons stand on a 1072-px screen.
constexpr double derecha = 1072 - 24;
// Centre height of row i, counted from 0 at 80 px a row: fila(2) is 132 + 160 = 292.
constexpr double fila(int i) {
    return 132.0 + 80 * i;
}

// Finds buttons by fixed distances from the right edge and by row, so a change in the screen's
// layout has to be repeated in these numbers. The options pass through the constructor so that the
// Android tests can reuse the class.
class Settings : public fe::FrontendTest {
  protected:
    explicit Settings(tbtest::GameOptions o = {}) : FrontendTest(o) {}
    configuracion& ajustes() { return *h.world().first<configuracion>(); }
};

TEST_F(Settings, TheLanguageChangesEveryTextInTheSameFrame) {
    // The fixture starts in English (1), so the test begins in Spanish for the switch to be
    // visible.
    h.global().idioma = 0;
    entrar("rm_configuracion");
    step();
    EXPECT_EQ(ajustes().header_title, "Configuración");
    add(tb::InputEvent::Type::PointerMove, derecha - 40 - 128, fila(0));
    add(tb::InputEvent::Type::ButtonDown);
    step();
    add(tb::InputEvent::Type::ButtonUp);
    // The click is spelled out instead of calling click(), because the canvas must be cleared
    // between the press and the release. The texts then belong to the release frame alone, and one
    // label left in Spanish would be found.
    h.canvas.clear();
    step();
    EXPECT_EQ(h.global().idioma, 1);
    const auto textos = h.canvas.texts();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Settings"), textos.end());
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Language:"), textos.end());
    EXPECT_EQ(std::find(textos.begin(), textos.end(), "Idioma:"), textos.end());
}

TEST_F(Settings, TheAccountRowFollowsTheLoginEveryFrame) {
    h.global().cuenta_conectada = 1;
    h.global().cuenta_nombre = "ana";
    entrar("rm_configuracion");
    step();
    click(derecha - 128, fila(2)); // View details
    step();
    ASSERT_EQ(dialogo_abierto(), 246);
    cerrar_dialogo();
    h.global().cuenta_conectada = 0; // logged out through that dialog: the screen stays
    step();
    // Login is clicked at x 902, close to the 920 where View details was clicked before. The same
    // row now leads elsewhere although the room was not entered again, so the login state is read
    // while the screen runs.
    click(derecha - 146, fila(2)); // Login
    step();
    EXPECT_EQ(room(), "rm_load_data_pre");
    entrar("rm_configuracion");
    step();
    click(derecha - 443, fila(2)); // Register
    step();
    EXPECT_EQ(room(), "rm_load_data_reg");
    click(40, 40); // the stand-in's Back
    step();
    EXPECT_EQ(room(), "rm_configuracion");
}

TEST_F(Settings, TheFourthThemeOnlyOnceUnlocked) {
    // Both passes click the same spot; only the unlock flag decides between dialog 224 and 225.
    for (const int ov : {0, 1}) {
        h.global().easter_egg_OV = ov;
        entrar("rm_configuracion");
        step();
        click(derecha - 185, fila(3));
        step();
        EXPECT_EQ(dialogo_abierto(), ov == 0 ? 224 : 225);
        cerrar_dialogo();
    }
}

TEST_F(Settings, DesktopHasTheFullScreenButton) {
    entrar("rm_configuracion");
    step();
    // The point is (934, 553). On Android the button at this same place opens the touch slider
    // instead.
    click(1072 - 50 - 88, 603 - 50);
    step();
    EXPECT_TRUE(h.display.full);
    EXPECT_EQ(room(), "rm_configuracion");
    key(tb::vk_escape, true);
    step();
    key(tb::vk_escape, false); // the header takes the release
    step();
    EXPECT_EQ(room(), "rm_menu"); // Back, at once
}

TEST_F(Settings, CreditsAndBackToTheSettingsOnAnyClick) {
    entrar("rm_configuracion");
    step();
    click(derecha - 80, fila(4));
    step();
    ASSERT_EQ(room(), "rm_credits");
    click(3, 590);
    step();
    EXPECT_EQ(room(), "rm_configuracion");
}

class SettingsAndroid : public Settings {
  protected:
    SettingsAndroid() : Settings(android()) {}
    static tbtest::GameOptions android() {
        tbtest::GameOptions o;
        o.platform = tb::io::Platform::Android;
        return o;
    }
    game::bolita_tactil_select& bolita() { return *h.world().first<game::bolita_tactil_select>(); }
    // Left end of the slider's track, 1072 / 2 - 200 = 336. A gain of 1 is 100 px, so a gain g
    // puts the knob at L() + 100 * g.
    [[nodiscard]] static double L() { return 1072 / 2.0 - 200; }
};

TEST_F(SettingsAndroid, TheSensitivityButtonLeadsToTheSliderAndBack) {
    entrar("rm_configuracion");
    step();
    click(1072 - 50 - 88, 603 - 50);
    step();
    ASSERT_EQ(room(), "rm_sensibilidad_tactil");
    // The button that shares this place on the desktop would have switched to full screen.
    EXPECT_FALSE(h.display.full);
    click(1072 / 2.0, 603 - 160); // Accept
    step();
    EXPECT_EQ(room(), "rm_configuracion");
}

TEST(SensitivityKnob, PositionToGainInHundredths) {
    struct Caso {
        double px;
        double gain;
    };
    // A hundred pixels make a gain of 1, in steps of 0.01 and held between 0.01 and 3.99. So 123.4
    // gives 1.23, while 0 and 400 stop at the two limits and the gain never becomes 0.
    const Caso casos[] = {{100, 1},  {200, 2},      {300, 3},    {0.2, 0.01},
                          {0, 0.01}, {399.7, 3.99}, {400, 3.99}, {123.4, 1.23}};
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(game::sensibilidad_de_posicion(c.px), c.gain) << c.px;
    // Trailing zeros are dropped: 2 shows as "2", not "2.00".
    EXPECT_EQ(game::texto_sensibilidad(2), "2");
    EXPECT_EQ(game::texto_sensibilidad(2.5), "2.5");
    EXPECT_EQ(game::texto_sensibilidad(0.01), "0.01");
}

TEST_F(SettingsAndroid, TheKnobFollowsADragAndStopsAtTheTrack) {
    h.global().sensibilidad_dedo_tactil = 1.5;
    entrar("rm_sensibilidad_tactil");
    step();
    EXPECT_DOUBLE_EQ(bolita().x, L() + 150);
    const double y = 603 / 2.0;
    add(tb::InputEvent::Type::PointerMove, L() + 150, y);
    add(tb::InputEvent::Type::ButtonDown);
    step();
    EXPECT_TRUE(bolita().siguiendo);
    // 398.6 px along the track must give 3.99, the nearest hundredth, and not 3.98.
    add(tb::InputEvent::Type::PointerMove, L() + 398.6, y);
    step();
    EXPECT_DOUBLE_EQ(h.global().sensibilidad_dedo_tactil, 3.99);
    add(tb::InputEvent::Type::PointerMove, L() + 700, y); // past the end: stays
    step();
    EXPECT_DOUBLE_EQ(h.global().sensibilidad_dedo_tactil, 3.99);
    add(tb::InputEvent::Type::ButtonUp);
    step();
    EXPECT_FALSE(bolita().siguiendo);

    // The value goes through the save file as it is.
    ASSERT_TRUE(game::guardar_partida(*h.game));
    // Overwritten after saving, so that the 3.99 checked next can only come from the file.
    h.global().sensibilidad_dedo_tactil = 0;
    game::cargar_partida(*h.game);
    EXPECT_DOUBLE_EQ(h.global().sensibilidad_dedo_tactil, 3.99);

    click(1072 / 2.0, 603 - 80); // Default
    EXPECT_EQ(h.global().sensibilidad_dedo_tactil, 2);
    // The default gain of 2 moves the knob as well, to 336 + 200 = 536, the middle of the track.
    EXPECT_DOUBLE_EQ(bolita().x, L() + 200);
}

TEST_F(Settings, LanguageChoiceTakesTheFirstFlagOnly) {
    // Starts at Spanish (0), so the 1 checked later proves that English was taken and that the
    // second click did not put 0 back.
    h.global().idioma = 0;
    entrar("rm_intro_idioma");
    step();
    EXPECT_EQ(h.display.centred, 1);
    const double cx = 1072 / 2.0, y = 603 / 2.0 + 60;
    click(cx + 160, y); // English
    // The ten frames run from the first release. The ignored click uses up two of them and must
    // not restart the wait.
    const auto pulsado = h.frame();
    click(cx - 160, y); // Spanish, ignored
    EXPECT_EQ(h.global().idioma, 1);
    ASSERT_TRUE(h.run_until(12, [&] { return room() == "rm_load_data"; }));
    EXPECT_EQ(h.frame() - pulsado, 10U);
}

} // namespace
