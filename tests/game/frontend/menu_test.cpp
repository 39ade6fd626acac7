// The main menu: its routing table as the screen runs it, the page slides and their guards,
// the Ranking timer, the page kept across screens and the entry from the title screen.
#include <filesystem>

#include "game/frontend/menu_principal.hpp"
#include "game/frontend/monedas.hpp"
#include "game/shell/fades.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"

namespace {

using game::menuscreenCTRL;

// Tests here enter rm_menu and then click or write the controller's transition fields directly.
// trans_flag tells its state: 0 at rest, 1 and -1 for slides forward and back, trans_uncover for
// the fade-in and trans_cover for the fade that ends in next_menu's destination.
class Menu : public fe::FrontendTest {
  protected:
    // Looks the controller up on each call, so no reference outlives a new entry into the room.
    // There is no null check: rm_menu must be the current room.
    menuscreenCTRL& menu() { return *h.world().first<menuscreenCTRL>(); }
    /// Runs frames until the fade-in has ended.
    void esperar_reposo() {
        // A timeout fails the test but returns only from this helper, as ASSERT leaves just the
        // function it stands in.
        ASSERT_TRUE(h.run_until(30, [&] { return menu().trans_flag == 0; }));
    }
    [[nodiscard]] double cx() { return h.world().room_width / 2.0; }
};

TEST_F(Menu, RoutingTableAsTheScreenRunsIt) {
    struct Caso {
        int destino;
        bool carpeta; // the campaign character's folder exists
        bool conectado;
        const char* sala; // room reached ("rm_menu": stays)
        const char* modo; // mode string afterwards ("-": unchanged)
        int dialogo;      // dialog opened, -1 none
        // One remove_banner call made by the menu itself, not counting the one a dialog makes.
        bool banner_quitado;
        // Whether bg_x_menu is nonzero afterwards; it is zeroed before each entry so that a write
        // shows.
        bool fondo_guardado;
    };
    // clang-format off
    const Caso casos[] = {
        {0, false, false, "rm_character_list", "Aventura",           -1,  true,  true},
        {0, true,  false, "rm_menu_aventura",  "Aventura",           -1,  false, false},
        {1, true,  true,  "rm_character_list", "2J-Combate-Offline", -1,  true,  true},
        {2, false, true,  "rm_character_list", "2J-Combate-CPU",     -1,  true,  true},
        {3, false, false, "rm_character_list", "2J-Combate-Online",  -1,  true,  true},
        {4, false, false, "rm_menu",           "1J-Contrareloj",     239, false, true},
        {4, false, true,  "rm_character_list", "1J-Contrareloj",     -1,  true,  true},
        {5, true,  false, "rm_menu",           "-",                  238, false, false},
        {5, true,  true,  "rm_lista_retos",    "-",                  -1,  true,  false},
        {6, false, true,  "rm_titlescreen",    "-",                  -1,  true,  true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "destination " << c.destino << " folder " << c.carpeta
                                        << " logged in " << c.conectado);
        game::Global& g = h.global();
        g.aventura_personaje_elegido = "7";
        // The rows share one work folder, so a folder created by an earlier row has to go before
        // this row's state is set up.
        std::filesystem::remove_all(h.work_folder() / "Players" / "7");
        if (c.carpeta) std::filesystem::create_directories(h.work_folder() / "Players" / "7");
        g.cuenta_conectada = c.conectado ? 1 : 0;
        // A marker no route writes: rows with "-" expect to find it untouched.
        g.modo_juego_nombre = "previous";
        g.bg_x_menu = g.bg_y_menu = 0;
        // The rows leave their dialogs open. The 239 of destination 4 logged out must be gone
        // after this entry, or the next row would stop waiting at once and fail.
        entrar("rm_menu");
        esperar_reposo();
        // The recorder keeps counting across rows, so only the difference from here on belongs to
        // this one.
        const int quitados = h.adverts.count("remove_banner");
        // Starts the closing fade by hand, which reaches any destination without first sliding to
        // the page that holds its button. The destination is set before a frame runs, so the fade
        // finds it.
        menu().next_menu = c.destino;
        menu().trans_flag = game::trans_cover;
        ASSERT_TRUE(
            h.run_until(20, [&] { return room() != "rm_menu" || dialogo_abierto() != -1; }));
        EXPECT_EQ(room(), c.sala);
        EXPECT_EQ(g.modo_juego_nombre, std::string(c.modo) == "-" ? "previous" : c.modo);
        EXPECT_EQ(dialogo_abierto(), c.dialogo);
        // A dialog takes the banner down itself as it opens.
        EXPECT_EQ(h.adverts.count("remove_banner") - quitados,
                  (c.banner_quitado ? 1 : 0) + (c.dialogo != -1 ? 1 : 0));
        EXPECT_EQ(g.bg_x_menu != 0, c.fondo_guardado);
    }
}

TEST_F(Menu, ACampaignCharacterIdOutsideDigitsIsNoCharacter) {
    // With this folder present, "Players/../Players" and "Players/" both name something that
    // exists. A bare existence test would accept both ids, so the false results show that the id's
    // characters are checked too.
    std::filesystem::create_directories(h.work_folder() / "Players");
    h.global().aventura_personaje_elegido = "../Players";
    EXPECT_FALSE(game::hay_personaje_campana(*h.game));
    h.global().aventura_personaje_elegido = "";
    EXPECT_FALSE(game::hay_personaje_campana(*h.game));
}

TEST_F(Menu, PageButtonsWaitForIdleButRankingDoesNot) {
    entrar("rm_menu");
    esperar_reposo();
    click(cx(), 312); // Battles: the slide to page 1 starts
    ASSERT_EQ(menu().trans_flag, 1);
    EXPECT_EQ(menu().trans_menu, 1);
    // The page is moving, so trans_x is added to aim at the button where it stands now. Without it
    // the click could simply miss, and the check would pass for the wrong reason.
    click(cx() + menu().trans_x, 452); // Time Trial, mid-slide: nothing
    EXPECT_EQ(menu().trans_menu, 1);
    ASSERT_TRUE(h.run_until(40, [&] { return menu().trans_flag == 0; }));
    EXPECT_EQ(h.global().menu_menu, 1);

    // Page 2, entered again: Ranking during the fade-in still leaves, 10 frames after.
    h.global().menu_menu = 2;
    entrar("rm_menu");
    step();
    // Makes sure the fade-in is still running, otherwise the click below would only test a menu at
    // rest.
    ASSERT_EQ(menu().trans_flag, game::trans_uncover);
    click(cx(), 440);
    // click() ends on the release frame, so the ten frames are counted from the release.
    const auto pulsado = h.frame();
    EXPECT_TRUE(h.world().any<game::ctrl_fade_in>());
    ASSERT_TRUE(h.run_until(20, [&] { return room() == "rm_ranking1"; }));
    EXPECT_EQ(h.frame() - pulsado, 10U);
}

// The page number lives in Global and not in the controller, so it outlasts the visit to the
// settings. The controller picks it up on entry, which is why it is set before entering, and page
// 2 brings its own header title back.
TEST_F(Menu, TheLastPageSurvivesTheSettingsAndOnlyPlayResetsIt) {
    h.global().menu_menu = 2;
    entrar("rm_menu");
    esperar_reposo();
    click(h.world().room_width - 40, 40); // the header's settings icon
    step();
    ASSERT_EQ(room(), "rm_configuracion");
    click(40, 40); // Back
    step();
    ASSERT_EQ(room(), "rm_menu");
    EXPECT_EQ(h.global().menu_menu, 2);
    EXPECT_EQ(menu().header_title, "Time Trial");
}

TEST_F(Menu, BackDuringAFadeSlidesAtOnceAndDropsTheCover) {
    h.global().menu_menu = 1;
    entrar("rm_menu");
    // At 0.1 a frame the cover is still at about 0.7 here, so Back arrives in the middle of the
    // fade.
    step(3);
    ASSERT_GT(menu().trans_alpha, 0);
    key(tb::vk_escape, true);
    step();
    key(tb::vk_escape, false);
    step();
    // By the release frame the slide has replaced the fade and the cover is gone at once. The
    // later check at rest makes sure the cover does not come back when the slide ends.
    EXPECT_EQ(menu().trans_flag, -1);
    EXPECT_EQ(menu().trans_alpha, 0);
    ASSERT_TRUE(h.run_until(40, [&] { return menu().trans_flag == 0; }));
    EXPECT_EQ(h.global().menu_menu, 0);
    EXPECT_EQ(menu().trans_alpha, 0);
}

TEST_F(Menu, FromTheTitleTheCoverHidesTheHeaderAndFadesTwiceAsFast) {
    h.global().title_screen_come_from = 1;
    entrar("rm_menu");
    h.canvas.clear();
    step();
    // The flag works once: the menu's first frame clears it and keeps the fact in its own
    // come_from, which falls back to 0 when the fade ends. A later entry therefore fades at the
    // normal speed.
    EXPECT_EQ(h.global().title_screen_come_from, 0);
    EXPECT_EQ(menu().come_from, 1);
    EXPECT_DOUBLE_EQ(menu().trans_alpha, 0.8);
    // The last thing drawn is the cover, over the header's title.
    const auto& cmds = h.canvas.commands;
    // Indices into the draw list, where a higher index is drawn later and so on top. Both loops'
    // matches overwrite earlier ones, leaving the last title and the last tiled cover; 0 stands
    // for not found.
    std::size_t titulo = 0, tapa = 0;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        if (const auto* t = std::get_if<tb::cmd::Text>(&cmds[i]); t && t->text == "Main menu")
            titulo = i;
        if (std::holds_alternative<tb::cmd::Tiled>(cmds[i])) tapa = i;
    }
    EXPECT_GT(titulo, 0U);
    EXPECT_GT(tapa, titulo);
    // The cover loses 0.2 a frame: 0.8 after the first, then four more to reach 0.
    step(4);
    EXPECT_EQ(menu().trans_flag, 0);
    EXPECT_EQ(menu().trans_alpha, 0);
    EXPECT_EQ(menu().come_from, 0);

