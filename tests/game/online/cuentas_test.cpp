// The account screens: the login screen's outcomes in and after start-up, the login entry,
// and the registration with its refusals.
#include "game/online/cuentas.hpp"

#include "engine/io/files.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/save_file.hpp"
#include "tests/game/online/web_fixture.hpp"

namespace webtest {
namespace {

// Drives the account screens against scripted replies and checks the room, the alert and the
// account globals they leave. The login screen sends the stored name and password with a flag for
// the phase; a whole number as reply means logged in, other text means refused. During start-up
// most outcomes pass silently to the title, while later ones open an alert first. Registration
// ends in the same login screen, so its last test needs replies for both services.
constexpr const char* record_path = "/tmb/tmb_record.php";
// What dialog() gives when no dialog is open.
constexpr int ninguno = -1;

TEST(LeerRecord, OnlyAWholeNumberOfOneToNineDigitsIsARecord) {
    EXPECT_EQ(game::leer_record("0"), 0);
    EXPECT_EQ(game::leer_record("3725"), 3725);
    // Nine digits fit a 32-bit int whatever they are; ten might not, which is why the ten-digit
    // text below is refused.
    EXPECT_EQ(game::leer_record("999999999"), 999999999);
    for (const char* no : {"", "12ab", " 12", "12\n", "-5", "1234567890", "<html>"})
        EXPECT_EQ(game::leer_record(no), std::nullopt) << no;
    // The record counts frames at 60 a second: 3725 is 3600 for one minute, 120 for two seconds
    // and 5 left over.
    const game::RecordPartido p = game::partir_record(3725);
    EXPECT_EQ(p.minutos, 1);
    EXPECT_EQ(p.segundos, 2);
    EXPECT_EQ(p.frames, 5);
}

class Login : public Web {
  protected:
    /// Enters the login screen with a stored account, in (0) or after (1) start-up.
    void entrar(int acabado, const char* nombre = "ana") {
        // Every global the screen reads is written again on each call, so several logins can
        // follow one another in one test.
        gl().acabado_de_encender = acabado;
        gl().cuenta_nombre = nombre;
        gl().cuenta_password = "pw";
        gl().cuenta_conectada = 1; // the screen clears it whatever happens
        go("rm_load_data");
    }
};

// A reply of "IOException" and a failed request are different outcomes: at start-up the first goes
// silently to the title, while the second opens alert 262 and stays. After start-up both give 262.
TEST_F(Login, EachReplyInAndAfterStartUp) {
    struct Caso {
        const char* reply; // nullptr: the request fails
        int acabado;
        int dialogo;      // the alert opened, or none
        const char* sala; // the room once settled
        int conectada;
    };
    // clang-format off
    const Caso casos[] = {
        {"0",               0, ninguno, "rm_titlescreen", 1},
        {"3725",            1, 242,     "rm_load_data",   1}, // alert_login_good
        {"Wrong password.", 0, ninguno, "rm_titlescreen", 0}, // silent at start-up
        {"Wrong username.", 1, 243,     "rm_load_data",   0}, // alert_login_bad
        {"IOException",     0, ninguno, "rm_titlescreen", 0},
        {"IOException",     1, 262,     "rm_load_data",   0}, // alert_gal_sin_conex
        {"12ab",            0, ninguno, "rm_titlescreen", 0}, // not a record: not logged in
        {"12ab",            1, 262,     "rm_load_data",   0},
        {nullptr,           0, 262,     "rm_load_data",   0}, // a failure shows in both phases
        {nullptr,           1, 262,     "rm_load_data",   0},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The phase is part of the trace because the same reply occurs in both phases with
        // different results.
        SCOPED_TRACE(testing::Message()
                     << (c.reply ? c.reply : "(failure)") << " acabado " << c.acabado);
        if (c.reply)
            http.reply(record_path, c.reply, 5);
        else
            http.fail(record_path, 5);
        entrar(c.acabado);
        // Read before any reply can arrive, so this shows that entering the screen drops the old
        // connection.
        EXPECT_EQ(gl().cuenta_conectada, 0);
        // Ten frames leave room for the reply due at 5 and for the change of room after it.
        step(10);
        EXPECT_EQ(dialog(), c.dialogo);
        EXPECT_EQ(room(), c.sala);
        EXPECT_EQ(gl().cuenta_conectada, c.conectada);
        // Requests pile up over the cases, so the last one belongs to this case.
        const auto sent = http.requests().back();
        EXPECT_EQ(sent.url, "http://127.0.0.1:48731/tmb/tmb_record.php");
        EXPECT_EQ(sent.fields,
                  (tb::io::FormFields{
                      {"name", "ana"}, {"password", "pw"}, {"estrenar", c.acabado ? "1" : "0"}}));
    }
}

TEST_F(Login, ARecordSplitsIntoMinutesSecondsAndFrames) {
    http.reply(record_path, "3725", 2);
    entrar(0);
    step(5);
    EXPECT_EQ(gl().record_CR_minutos, 1);
    EXPECT_EQ(gl().record_CR_segundos, 2);
    // This field receives the leftover frames of the split, 5 here, not thousandths of a second.
    EXPECT_EQ(gl().record_CR_milisegundos, 5);
}

TEST_F(Login, AlertsLeadOnFromBlack) {
    http.reply(record_path, "3725", 2);
    entrar(1);
    step(4);
    ASSERT_EQ(dialog(), 242);
    accept();
    EXPECT_EQ(room(), "rm_configuracion");
    EXPECT_EQ(gl().cuenta_conectada, 1);
    EXPECT_TRUE(world().any<game::ctrl_fade_out>()); // the dark exit opens it from black

    // A failed start-up login says "Not connected." and then goes on to the title.
    http.fail(record_path, 2);
    entrar(0);
    step(4);
    ASSERT_EQ(dialog(), 262);
    accept();
    EXPECT_EQ(room(), "rm_titlescreen");
}

// Both phases are run before the request list is checked, so it covers them together; just the
// room reached differs.
TEST_F(Login, NoAccountSendsNothing) {
    entrar(0, "");
    step(2);
    EXPECT_EQ(room(), "rm_titlescreen");
    entrar(1, "");
    step(2);
    EXPECT_EQ(room(), "rm_configuracion");
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(Login, ASlowServiceShowsTheSpinnerAndTheLongWaitFromFrame120) {
    http.reply(record_path, "10", 200);
    entrar(1);
    // The reply is due at frame 200. Nothing may show after 119 frames, and the single step that
    // follows makes it 120.
    step(119);
    EXPECT_FALSE(world().any<game::loading_effect>());
    step(1);
    EXPECT_TRUE(world().any<game::loading_effect>());
    // Cleared so that the text found below was drawn by the next frame and not by an earlier one.
    h->canvas.clear();
    step(1);
    const auto texts = h->canvas.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Logging in...#(It's taking too long)"),
              texts.end());
    // 120 + 1 + 80 is frame 201, just past the reply.
    step(80);
    EXPECT_FALSE(world().any<game::loading_effect>()); // the reply came
    EXPECT_EQ(dialog(), 242);
    EXPECT_EQ(gl().cuenta_conectada, 1);
}

// Two games run one after the other on the same folder, credential store and scripted service.
// That is how the test shows that name and password survive a restart.
TEST_F(Login, StartUpReachesTheTitleAndASecondRunLogsInSilently) {
    // First run: no account, no request; the language choice, then the title.
    http.reply(record_path, "4000", 2, true);
    h->start();
    ASSERT_TRUE(run_until(10, [&] { return room() == "rm_intro_idioma"; }));
    click(200, 300);
    ASSERT_TRUE(run_until(20, [&] { return room() == "rm_titlescreen"; }));
    EXPECT_TRUE(http.requests().empty());

    // The account is saved (its password in the credential store), and the next run of the
    // same save logs it in on the way to the title, without a word.
    gl().cuenta_nombre = "ana";
    gl().cuenta_password = "s3cret";
    ASSERT_TRUE(game::guardar_partida(*h->game));
    const std::filesystem::path folder = h->work_folder();
    tbtest::GameOptions o;
    o.http = &http;
    o.work = folder;
    o.credentials = &h->credentials;
    // The first harness is kept alive because the options point at its credential store; assigning
    // to h directly would destroy it.
    auto viejo = std::move(h);
    h = std::make_unique<tbtest::GameHarness>(o);
    // The second game is built by hand, so the online rooms have to be registered here before it
    // starts.
    game::register_online_rooms(*h->game);
    h->start();
    ASSERT_TRUE(run_until(20, [&] { return room() == "rm_titlescreen"; }));
    EXPECT_EQ(dialog(), ninguno);
    EXPECT_EQ(gl().cuenta_conectada, 1);
    // 4000 frames are one minute (3600) and 400 more.
    EXPECT_EQ(gl().record_CR_minutos, 1);
    // One request over both runs, as the first run sent none.
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].field("password"), "s3cret");
    EXPECT_EQ(http.requests()[0].field("estrenar"), "0");
    h.reset(); // before the first run's harness, whose credential store it uses
}

