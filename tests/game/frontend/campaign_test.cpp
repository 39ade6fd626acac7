// The campaign menus: the part menu's tap filter, drag, locks, sale and first entry; the level
// menu's lock rule, taps, player picks and the way into a level; the level cards' pictures.
#include <array>
#include <filesystem>

#include "game/frontend/iconos_nivel.hpp"
#include "game/frontend/menu_aventura.hpp"
#include "game/frontend/menu_aventura2.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/save_file.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"

namespace {

using game::ctrl_menu_aventura;
using game::ctrl_menu_aventura2;

// ---- rules ----------------------------------------------------------------------------------

TEST(PartMenuRules, TapFilter) {
    // Each row changes one input of a good tap. The pointer may drift less than 2 px either way,
    // the row must be unmoved and at its last resting offset, and of the two fades only the
    // fade-in (6) accepts taps.
    struct Caso {
        const char* nombre;
        int mover;
        double scroll, lastscroll;
        int trans_flag;
        double mx, first_mx;
        bool toque;
    };
    // clang-format off
    const Caso casos[] = {
        {"still tap",           0, 64, 64, 0, 300, 300,   true},
        {"1.9 px drift",        0, 64, 64, 0, 301.9, 300, true},
        {"2 px drift",          0, 64, 64, 0, 302, 300,   false},
        {"2 px drift leftward", 0, 64, 64, 0, 298, 300,   false},
        {"row moved",           1, 64, 64, 0, 300, 300,   false},
        {"row rests elsewhere", 0, 40, 64, 0, 300, 300,   false},
        {"fading in",           0, 64, 64, 6, 300, 300,   true},
        {"fading out",          0, 64, 64, 5, 300, 300,   false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(game::es_toque(c.mover, c.scroll, c.lastscroll, c.trans_flag, c.mx, c.first_mx),
                  c.toque);
    }
}

// The bound is tested before a step, not after it, so one step may overshoot and the next one
// outward is refused. Both ends of the row are checked.
TEST(PartMenuRules, DragStopsOnlyAfterCrossingABound) {
    game::ArrastreFila f;
    f.scroll = f.lastscroll = 60;
    f.paso(true, 100, -1800); // press: nothing moves yet
    EXPECT_EQ(f.scroll, 60);
    f.paso(true, 130, -1800); // 60 is below 64: the whole 30 px step is taken
    EXPECT_EQ(f.scroll, 90);
    EXPECT_EQ(f.mover, 1);
    f.paso(true, 160, -1800); // beyond 64: no further
    EXPECT_EQ(f.scroll, 90);
    // The refused step still updated the pointer's reference: 150 is measured from 160, giving -10
    // and 90 - 10 = 80. Measured from 130 it would have been a step to the right.
    f.paso(true, 150, -1800); // the other way moves again
    EXPECT_EQ(f.scroll, 80);
    EXPECT_EQ(f.lastscroll, 60);
    f.paso(false, 150, -1800); // release: the row rests where it is
    EXPECT_EQ(f.lastscroll, 80);
    EXPECT_EQ(f.mover, 0);
    EXPECT_EQ(f.pulsado, 0);

    // The left end mirrors this: -1790 is still inside -1800, so the whole -40 is taken and gives
    // -1830, and the following -60 is refused.
    f.scroll = f.lastscroll = -1790;
    f.paso(true, 500, -1800);
    f.paso(true, 460, -1800);
    EXPECT_EQ(f.scroll, -1830);
    f.paso(true, 400, -1800);
    EXPECT_EQ(f.scroll, -1830);
}

TEST(PartMenuRules, LeftBoundShowsTheEighthCardWhole) {
    for (const double w : {900.0, 965.0, 1072.0, 1280.0}) {
        SCOPED_TRACE(w);
        // Cards are 300 px wide at a pitch of 360, the first at 20 plus the scroll, and the frame
        // adds 16. The eighth card's right edge is therefore the scroll plus 2856.
        const double minimo = game::scroll_minimo(w);
        EXPECT_LE(minimo, -1800);
        // The eighth card's right edge, its frame included, at the left bound.
        EXPECT_LE(20 + minimo + 360 * 7 + 300 + 16, w);
    }
    // At width 900 the edge lands on -1960 + 2856 = 896, just inside the view. At 1072 the bound
    // of -1800 already gives 1056, and wider views never get a bound above -1800.
    EXPECT_EQ(game::scroll_minimo(900), -1960);
    EXPECT_EQ(game::scroll_minimo(1072), -1800);
}

// Levels 1 to 3 are open from the start, level 4 needs all three of them passed, levels 5 to 7
// need level 4, and level 8 needs 5, 6 and 7. A level's own lock does not matter to the levels
// after it: the last row opens 8 while 4 is still locked.
TEST(LevelMenuRules, LockRuleOverPassedSets) {
    struct Caso {
        // Both arrays are indexed from 0 for levels 1 to 8; a 1 means passed in the first and
        // locked in the second.
        std::array<int, 8> superado;
        std::array<int, 8> candado;
    };
    // clang-format off
    const Caso casos[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 1, 1, 1}},
        {{1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 1, 1, 1}},
        {{1, 1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {{0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 1}}, // 4 passed alone opens 5-7
        {{1, 1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}},
        {{1, 1, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 1, 1, 1, 0}, {0, 0, 0, 1, 1, 1, 1, 0}}, // 8 needs only 5, 6, 7
    };
    // clang-format on
    for (const Caso& c : casos) {
        game::Global g;
        // The part number is 1-based but the flags are stored from 0, so part 3 is row 2 below.
        g.aventura_mundo_elegido = 3;
        for (std::size_t k = 0; k < 8; ++k)
            g.aventura_nivel_superado[2][k] = c.superado[k];
        // Row 1 belongs to part 2. With it filled, a lookup that is off by one part would open
        // every level and fail the table.
        g.aventura_nivel_superado[1].fill(1); // another part's flags do not count
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "level " << i + 1);
            EXPECT_EQ(game::get_candado(g, i), c.candado[static_cast<std::size_t>(i)]);
        }
    }
    game::Global g;
    // Part 9 is outside the eight parts. Even level 1, open in every row above, must then come
    // back as locked.
    g.aventura_mundo_elegido = 9;
    EXPECT_EQ(game::get_candado(g, 0), 1);
}

