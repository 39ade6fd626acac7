// The dialog review room opens the chosen dialog, with its texts, over its page at both review
// widths, and the text entry with the chosen screen's prompt, masking and on-screen keyboard.
#include <cstdlib>

#include "game/shell/dialog_review.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/keyboard.hpp"
#include "game/shell/text_entry.hpp"
#include "tests/game/shell/widgets_fixture.hpp"

namespace {

using namespace widgets_test;

class Review : public WidgetFixture {
  protected:
    // The review room takes its choices from the environment, so both variables are set before the
    // room is added and entered. They are removed at the end so that one run's choice cannot reach
    // the next test. The room is added to the world of the game that make_game has just set up, so
    // that call has to come first.
    void run(int width, const char* dialog, const char* route, tb::io::Platform platform) {
        canvas.set_screen_size(width, 603);
        ::setenv("TUMBOLT_REVIEW_DIALOG", dialog, 1);
        ::setenv("TUMBOLT_REVIEW_ROUTE", route, 1);
        make_game(platform);
        game->world.enter_room(game::add_dialog_review_room(game->world));
        // Opening takes 49 frames at width 900 and 52 at 1072, so 60 covers both.
        for (int f = 0; f < 60; ++f)
            game->world.step_frame();
        ::unsetenv("TUMBOLT_REVIEW_DIALOG");
        ::unsetenv("TUMBOLT_REVIEW_ROUTE");
    }
};

TEST_F(Review, OpensTheChosenDialogOpenWithItsTexts) {
    for (int width : {900, 1072}) {
        SCOPED_TRACE(width);
        run(width, "213", "", tb::io::Platform::Desktop);
        auto* d = game->world.first<game::dialogo_catalogo>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ficha().numero, 213);
        EXPECT_EQ(d->animation, 4);
        EXPECT_FALSE(d->pregunta.empty());
        // Dialog 213 lays out four options in a grid, so a filled fourth text shows that the whole
        // set arrived.
        EXPECT_FALSE(d->option4.empty());
    }
}

TEST_F(Review, OpensTheTextEntryForTheChosenScreen) {
    run(1072, "182", "login_pass", tb::io::Platform::Desktop);
    auto* e = game->world.first<game::escribir_estandar>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cifrado, 1);
    EXPECT_EQ(e->mensaje, game->texts.texto_idioma(game->global.idioma, 207));
    EXPECT_EQ(e->subir, 1);
    EXPECT_FALSE(game->world.any<game::teclado_virtual>());

    run(900, "182", "reg_pass", tb::io::Platform::Android);
    // Looked up again, because the entry found after the first run does not belong to this one.
    e = game->world.first<game::escribir_estandar>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cifrado, 1);
    EXPECT_EQ(game->world.input().keyboard_string, "secreto") << "prefilled";
    EXPECT_TRUE(game->world.any<game::teclado_virtual>());
}

} // namespace
