// The title screen: code words spelled on the letter pieces, Play and the drop, the window
// centred once per run, the account badge, the trophies and the Ctrl shortcut.
#include <map>

#include "game/frontend/menu_principal.hpp"
#include "game/frontend/titulo.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"

namespace {

using game::CTRL_titlescreen;
using game::letras_parent;

// Spells words by clicking the letter pieces where they currently stand, so the tests do not
// depend on the layout of the rows. Entering the title afresh resets the pieces and the spelled
// code, while progress kept in Global carries over and has to be set by each test.
class Title : public fe::FrontendTest {
  protected:
    explicit Title(tbtest::GameOptions o = {}) : FrontendTest(o) {}
    CTRL_titlescreen& titulo() { return *h.world().first<CTRL_titlescreen>(); }
    void entrar_titulo() {
        entrar("rm_titlescreen");
        step(12); // the cover has faded away
    }
    /// Clicks a piece showing `letra`, a white one when there is one.
    void pulsar_letra(char letra) {
        letras_parent* elegida = nullptr;
        h.world().each<letras_parent>([&](letras_parent& l) {
            if (l.letra != letra) return;
            // Takes the first match and trades it only when it is grey and a white one turns up.
            // With no white piece left it still clicks the grey one, which is how the tests show
            // that grey pieces ignore clicks.
            if (!elegida || (elegida->gris && !l.gris)) elegida = &l;
        });
        // Leaves the helper before the null pointer would be used below.
        ASSERT_NE(elegida, nullptr) << letra;
        // One frame ahead: a dropping piece moves before the release is seen.
        click(elegida->x + elegida->hspeed, elegida->y + elegida->vspeed + elegida->gravity);
    }
    /// Spells the letters; after each word that opens a dialog, records it and closes it.
    std::vector<int> deletrear(std::string_view letras) {
        std::vector<int> dialogos;
        for (const char ch : letras) {
            pulsar_letra(ch);
            // One frame beyond the release, after which a completed word has its dialog open.
            step();
            if (dialogo_abierto() != -1) {
                dialogos.push_back(dialogo_abierto());
                // Closed before the next letter, so that spelling can go on in the same visit.
                cerrar_dialogo();
            }
        }
        return dialogos;
    }
    void pulsar_play() { click(h.world().room_width / 2.0, 603 - 158); }
};

TEST(TitleLetters, EveryCodeWordCanBeSpelledOnThePieces) {
    std::map<char, int> piezas;
    // The rows hold piece numbers counted from 1, while the table of letters starts at 0.
    for (int o : game::fila_superior)
        ++piezas[game::letras_titulo[static_cast<std::size_t>(o - 1)].letra];
    for (int o : game::fila_inferior)
        ++piezas[game::letras_titulo[static_cast<std::size_t>(o - 1)].letra];
    EXPECT_EQ(game::fila_superior.size() + game::fila_inferior.size(), 16U);
    for (const auto& p : game::palabras_clave) {
        std::map<char, int> hace_falta;
        for (const char ch : p.palabra)
            ++hace_falta[ch];
        // A clicked piece turns grey, so a word needs as many pieces as it has copies of a letter:
        // GALLER takes two L. A letter with no piece at all reads as 0 in the map and fails here.
        for (const auto& [ch, n] : hace_falta)
            EXPECT_GE(piezas[ch], n) << p.palabra << " needs " << n << " x " << ch;
    }
}

TEST_F(Title, CodeWordSequences) {
    struct Caso {
        const char* nombre;
        const char* letras;
        std::vector<int> dialogos;
        int hard_extra_mode;
        const char* codigo; // left over at the end
    };
    // In BFAILGALLER no word ever matches, so the used pieces stay grey: the second A and the
    // third L are ignored and BFAILGLER is left. In FAILGALLER the finished FAIL makes its pieces
    // usable again and empties the code, so GALLER finds its A. The repeated M of MMOLT hits a
    // grey piece and leaves the code at MOLT.
    const Caso casos[] = {
        {"MOLT toggles the extra-hard CPU", "MOLT", {253}, 1, ""},
        {"MOLT twice restores it, with its dialog both times", "MOLTMOLT", {253, 253}, 0, ""},
        {"FAIL then GALLER in one visit", "FAILGALLER", {254, 257}, 0, ""},
        {"KORB and GALERI", "KORBGALERI", {255, 256}, 0, ""},
        {"a wrong first letter blocks every word", "BFAILGALLER", {}, 0, "BFAILGLER"},
        {"a grey piece ignores clicks", "MMOLT", {253}, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The mode lives in Global and would carry over from the row before, turning the next MOLT
        // into a switch back to 0.
        h.global().hard_extra_mode = 0;
        entrar_titulo();
        EXPECT_EQ(deletrear(c.letras), c.dialogos);
        EXPECT_EQ(h.global().hard_extra_mode, c.hard_extra_mode);
        EXPECT_EQ(titulo().codigo, c.codigo);
    }
}

TEST_F(Title, PlayDropsEverythingAndOpensTheMenu) {
    entrar_titulo();
    // Set to another page so that the reset to 0 by Play can be seen.
    h.global().menu_menu = 2;
    pulsar_play();
    EXPECT_EQ(titulo().btn_active, 0);
    EXPECT_EQ(h.world().count<game::title_button_drop>(), 8); // the full-screen copy too
    // The buttons have dropping copies by the release frame, but the letters start to fall only on
    // the next one.
    EXPECT_EQ(h.world().first<letras_parent>()->caer, 0);
    step();
    EXPECT_EQ(h.world().first<letras_parent>()->caer, 1); // one frame after the release
    // Letters still take clicks while they drop, and a word still opens its dialog.
    EXPECT_EQ(deletrear("KORB"), (std::vector<int>{255}));
    ASSERT_TRUE(h.run_until(100, [&] { return room() == "rm_menu"; }));
    EXPECT_EQ(h.global().menu_menu, 0);
    EXPECT_EQ(h.world().first<game::menuscreenCTRL>()->come_from, 1);
}

TEST_F(Title, PlayLeavesSeventyOneFramesAfterTheRelease) {
    entrar_titulo();
    pulsar_play();
    // Taken on the release frame, where click() ends.
    const auto pulsado = h.frame();
    ASSERT_TRUE(h.run_until(80, [&] { return room() == "rm_menu"; }));
    EXPECT_EQ(h.frame() - pulsado, 71U);
    EXPECT_EQ(h.global().title_screen_come_from, 0); // the menu took it
    EXPECT_EQ(h.world().first<game::menuscreenCTRL>()->come_from, 1);
}

class TitleAndroid : public Title {
  protected:
    TitleAndroid() : Title(android()) {}
    static tbtest::GameOptions android() {
        tbtest::GameOptions o;
        o.platform = tb::io::Platform::Android;
        return o;
    }
};

TEST_F(TitleAndroid, NoCopyOfTheSensitivityButtonWhichLeadsToTheSliderAndBack) {
    entrar_titulo();
    pulsar_play();
    // One fewer than the desktop's 8, as the sensitivity button gets no dropping copy.
    EXPECT_EQ(h.world().count<game::title_button_drop>(), 7);
    entrar_titulo();
    click(44, 204);
    step();
    ASSERT_EQ(room(), "rm_sensibilidad_tactil");
    key(tb::vk_escape, true);
    step();
    key(tb::vk_escape, false);
    step(2);
    // The slider goes back to the screen it was opened from: the title here, the settings when
    // opened there.
    EXPECT_EQ(room(), "rm_titlescreen");
}

TEST_F(Title, TheWindowIsCentredOncePerRun) {
    // Each test has its own game, so the count starts at 0, and a second visit to the title must
    // leave it at 1.
    entrar_titulo();
    entrar_titulo();
    EXPECT_EQ(h.display.centred, 1);
}

TEST_F(Title, AccountBadgeAppearsHoldsAndVanishes) {
    h.global().cuenta_conectada = 1;
    h.global().cuenta_nombre = "ana";
    // Enters without entrar_titulo(), whose 12 frames would run past the start of the badge.
    // recuadrar goes through 0 while it appears, 1 while it holds, 2 while it vanishes and 3 once
    // it is gone.
    entrar("rm_titlescreen");
    step();
    EXPECT_EQ(titulo().recuadrar, 0);
    ASSERT_TRUE(h.run_until(30, [&] { return titulo().recuadrar == 1; }));
    EXPECT_EQ(titulo().recuadrito(), 1);
    // After 179 more frames it still holds, and within the next two it starts to vanish.
    step(179);
    EXPECT_EQ(titulo().recuadrar, 1);
    ASSERT_TRUE(h.run_until(2, [&] { return titulo().recuadrar == 2; }));
    ASSERT_TRUE(h.run_until(30, [&] { return titulo().recuadrar == 3; }));
    EXPECT_EQ(titulo().recuadrito(), 0);
    // The canvas was not cleared in this test, so the badge's text is still on record although the
    // badge has gone.
    const auto textos = h.canvas.texts();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Logged in:#ana"), textos.end());
}

TEST_F(Title, OnlyEarnedTrophiesShowAndOpenTheirDialogs) {
    h.global().aventura_nivel_superado[7][7] = 1;
    entrar_titulo();
    const auto* aventura = h.world().first<game::trofeo_bonus_aventura>();
    const auto* extra = h.world().first<game::trofeo_bonus_extrahard>();
    EXPECT_TRUE(aventura->mostrado);
    EXPECT_FALSE(extra->mostrado);
    // An unearned trophy exists in the room with a position, so this click lands on it and must
    // open nothing.
    click(extra->x, extra->y);
    step();
    EXPECT_EQ(dialogo_abierto(), -1);
    click(aventura->x, aventura->y);
    step();
    EXPECT_EQ(dialogo_abierto(), 258);
}

TEST_F(Title, CtrlOpensTheEndingOnlyOnceTheLastLevelIsPassed) {
    for (const int superado : {0, 1}) {
        SCOPED_TRACE(superado);
        // The same entry that earns the adventure trophy decides whether Ctrl leaves the title.
        h.global().aventura_nivel_superado[7][7] = superado;
        entrar_titulo();
        key(tb::vk_control, true);
        step(2);
        key(tb::vk_control, false);
        step();
        EXPECT_EQ(room(), superado ? "rm_final_del_juego" : "rm_titlescreen");
    }
}

TEST_F(Title, HoldingEscapeAsksToQuit) {
    entrar_titulo();
    key(tb::vk_escape, true);
    // No release is queued: the dialog opens while the key is still down, whereas Back in the
    // headers acts on the release.
    step(2);
    EXPECT_EQ(dialogo_abierto(), 223);
}

} // namespace
