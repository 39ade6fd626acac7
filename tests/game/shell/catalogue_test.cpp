/*
 * Opens catalogue dialogs by number and checks the texts they build from the globals, the text
 * tables and the hooks, then what their options do. The globals and hooks have to be set before
 * open(), because the texts are read from the dialog it returns with no frame stepped in between.
 * For an option, the dialog must first reach its open state, where presses count, and then be
 * stepped past its closing animation; answer() does all of that.
 */
#include "tests/game/shell/dialog_fixture.hpp"

namespace dlgtest {
namespace {

class Catalogue : public Fixture {};

TEST_F(Catalogue, BuiltQuestions) {
    g.global.cuenta_nombre = "ana";
    g.global.cuenta_password = "secreto";
    EXPECT_EQ(open(246)->pregunta, "User:#ana#Password:#*******");
    enter("rm_test");
    g.global.cuenta_password = "";
    EXPECT_EQ(open(246)->pregunta, "User:#ana#Password:#");

    enter("rm_test");
    g.global.aventura_mundo_elegido = 1;
    // The level counts from 0, so 0 reads as 1 in the question.
    g.global.aventura_nivel_elegido = 0;
    g.global.aventura_resumen = "";
    EXPECT_EQ(open(217)->pregunta, "Level 1-1#");

    enter("rm_test");
    g.global.temp_alert_pm_cost = 50;
    EXPECT_EQ(open(265)->pregunta,
              g.texts.texto_idioma(1, 260) + "50" + g.texts.texto_idioma(1, 261));

    enter("rm_test");
    g.world.create<lista_retos>(0, 0);
    g.hooks.lista_retos_fila = [] { return game::RetoElegido{900, "17", "eva", "1"}; };
    auto* reto = static_cast<game::dialogo_catalogo*>(open(216));
    EXPECT_EQ(reto->pregunta, g.texts.texto_idioma(1, 123) + "eva?");
    EXPECT_EQ(reto->reto.newid, "17");

    enter("rm_test");
    EXPECT_EQ(open(227)->option3, "Chupador"); // fixed Spanish in either language
    enter("rm_test");
    EXPECT_EQ(open(234)->saliendo, -1);
    enter("rm_test");
    EXPECT_EQ(open(242)->extra_texto_y, 80);
}

TEST_F(Catalogue, OptionsSetGlobalsAndChains) {
    answer(224, 3, 2); // Campaign theme
    EXPECT_EQ(g.global.cancion_por_defecto, 4);
    game::boton_base* d = open(225); // grid: Secret is the fourth option, bottom right
    ASSERT_TRUE(run_to_open(d));
    click(3 * 900 / 4.0 - 50, 301.5 + 150);
    // At this width closing takes 49 frames, so 60 is enough for the option's effect to have
    // happened.
    step(60);
    EXPECT_EQ(g.global.cancion_por_defecto, 3);

    g.global.cuenta_conectada = 0;
    answer(218, 2, 1); // publish while logged out: the account alert instead of the upload
    EXPECT_TRUE(g.world.any<game::alert_solo_para_usuarios_reg>());
    enter("rm_test");

    answer(220, 2, 1); // report: Yes opens the text entry
    EXPECT_EQ(g.world.count(182), 1);
    enter("rm_test");

    answer(221, 3, 3); // sort: most recent, then code 19 restarts the room
    EXPECT_EQ(g.global.galeria_default_order, 2);
}

// Unlike the other dialogs here, this one must be gone after the two frames of the click, with no
// closing animation, and the editor it suspended must be active again.
TEST_F(Catalogue, EyedropperEndsAtOnce) {
    g.world.create<CharEditor_CTRL>(0, 0);
    // Starts at a pair the dialog never passes, so a hook that is not called fails the comparison.
    std::pair<int, int> tool{-1, -1};
    g.hooks.editor_herramienta = [&](int a, int b) { tool = {a, b}; };
    game::boton_base* d = open(227);
    run_to_open(d);
    // The click frees the dialog, so its handle is taken first and d is not touched afterwards.
    const tb::Handle h = d->id();
    click(450, 301.5 + 200);
    EXPECT_FALSE(g.world.exists(h));
    EXPECT_EQ(tool, std::make_pair(0, 11));
    EXPECT_TRUE(g.world.any<CharEditor_CTRL>());
}

} // namespace
} // namespace dlgtest