// ---- the level cards' pictures --------------------------------------------------------------

TEST(LevelCardPictures, EveryLevelDrawsWithNoMissingSprite) {
    tbtest::GameOptions o;
    // The sprite checks below need real frame counts and names, so this harness loads the assets.
    o.assets = true;
    tbtest::GameHarness h(o);
    game::monigote fig;
    for (int p = 1; p <= 8; ++p) {
        for (int n = 1; n <= 8; ++n) {
            const std::string id = std::to_string(p) + "-" + std::to_string(n);
            SCOPED_TRACE(id);
            // The canvas collects commands, so it is emptied first; otherwise an earlier card's
            // drawing would hide one that draws nothing.
            h.canvas.clear();
            game::draw_icono_nivel(h.canvas, fig, id, 100, 50);
            EXPECT_FALSE(h.canvas.commands.empty());
            for (const auto& img : h.canvas.all<tb::cmd::Image>()) {
                // An unknown sprite has to stop the test here, because the next check dereferences
                // the pointer. Frames count from 0, so the subimage must stay below the frame
                // count.
                const tb::SpriteInfo* s = h.sprites.get(img.image.id);
                ASSERT_NE(s, nullptr);
                EXPECT_LT(img.image.subimg, s->frames) << s->name;
            }
        }
    }
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h.sprites.missing().empty()) << h.sprites.missing().front();
    // Malformed ids draw nothing at all: a part or level outside 1 to 8, an empty id, a trailing
    // character, or a missing dash.
    for (const char* id : {"9-1", "", "1-9", "0-0", "1-1x", "11"}) {
        h.canvas.clear();
        game::draw_icono_nivel(h.canvas, fig, id, 0, 0);
        EXPECT_TRUE(h.canvas.commands.empty()) << id;
    }
}

TEST(LevelCardPictures, FiguresWearTheirStageColours) {
    tbtest::GameOptions o;
    o.assets = true;
    tbtest::GameHarness h(o);
    game::monigote fig;
    // Drawing writes the colours and position into the figure passed in, which is how the test
    // reads them. The Miner stands 108 px right of and 140 px below the card's origin (10, 20).
    game::draw_icono_nivel(h.canvas, fig, "6-4", 10, 20); // the Miner
    EXPECT_EQ(fig.color_cabeza, tb::make_color_rgb(255, 223, 125));
    EXPECT_EQ(fig.color_manos, tb::make_color_rgb(40, 40, 39));
    EXPECT_EQ(fig.color_zapatos, tb::make_color_rgb(44, 19, 7));
    EXPECT_EQ(fig.player_x, 118);
    EXPECT_EQ(fig.player_y, 160);
    game::draw_icono_nivel(h.canvas, fig, "1-8", 0, 0); // the Farmer between pitchforks
    EXPECT_EQ(fig.color_camiseta, tb::make_color_rgb(205, 43, 62));
    EXPECT_EQ(fig.color_pantalones, tb::make_color_rgb(58, 128, 172));
}

