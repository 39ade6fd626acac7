// The ending's completion report against a scripted web service: acceptance, refusal, failure
// and silence, clicks before and after, Restart.
#include "game/frontend/comun.hpp"
#include "game/frontend/final.hpp"
#include "game/shell/fades.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"
#include "tests/support/scripted_http.hpp"

namespace {

using game::ending_of_the_game;

// A free function, because its result goes to the base class constructor, before any member of the
// fixture exists.
tbtest::GameOptions con_http(tbtest::ScriptedHttp& http) {
    tbtest::GameOptions o;
    o.http = &http;
    return o;
}

// Fixture for the ending. The scripted service stands in for the network, so a test can choose the
// reply and its delay and then read back what was sent.
class Ending : public fe::FrontendTest {
  protected:
    Ending() : FrontendTest(con_http(http)) {
        // A loopback address, because a report over plain http to another host is refused before
        // it is sent.
        h.game->services.base_servicio_1 = "http://127.0.0.1:1";
        h.global().cuenta_nombre = "ana";
        h.global().cuenta_password = "pw";
    }
    // For use only while the ending is active: an open dialog suspends it, and then first does not
    // find it.
    ending_of_the_game& fin() { return *h.world().first<ending_of_the_game>(); }
    void clic_en_cualquier_parte() { click(17, 590); }
    // Made after the harness, which keeps only its address until the first step.
    tbtest::ScriptedHttp http;
};

// The reply comes after 30 frames. Until then a click has no effect; once accepted, salir becomes
// 1 and the next click goes to the menu.
TEST_F(Ending, AReplyHoldingSuccessIsAcceptedAndTheNextClickLeaves) {
    http.reply("/tmb_finished.php", "xx Success. yy", 30);
    entrar("rm_final_del_juego");
    step();
    const auto envios = http.requests_to("/tmb_finished.php");
    ASSERT_EQ(envios.size(), 1U);
    EXPECT_EQ(envios[0].url, "http://127.0.0.1:1/tmb_finished.php");
    EXPECT_EQ(envios[0].field("name"), "ana");
    EXPECT_EQ(envios[0].field("password"), "pw");
    clic_en_cualquier_parte(); // before the reply: nothing
    step();
    EXPECT_EQ(room(), "rm_final_del_juego");
    // Nearly all of the 30 frames are still to run here, so 40 leaves a margin.
    ASSERT_TRUE(h.run_until(40, [&] { return fin().salir == 1; }));
    EXPECT_FALSE(h.world().any<game::loading_effect>());
    clic_en_cualquier_parte();
    step();
    EXPECT_EQ(room(), "rm_menu");
}

// Three different outcomes lead to the same dialog, 266. Only the moment differs: the scripted
// delay for a refusal or a failure, and the ending's own limit of 480 frames when no answer comes.
TEST_F(Ending, RefusalFailureAndSilenceOpenTheFailureDialog) {
    struct Caso {
        const char* nombre;
        std::function<void(tbtest::ScriptedHttp&)> regla;
        int frame; // when the dialog opens, counted from the room's first frame
    };
    const Caso casos[] = {
        {"other text", [](tbtest::ScriptedHttp& s) { s.reply("/tmb_finished.php", "Nope", 5); }, 5},
        {"a failure", [](tbtest::ScriptedHttp& s) { s.fail("/tmb_finished.php", 7); }, 7},
        {"silence", [](tbtest::ScriptedHttp& s) { s.never("/tmb_finished.php"); }, 480},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.regla(http);
        entrar("rm_final_del_juego");
        // The baseline is taken straight after entry, before any step.
        const auto inicio = h.frame();
        ASSERT_TRUE(h.run_until(500, [&] { return dialogo_abierto() != -1; }));
        EXPECT_EQ(dialogo_abierto(), 266);
        EXPECT_EQ(h.frame() - inicio, static_cast<std::uint64_t>(c.frame));
        EXPECT_EQ(h.world().count<game::boton_base>(), 1);
        // Closed so that the next case starts without a dialog; otherwise its wait would end at
        // once.
        cerrar_dialogo();
    }
}

// An empty account does not hold the report back: it goes out with an empty name.
TEST_F(Ending, NoAccountStillSendsTheReport) {
    h.global().cuenta_nombre.clear();
    h.global().cuenta_password.clear();
    entrar("rm_final_del_juego");
    step();
    ASSERT_EQ(http.requests_to("/tmb_finished.php").size(), 1U);
    EXPECT_EQ(http.requests()[0].field("name"), "");
}

TEST_F(Ending, RestartSendsAgainAndCountsFromZero) {
    http.fail("/tmb_finished.php", 3);
    entrar("rm_final_del_juego");
    // The identity of the first ending, needed later to tell the restarted one from it.
    const tb::Handle antes = fin().id(); // (suspended objects are not found while it is open)
    ASSERT_TRUE(h.run_until(10, [&] { return dialogo_abierto() == 266; }));
    // Fires the dialog's only button directly instead of clicking on its position.
    h.world().first<game::boton_base>()->event_user(0); // Restart
    // The room starts again: a new ending, a new report, and the wait counted from its start.
    ASSERT_TRUE(h.run_until(120, [&] {
        const auto* e = h.world().first<ending_of_the_game>();
        return e && e->id() != antes;
    }));
    const auto inicio = h.frame();
    EXPECT_EQ(http.requests_to("/tmb_finished.php").size(), 2U);
    ASSERT_TRUE(h.run_until(500, [&] { return dialogo_abierto() != -1; }));
    // The full wait of the silent case, not the 3 frames of the scripted failure: the frames spent
    // before the restart are not carried over.
    EXPECT_EQ(h.frame() - inicio, 480U);
}

// The base is plain http to a host that is not this machine, so nothing is sent and the player
// sees the failure dialog within two frames.
TEST_F(Ending, ThePasswordNeverGoesInTheClearBeyondThisMachine) {
    h.game->services.base_servicio_1 = "http://service.example";
    entrar("rm_final_del_juego");
    step(2);
    EXPECT_TRUE(http.requests().empty());
    EXPECT_EQ(dialogo_abierto(), 266); // as a failed request
}

// https is accepted for any host, http only for this machine, with or without a port. The host
// must match as a whole: 127.0.0.1.example merely begins like a loopback address and is refused,
// as are another scheme and an empty text.
TEST(EndingReply, SafeBases) {
    for (const char* u : {"https://service.example/x", "http://127.0.0.1:48731/x",
                          "http://localhost/x", "http://[::1]:80/x"})
        EXPECT_TRUE(game::envio_seguro(u)) << u;
    for (const char* u : {"http://service.example/x", "http://127.0.0.1.example/x",
                          "ftp://127.0.0.1/x", "http://[::2]/x", ""})
        EXPECT_FALSE(game::envio_seguro(u)) << u;
}

// The marker may stand anywhere in the reply, but lower-case "success" without the full stop does
// not count.
TEST(EndingReply, SuccessAnywhereInTheText) {
    EXPECT_TRUE(game::informe_aceptado("Success."));
    EXPECT_TRUE(game::informe_aceptado("ok Success. bye"));
    EXPECT_FALSE(game::informe_aceptado("success"));
    EXPECT_FALSE(game::informe_aceptado(""));
}

} // namespace