    // Any other entry fades at 0.1 a frame.
    entrar("rm_menu");
    step();
    EXPECT_DOUBLE_EQ(menu().trans_alpha, 0.9);
}

TEST_F(Menu, CoinCounterHidesUnderTheCover) {
    h.global().dinero = 42;
    entrar("rm_menu");
    h.canvas.clear();
    step();
    const auto antes = h.canvas.texts();
    EXPECT_EQ(std::find(antes.begin(), antes.end(), "42"), antes.end());
    esperar_reposo();
    // Cleared again so that texts from the fade do not mix with those of the resting screen.
    h.canvas.clear();
    step();
    const auto textos = h.canvas.texts();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "42"), textos.end());
}

} // namespace

namespace {

class MenuAndroid : public fe::FrontendTest {
  protected:
    MenuAndroid() : FrontendTest(android()) {}
    // Static because it runs while the base class is still waiting for its argument, before there
    // is an object to call a member on.
    static tbtest::GameOptions android() {
        tbtest::GameOptions o;
        o.platform = tb::io::Platform::Android;
        return o;
    }
};

TEST_F(MenuAndroid, TheBannerGoesUpCentredAtTheBottomOfTheDisplay) {
    // Entering the room is enough, no frame is stepped. The expected x is (1920 - 320) / 2 = 800,
    // in display pixels and not room units.
    entrar("rm_menu");
    // A 1920-px display and the 320-px banner of the recording adverts.
    EXPECT_EQ(h.adverts.count("add_banner " + std::to_string((1920 - 320) / 2)), 1);
}

} // namespace