// ---- the screens ----------------------------------------------------------------------------

class Campaign : public fe::FrontendTest {
  protected:
    Campaign() {
        h.stand_in_rooms({"rm_menu", "rm_play"});
        h.global().aventura_personaje_elegido = "42";
    }
    // Looked up on each call instead of being kept, because the tests leave and re-enter the
    // rooms. The result is null outside the part menu, and the helpers below do not check for it.
    ctrl_menu_aventura* partes() { return h.world().first<ctrl_menu_aventura>(); }
    ctrl_menu_aventura2* niveles() { return h.world().first<ctrl_menu_aventura2>(); }
    /// The centre of part card i at the row's current offset.
    [[nodiscard]] std::pair<double, double> carta(int i) {
        return {partes()->carta_x(i) + 150, ctrl_menu_aventura::carta_y() + 200};
    }
    void tocar_parte(int i) {
        const auto [x, y] = carta(i);
        click(x, y);
    }
    // Sets the resting offset along with the current one, since es_toque refuses a tap while the
    // two differ. The drag bounds are not applied here.
    void en_fila(double scroll) { partes()->fila.scroll = partes()->fila.lastscroll = scroll; }
    void esperar_reposo_partes() {
        ASSERT_TRUE(h.run_until(30, [&] { return partes()->trans_flag == 0; }));
    }
    void tocar_nivel(int i) {
        const auto* m = niveles();
        click(m->carta_x(i) + 100, ctrl_menu_aventura2::carta_y(i) + 112);
    }
    // Takes part and level numbers from 1 and shifts both: pasar(5, {8}) sets flag [4][7], the
    // last level of part 5.
    void pasar(int parte, std::initializer_list<int> niveles_pasados) {
        for (const int k : niveles_pasados)
            h.global().aventura_nivel_superado[static_cast<std::size_t>(parte - 1)]
                                              [static_cast<std::size_t>(k - 1)] = 1;
    }
    /// Waits for the dialog's panel and picks option k.
    void elegir(int k) {
        // The panel needs some frames before its buttons exist. The option is then triggered
        // directly, without a pointer, and -1 means that no dialog is open any more. A failed
        // ASSERT leaves only this helper, so the calling test goes on.
        step(40);
        auto* d = h.world().first<game::boton_base>();
        ASSERT_NE(d, nullptr);
        d->event_user(k);
        ASSERT_TRUE(h.run_until(60, [&] { return dialogo_abierto() == -1; }));
    }
};

TEST_F(Campaign, ADragOrADriftOpensNothing) {
    entrar(game::rm_menu_aventura);
    esperar_reposo_partes();
    const auto [x, y] = carta(0);
    // A drag of 1 px moves the row and spoils the tap.
    add(tb::InputEvent::Type::PointerMove, x, y);
    add(tb::InputEvent::Type::ButtonDown);
    step();
    // The row rests at 64, so one pixel left makes it 63 and the move back makes it 64 again.
    // Pointer and offset both end where they began, so only the record that the row moved can
    // spoil this tap.
    add(tb::InputEvent::Type::PointerMove, x - 1, y);
    step();
    add(tb::InputEvent::Type::PointerMove, x, y);
    step();
    add(tb::InputEvent::Type::ButtonUp);
    step();
    EXPECT_EQ(partes()->next_menu, 0);
    EXPECT_EQ(partes()->trans_flag, 0);
    // A release 2 px from where the press began, the row left where it was.
    en_fila(64);
    add(tb::InputEvent::Type::PointerMove, x, y);
    add(tb::InputEvent::Type::ButtonDown);
    step();
    add(tb::InputEvent::Type::PointerMove, x + 2, y); // at 64 the row does not follow
    step();
    // Makes sure the row stayed put, so that the refusal below comes from the 2 px drift alone.
    ASSERT_EQ(partes()->fila.mover, 0);
    add(tb::InputEvent::Type::ButtonUp);
    step();
    EXPECT_EQ(partes()->trans_flag, 0);
    // A tap while fading out does nothing either.
    partes()->trans_flag = game::trans_cover;
    // With the cover still fully transparent the card is in plain view, so only the fade's
    // direction can refuse the tap.
    partes()->trans_alpha = 0;
    tocar_parte(0);
    EXPECT_EQ(partes()->next_menu, 0);
}

