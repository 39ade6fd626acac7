// The bonus-lives offer before a boss battle and its spend dialog.
#include "game/online/bonus_vidas.hpp"

#include "game/shell/fades.hpp"
#include "tests/game/online/web_fixture.hpp"

namespace webtest {
namespace {

// Scripts the service's answers by path, enters the offer room and checks which room, dialog and
// requests follow. The check is sent as the room opens, and a success leads to the offer; Yes then
// sends the spend request and opens dialog 267, while No goes straight on. The credit is written
// when a good result is accepted, not when its reply arrives. A reply has to be scripted before
// the action that sends its request.
constexpr const char* check_path = "/tmb/tmb_bonus_vidas.php";
constexpr const char* spend_path = "/tmb/tmb_gastar_bonus_vidas.php";

class Bonus : public Web {
  protected:
    Bonus() {
        gl().aventura_mundo_elegido = 3;
        gl().cuenta_nombre = "ana";
        gl().cuenta_password = "pw";
    }
    [[nodiscard]] game::ctrl_bonus_credits_lives* ctrl() const {
        return world().first<game::ctrl_bonus_credits_lives>();
    }
    /// Waits for the offer and presses one of its buttons (Yes left, No right).
    void pulsar(bool si) {
        // The pointer is tested before its field is read, so the wait also covers frames without a
        // controller. A failed assertion leaves this helper alone; the calling test goes on.
        ASSERT_TRUE(run_until(20, [&] { return ctrl() && ctrl()->mostrando_oferta == 1; }));
        const game::ui::ScreenSize s = game::ui::screen_size(world());
        // On a 1000 by 700 screen Yes is pressed at (400, 550) and No at (600, 550).
        click(s.w / 2 + (si ? -100 : 100), s.h - 150);
        step();
    }
};

TEST_F(Bonus, NoAccountGoesStraightToThePartsScene) {
    // The password stays set, so the empty name alone decides that nothing is asked.
    gl().cuenta_nombre = "";
    go("rm_gastar_bonus_vidas");
    step();
    EXPECT_EQ(room(), "rm_intro_2");
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(Bonus, EveryOutcomeButSuccessPassesOnSilently) {
    struct Caso {
        const char* reply; // nullptr: the request fails
        int after;
        int frames; // when the scene room is reached
    };
    const Caso casos[] = {
        {"No bonus", 5, 5}, {nullptr, 5, 5}, {"Success.", 200, 180}, // the answer came too late
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reply ? c.reply : "(failure)");
        if (c.reply)
            http.reply(check_path, c.reply, c.after);
        else
            http.fail(check_path, c.after);
        go("rm_gastar_bonus_vidas");
        EXPECT_TRUE(world().any<game::loading_effect>());
        // Stopping one frame short pins the exact frame: the late case is still here after 179
        // steps and gone after 180.
        step(c.frames - 1);
        EXPECT_EQ(room(), "rm_gastar_bonus_vidas");
        step();
        EXPECT_EQ(room(), "rm_intro_2");
        // For the late case this reaches frame 210, past the reply due at 200, which must not move
        // the room again.
        step(30);
        EXPECT_EQ(room(), "rm_intro_2");
    }
    EXPECT_EQ(http.requests()[0].url, "http://127.0.0.1:48731/tmb/tmb_bonus_vidas.php");
    EXPECT_EQ(http.requests()[0].fields, (tb::io::FormFields{{"name", "ana"}, {"password", "pw"}}));
}

TEST_F(Bonus, SpentOnceItGoesToTheSceneWithTheExtraLives) {
    // The tags around the word show that the check accepts more than the bare text.
    http.reply(check_path, "<b>Success.</b>", 3);
    http.reply(spend_path, "GOOD", 3);
    go("rm_gastar_bonus_vidas");
    pulsar(true);
    ASSERT_EQ(dialog(), 267);
    step(200); // well past the check's 180 frames: the offer holds
    EXPECT_EQ(room(), "rm_gastar_bonus_vidas");
    EXPECT_EQ(dialog_object()->pregunta, "You now have 3 additional#lives in this battle.");
    const auto sent = http.requests_to(spend_path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:48732/tmb/tmb_gastar_bonus_vidas.php");
    EXPECT_EQ(sent[0].fields, (tb::io::FormFields{{"user", "ana"}, {"pass", "pw"}}));
    EXPECT_EQ(gl().bonus_vidas_extra_credits, 0);
    accept();
    EXPECT_EQ(gl().bonus_vidas_extra_credits, 1);
    EXPECT_EQ(room(), "rm_intro_2");
    EXPECT_EQ(gl().transicion_fade_out, 1); // from black
}

TEST_F(Bonus, ARefusalShowsTheOfferAgain) {
    http.reply(check_path, "Success.", 2);
    http.reply(spend_path, "Error", 3);
    http.fail(spend_path, 3);
    go("rm_gastar_bonus_vidas");
    for (int intento = 0; intento < 2; ++intento) {
        pulsar(true);
        // Dialog 267 opens before the reply, so its number is not enough: the button text appears
        // with the result.
        ASSERT_TRUE(
            run_until(10, [&] { return dialog() == 267 && !dialog_object()->option1.empty(); }));
        EXPECT_EQ(dialog_object()->pregunta, "An error has ocurred.#Please try again.");
        accept();
        EXPECT_EQ(room(), "rm_gastar_bonus_vidas");
        EXPECT_EQ(ctrl()->mostrando_oferta, 1);
        EXPECT_EQ(gl().bonus_vidas_extra_credits, 0);
    }
    pulsar(false); // No
    EXPECT_EQ(room(), "rm_intro_2");
    EXPECT_EQ(gl().bonus_vidas_extra_credits, 0);
}

TEST_F(Bonus, WithoutACutSceneTheMatchFollows) {
    // Without this hook the way out is rm_play instead of rm_intro_2, and the credit must still be
    // granted.
    h->game->hooks.get_intro = nullptr;
    http.reply(check_path, "Success.", 2);
    http.reply(spend_path, "GOOD", 2);
    go("rm_gastar_bonus_vidas");
    pulsar(true);
    ASSERT_TRUE(
        run_until(10, [&] { return dialog() == 267 && !dialog_object()->option1.empty(); }));
    accept();
    EXPECT_EQ(room(), "rm_play");
    EXPECT_EQ(gl().bonus_vidas_extra_credits, 1);
}

} // namespace
} // namespace webtest