// Adds nothing to Web; it gives these tests a suite name of their own.
class Entrada : public Web {};

TEST_F(Entrada, TheTypedPairIsStoredAtOnceAndLoggedInWithAlerts) {
    gl().acabado_de_encender = 1;
    http.reply(record_path, "Wrong password.", 3);
    go("rm_load_data_pre");
    // The name is asked first, then the password. The signs & and = would split a form body if
    // they were not escaped, so they must come through whole in the fields below.
    enter_text("a&b=c");
    enter_text("p w");
    EXPECT_EQ(gl().cuenta_nombre, "a&b=c");
    EXPECT_EQ(gl().cuenta_password, "p w");
    ASSERT_TRUE(run_until(20, [&] { return room() == "rm_load_data"; }));
    ASSERT_TRUE(run_until(10, [&] { return dialog() == 243; })); // alert_login_bad
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].fields,
              (tb::io::FormFields{{"name", "a&b=c"}, {"password", "p w"}, {"estrenar", "1"}}));
    EXPECT_EQ(gl().cuenta_nombre, "a&b=c"); // a refused login leaves the pair stored
    EXPECT_EQ(gl().cuenta_conectada, 0);
}

TEST_F(Entrada, AnEmptyNameSendsNothingAndReturnsToTheSettings) {
    gl().acabado_de_encender = 1;
    go("rm_load_data_pre");
    enter_text("");
    enter_text("");
    ASSERT_TRUE(run_until(30, [&] { return room() == "rm_configuracion"; }));
    EXPECT_TRUE(http.requests().empty());
}