TEST_F(Campaign, ATapDuringTheFadeInOpensThePart) {
    // Marks the first visit as done; otherwise the part's scene would come before the level menu.
    h.global().first_time_mundo_aventura[0] = 1;
    entrar(game::rm_menu_aventura);
    EXPECT_EQ(h.global().modo_juego_nombre, "Aventura");
    // An offset that is neither the start value nor a bound shows that the exact position is
    // remembered.
    en_fila(-7);
    tocar_parte(0);
    // The tap only records the destination and the choice. The room changes later, once the fade
    // has run.
    EXPECT_EQ(partes()->next_menu, ctrl_menu_aventura::destino_parte);
    EXPECT_EQ(h.global().aventura_mundo_elegido, 1);
    EXPECT_EQ(h.global().escenario_skin, 0);
    EXPECT_EQ(h.global().remember_scroll_campaing, -7); // the exact offset
    ASSERT_TRUE(h.run_until(30, [&] { return room() == game::rm_menu_aventura2; }));
}

TEST_F(Campaign, LocksAndPrices) {
    game::Global& g = h.global();
    entrar(game::rm_menu_aventura);
    esperar_reposo_partes();
    // Card index 5 then starts at 20 - 1800 + 5 * 360 = 20, in view at any width used here.
    en_fila(-1800); // part 6 is the sixth card from the left edge
    // Part 5's boss not beaten: part 6 ignores taps whatever the coins.
    g.dinero = 999;
    tocar_parte(5);
    step();
    EXPECT_EQ(dialogo_abierto(), -1);
    EXPECT_EQ(partes()->next_menu, 0);
    // Level 8 is the boss. With it beaten, only the coins decide, and 24 and 25 sit on either side
    // of the price.
    pasar(5, {8});
    g.dinero = 24;
    tocar_parte(5);
    step();
    EXPECT_EQ(dialogo_abierto(), 264); // alert_no_money
    elegir(0);
    EXPECT_EQ(g.dinero, 24);
    g.dinero = 25;
    tocar_parte(5);
    step();
    EXPECT_EQ(dialogo_abierto(), 265); // alert_pay_money
    // The price and the part's index stay in these globals while the dialog asks. The index is
    // 0-based, so 5 is part 6.
    EXPECT_EQ(g.temp_alert_pm_cost, 25);
    EXPECT_EQ(g.temp_alert_pm_i, 5);
    elegir(0); // Yes
    EXPECT_EQ(g.dinero, 0);
    EXPECT_EQ(g.comprado_mundo_aventura[5], 1);
    // Buying does not open the part; that takes another tap.
    EXPECT_EQ(room(), game::rm_menu_aventura);
    // Saved: a fresh read of the file finds the purchase.
    g.comprado_mundo_aventura[5] = 0;
    // The flag was cleared by hand just above, so only the saved file can bring it back.
    game::cargar_partida(*h.game);
    EXPECT_EQ(g.comprado_mundo_aventura[5], 1);
    // A bought part opens.
    tocar_parte(5);
    EXPECT_EQ(partes()->next_menu, ctrl_menu_aventura::destino_parte);
    EXPECT_EQ(g.aventura_mundo_elegido, 6);
    // Part 7's sale waits for part 6's boss.
    EXPECT_EQ(game::toque_parte(g, 6), game::ToqueParte::nada);
}

TEST_F(Campaign, FirstEntryPlaysTheSceneThenTheLevelMenu) {
    game::Global& g = h.global();
    ASSERT_TRUE(h.game->hooks.get_intro);
    entrar(game::rm_menu_aventura);
    tocar_parte(0);
    ASSERT_TRUE(h.run_until(30, [&] { return room() != game::rm_menu_aventura; }));
    // The hook takes the part's index, so 0 is the scene of part 1. The flag set to 1 here is back
    // at 0 once the scene has handed over to the level menu.
    EXPECT_EQ(room(), h.game->hooks.get_intro(0));
    EXPECT_EQ(g.intro_niveles_combate_o_menu, 1);
    EXPECT_EQ(g.first_time_mundo_aventura[0], 1);
    // The limit is long because the scene plays to its end with no input.
    ASSERT_TRUE(h.run_until(4000, [&] { return room() == game::rm_menu_aventura2; }));
    EXPECT_EQ(g.intro_niveles_combate_o_menu, 0);

    // After a restart (the flag read back from the save file) the part opens on its levels.
    game::guardar_partida(*h.game);
    g.first_time_mundo_aventura[0] = 0;
    game::cargar_partida(*h.game);
    entrar(game::rm_menu_aventura);
    tocar_parte(0);
    ASSERT_TRUE(h.run_until(30, [&] { return room() != game::rm_menu_aventura; }));
    EXPECT_EQ(room(), game::rm_menu_aventura2);
}

