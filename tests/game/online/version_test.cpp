// The LAN version gate and the title's version label, over the same replies.
#include "game/online/version.hpp"

#include "game/online/lobby_lan.hpp"

#include "tests/game/online/web_fixture.hpp"

namespace webtest {
namespace {

// Checks how a reply to one request decides what the waiting room and the version label do next.
// The room compares the whole reply with 1.3: a match opens the role choice, and anything else
// ends in a dialog that leads to the main menu. The tests script the reply before entering the
// room, then step past its arrival. On the phone build the room refuses without asking the
// service.
constexpr const char* version_path = "/tmb/tmb_get_version.php";
// The value dialog() gives when no dialog is open, so a passing case compares equal to it.
constexpr int ninguno = -1;

class Version : public Web {};

TEST_F(Version, GateAndLabelReadTheWholeReply) {
    // The gate and the label judge a reply apart. "IOException" is not 1.3, so the gate reports an
    // outdated version, yet the label keeps its text; a failed request opens 262 instead of 240.
    struct Caso {
        const char* reply; // nullptr: the request fails
        bool pasa;         // the role choice opens
        int dialogo;
        const char* etiqueta;
    };
    // clang-format off
    const Caso casos[] = {
        {"1.3",         true,  ninguno, "Version 1.3"},
        {"1.4",         false, 240,     "Update (1.3 -> 1.4)"},  // alert_version_desactualizada
        {"IOException", false, 240,     "Version 1.3"},
        {"1.3\n",       false, 240,     "Update (1.3 -> 1.3\n)"}, // no trimming
        {nullptr,       false, 262,     "Version 1.3"},          // alert_gal_sin_conex
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reply ? c.reply : "(failure)");
        // Queued twice because the room and the label each send their own request.
        for (int i = 0; i < 2; ++i) {
            if (c.reply)
                http.reply(version_path, c.reply, 3);
            else
                http.fail(version_path, 3);
        }
        go("rm_multijugador_online_espera");
        auto* label = world().spawn<game::controlador_actualizaciones_vers>(0, 0);
        EXPECT_EQ(label->mensaje, "Version 1.3");
        step(6);
        EXPECT_EQ(world().any<game::multijugador_online_espera>(), c.pasa);
        EXPECT_EQ(dialog(), c.dialogo);
        EXPECT_EQ(label->mensaje, c.etiqueta);
        const auto sent = http.requests().back();
        EXPECT_EQ(sent.url, "http://127.0.0.1:48732/tmb/tmb_get_version.php");
        EXPECT_TRUE(sent.fields.empty());
    }
}

TEST_F(Version, TheDialogsLeadToTheMainMenu) {
    for (bool falla : {false, true}) {
        if (falla)
            http.fail(version_path, 2);
        else
            http.reply(version_path, "2.0", 2);
        go("rm_multijugador_online_espera");
        step(4);
        ASSERT_NE(dialog(), ninguno);
        accept();
        EXPECT_EQ(room(), "rm_menu");
    }
}

TEST_F(Version, WhileWaitingTheHeaderLeadsBackToTheCharacterList) {
    // Nothing is scripted for the version request, so the gate is still undecided when Escape
    // arrives.
    go("rm_multijugador_online_espera");
    h->canvas.clear();
    step();
    const auto texts = h->canvas.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Online multiplayer"), texts.end());
    ev(tb::InputEvent::Type::KeyDown, tb::vk_escape);
    ev(tb::InputEvent::Type::KeyUp, tb::vk_escape, 0, 0, 2);
    step(3);
    EXPECT_EQ(room(), "rm_character_list");
}

TEST_F(Version, AMatchOpensTheRoleChoiceTheLobbyPlugsIn) {
    int creadas = 0;
    // A set hook takes the place of the default object: it runs once on a match, and the world
    // then holds no multijugador_online_espera.
    h->game->hooks.crear_multijugador_online_espera = [&](tb::World&) {
        ++creadas;
        return tb::Handle{};
    };
    http.reply(version_path, "1.3", 2);
    go("rm_multijugador_online_espera");
    step(4);
    EXPECT_EQ(creadas, 1);
    EXPECT_FALSE(world().any<game::multijugador_online_espera>());
}

TEST_F(Version, ThePhoneBuildSendsNothingAndRefusesOneFrameIn) {
    // Replaces the desktop game the fixture's constructor built. The scripted service survives the
    // rebuild, so its empty log covers both games.
    build(tb::io::Platform::Android);
    go("rm_multijugador_online_espera");
    step(1);
    EXPECT_EQ(dialog(), 241); // alert_online_solo_windows
    EXPECT_TRUE(http.requests().empty());
    accept();
    EXPECT_EQ(room(), "rm_menu");
}

} // namespace
} // namespace webtest