class Registro : public Web {
  protected:
    // The order is that of the room's entries: name, password, mail. An empty text accepts what an
    // entry already holds.
    void rellenar(const std::string& u, const std::string& p, const std::string& m) {
        enter_text(u);
        enter_text(p);
        enter_text(m);
    }
};

// The match is on the whole text: a known refusal with a line break after it falls back to the
// general error 251. 248 is the success alert.
TEST(DialogoRegistro, EachKnownRefusalHasItsAlert) {
    EXPECT_EQ(game::dialogo_registro("Gracias por registrarte."), 248);
    EXPECT_EQ(game::dialogo_registro("Nombre repetido"), 249);
    EXPECT_EQ(game::dialogo_registro("Correo repetido"), 250);
    EXPECT_EQ(game::dialogo_registro("Datos vacíos o símbolos prohibidos."), 252);
    for (const char* otro : {"IOException", "", "Nombre repetido\n", "error 500"})
        EXPECT_EQ(game::dialogo_registro(otro), 251) << otro;
}

TEST_F(Registro, ARefusalRestartsTheRoomPreFilledWithWhatWasTyped) {
    http.reply("/tmb/procesar_cuenta.php", "Nombre repetido", 3);
    go("rm_load_data_reg");
    rellenar("ana", "pw", "ana@example.com");
    ASSERT_TRUE(run_until(30, [&] { return dialog() == 249; }));
    const auto sent = http.requests_to("/tmb/procesar_cuenta.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:48732/tmb/procesar_cuenta.php");
    EXPECT_EQ(
        sent[0].fields,
        (tb::io::FormFields{{"nombre", "ana"}, {"password", "pw"}, {"email", "ana@example.com"}}));
    accept();
    EXPECT_EQ(room(), "rm_load_data_reg");
    // The three entries come again, each starting from what was typed.
    for (const char* previo : {"ana", "pw", "ana@example.com"}) {
        // The next entry is not open at once after the last one, so its buffer may be read only
        // when editing has begun.
        ASSERT_TRUE(run_until(60, [&] { return entry_editing(); }));
        EXPECT_EQ(entry_buffer(), previo);
        // Keeps the pre-filled text and moves on to the next entry.
        enter_text("");
    }
}

TEST_F(Registro, AFailureShowsTheGeneralErrorAndSuccessLogsTheNewAccountIn) {
    http.fail("/tmb/procesar_cuenta.php", 2);
    go("rm_load_data_reg");
    rellenar("eva", "clave", "eva@example.com");
    ASSERT_TRUE(run_until(30, [&] { return dialog() == 251; }));
    accept();

    http.reply("/tmb/procesar_cuenta.php", "Gracias por registrarte.", 2);
    http.reply(record_path, "0", 2);
    // With 0 here the login would go silently to the title, and alert 242 below would not open.
    gl().acabado_de_encender = 1;
    rellenar("", "", ""); // pre-filled: accepted as they stand
    ASSERT_TRUE(run_until(30, [&] { return dialog() == 248; }));
    accept();
    EXPECT_EQ(room(), "rm_load_data");
    EXPECT_EQ(gl().cuenta_nombre, "eva");
    EXPECT_EQ(gl().cuenta_password, "clave");
    // The typed name has moved to the account, so the pre-fill is emptied.
    EXPECT_EQ(gl().registro_temp_user, "");
    ASSERT_TRUE(run_until(10, [&] { return dialog() == 242; })); // logged in, with its alert
    EXPECT_EQ(gl().cuenta_conectada, 1);
}

TEST_F(Registro, EscapeHeldBetweenEntriesLeavesForTheSettings) {
    go("rm_load_data_reg");
    enter_text("ana");
    // No key-up follows, so the key is still down when the room looks at it between two entries.
    ev(tb::InputEvent::Type::KeyDown, tb::vk_escape);
    step(2);
    EXPECT_EQ(room(), "rm_configuracion");
}

} // namespace
} // namespace webtest