TEST_F(Campaign, BackForgetsTheRowsOffset) {
    game::Global& g = h.global();
    EXPECT_EQ(g.remember_scroll_campaing, 64);
    entrar(game::rm_menu_aventura);
    EXPECT_EQ(partes()->fila.scroll, 64);
    partes()->event_user(ctrl_menu_aventura::ev_back);
    ASSERT_TRUE(h.run_until(30, [&] { return room() == "rm_menu"; }));
    // Back stores 0, not the starting 64, so on the next entry the first card stands at 20 instead
    // of 84.
    EXPECT_EQ(g.remember_scroll_campaing, 0);
    entrar(game::rm_menu_aventura);
    EXPECT_EQ(partes()->carta_x(0), 20);
}

TEST_F(Campaign, LevelTapsLocksAndPlayers) {
    game::Global& g = h.global();
    g.aventura_mundo_elegido = 2;
    g.archivo_player1 = "7";
    g.bonus_vidas_extra_credits = 1;
    entrar(game::rm_menu_aventura2);
    EXPECT_EQ(g.bonus_vidas_extra_credits, 0);
    // A locked card does nothing, even while fading in.
    tocar_nivel(3);
    step();
    EXPECT_EQ(dialogo_abierto(), -1);
    // An open one asks, in the fade-in too.
    ASSERT_NE(niveles()->trans_flag, 0);
    // Index 1 is level 2. The tap puts the chosen "42" in player 1's slot, and the "7" that was
    // there ends up as player 2.
    tocar_nivel(1);
    step();
    EXPECT_EQ(dialogo_abierto(), 217); // pregunta_instrucciones_nivel
    EXPECT_EQ(g.aventura_nivel_elegido, 1);
    EXPECT_EQ(g.archivo_player1, "42");
    EXPECT_EQ(g.archivo_player2, "7");
    elegir(1); // Back
    EXPECT_EQ(room(), game::rm_menu_aventura2);
    // During the fade-out after Back a tap still asks.
    niveles()->event_user(ctrl_menu_aventura2::ev_back);
    step();
    tocar_nivel(0);
    step();
    EXPECT_EQ(dialogo_abierto(), 217);
}

// Indices 0 and 2 go straight to the match, index 3 plays the part's scene first, and the boss at
// index 7 passes through the extra-lives room before its scene.
TEST_F(Campaign, StartGoesByTheLevel) {
    game::Global& g = h.global();
    ASSERT_TRUE(h.game->hooks.get_intro);
    struct Caso {
        int nivel;       // index 0-7
        const char* via; // a room passed on the way, or nullptr
        std::string destino;
    };
    const std::string escena = h.game->hooks.get_intro(3);
    const Caso casos[] = {{0, nullptr, "rm_play"},
                          {2, nullptr, "rm_play"},
                          {3, nullptr, escena},
                          {7, "rm_gastar_bonus_vidas", escena}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nivel);
        g.aventura_mundo_elegido = 4;
        // Passing every level of part 4 unlocks all its cards, so the taps on indices 3 and 7 are
        // accepted.
        g.aventura_nivel_superado[3].fill(1);
        entrar(game::rm_menu_aventura2);
        tocar_nivel(c.nivel);
        step();
        ASSERT_EQ(dialogo_abierto(), 217);
        elegir(0); // Start
        // A case with no room on the way counts as satisfied from the start.
        bool paso_por_via = c.via == nullptr;
        // The condition also takes notes while it polls: the room on the way is gone by the time
        // the destination is reached, so it has to be caught in passing.
        ASSERT_TRUE(h.run_until(60, [&] {
            if (c.via && room() == c.via) paso_por_via = true;
            return room() == c.destino;
        }));
        EXPECT_TRUE(paso_por_via);
    }
}

TEST_F(Campaign, APlayerBuysPartSixAndPlaysIt) {
    game::Global& g = h.global();
    for (int p = 1; p <= 5; ++p)
        pasar(p, {1, 2, 3, 4, 5, 6, 7, 8});
    g.dinero = 30;
    entrar(game::rm_menu_aventura);
    esperar_reposo_partes();
    // Drag the row to its left end, 100 px a frame, one press at a time.
    for (int press = 0; press < 6; ++press) {
        // Each press pulls the row up to 600 px left in steps of 100. Six presses are more than
        // enough, as steps beyond the bound are refused.
        add(tb::InputEvent::Type::PointerMove, 1000, 300);
        add(tb::InputEvent::Type::ButtonDown);
        step();
        for (double x = 900; x >= 400; x -= 100) {
            add(tb::InputEvent::Type::PointerMove, x, 300);
            step();
        }
        // The release makes the current offset the resting one, which the later tap on the card
        // depends on.
        add(tb::InputEvent::Type::ButtonUp);
        step();
    }
    // The last step may overshoot, so the offset is compared with LE. From 64, steps of 100 pass a
    // bound of -1800 at -1836.
    EXPECT_LE(partes()->fila.scroll, game::scroll_minimo(g.game_width));
    EXPECT_EQ(partes()->next_menu, 0); // no drag opened anything on its release
    tocar_parte(5);
    step();
    ASSERT_EQ(dialogo_abierto(), 265);
    elegir(0);
    // 30 coins less the price of 25. The next tap, on the same card, is the one that opens the
    // part.
    EXPECT_EQ(g.dinero, 5);
    tocar_parte(5);
    // The first visit: the part's scene, then its levels.
    ASSERT_TRUE(h.run_until(4000, [&] { return room() == game::rm_menu_aventura2; }));
    EXPECT_EQ(g.aventura_mundo_elegido, 6);
    EXPECT_EQ(g.escenario_skin, 5);
    EXPECT_EQ(g.first_time_mundo_aventura[5], 1);
    tocar_nivel(0);
    step();
    ASSERT_EQ(dialogo_abierto(), 217);
    elegir(0);
    ASSERT_TRUE(h.run_until(60, [&] { return room() == "rm_play"; }));
}

} // namespace

namespace {

class CampaignAndroid : public fe::FrontendTest {
  protected:
    // android() is static because it runs before the base class is constructed.
    CampaignAndroid() : FrontendTest(android()) {}
    static tbtest::GameOptions android() {
        tbtest::GameOptions o;
        o.platform = tb::io::Platform::Android;
        return o;
    }
};

TEST_F(CampaignAndroid, TheBannerShowsOnThePartsAndGoesBeforeTheLevels) {
    h.global().first_time_mundo_aventura[0] = 1;
    entrar(game::rm_menu_aventura);
    // The recorded call carries the banner's x, here (1920 - 320) / 2 = 800.
    EXPECT_EQ(h.adverts.count("add_banner " + std::to_string((1920 - 320) / 2)), 1);
    // Removals may already have been recorded by now, so only the increase is checked.
    const int quitados = h.adverts.count("remove_banner");
    auto* m = h.world().first<ctrl_menu_aventura>();
    click(m->carta_x(0) + 150, ctrl_menu_aventura::carta_y() + 200);
    ASSERT_TRUE(h.run_until(30, [&] { return room() == game::rm_menu_aventura2; }));
    EXPECT_EQ(h.adverts.count("remove_banner"), quitados + 1);
    // The level menu puts up none.
    EXPECT_EQ(h.adverts.count("add_banner " + std::to_string((1920 - 320) / 2)), 1);
}

TEST_F(CampaignAndroid, TheCoinCounterWaitsForTheCoverToGo) {
    h.global().dinero = 77;
    entrar(game::rm_menu_aventura);
    // Draws a single fresh frame and looks for the coin count among its texts. Each call therefore
    // also advances the game by one frame.
    const auto plaza = [&] {
        h.canvas.clear();
        step();
        const auto t = h.canvas.texts();
        return std::find(t.begin(), t.end(), "77") != t.end();
    };
    EXPECT_FALSE(plaza());
    ASSERT_TRUE(
        h.run_until(30, [&] { return h.world().first<ctrl_menu_aventura>()->trans_alpha == 0; }));
    EXPECT_TRUE(plaza());
}

} // namespace
