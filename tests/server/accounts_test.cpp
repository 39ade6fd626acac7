// Accounts over HTTP: registration, login, records, the gifts, the bonus and the version.
#include "server/database.hpp"
#include "server/service.hpp"
#include "tests/support/service_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using tbtest::ServiceFixture;

// Each test starts with its own fixture and so its own accounts, because gtest builds a new
// Accounts object per test. Tests act through HTTP forms and read the reply text. Where a reply
// cannot show the effect, as with credits or hashes, they read the cuentas table directly.
class Accounts : public ::testing::Test {
  protected:
    ServiceFixture svc;
    // The estrenar default of "0" keeps a plain login from claiming the welcome gift; a test that
    // wants the gift passes "1". The reply is either a refusal sentence or the account's record as
    // decimal text.
    std::string login(std::string_view name, std::string_view pw, std::string_view estrenar = "0") {
        return svc.form(1, "/tmb/tmb_record.php",
                        {{"name", name}, {"password", pw}, {"estrenar", estrenar}});
    }
    // The SQL must hold one placeholder, which receives the name. A missing row gives -1, so an
    // unknown account cannot be mistaken for one with 0 credits.
    std::int64_t column(std::string_view name, const char* sql) {
        return svc.service().store().locked([&](tbs::Database& db) {
            tbs::Statement q(db, sql);
            q.bind(1, name);
            return q.step() ? q.integer(0) : -1;
        });
    }
};

TEST_F(Accounts, RegistrationWords) {
    ASSERT_EQ(svc.registrar("alice", "pw-1"), "Gracias por registrarte.");
    struct Caso {
        const char* nombre;
        const char* password;
        const char* email;
        const char* reply;
    };
    // The table below keeps raw pointers from bad.c_str(), so this string must outlive the table
    // and stay unmodified.
    const std::string bad = "Datos vacíos o símbolos prohibidos.";
    // clang-format off
    const Caso casos[] = {
        {"ALICE",  "other", "b@x.org",       "Nombre repetido"},   // names are case-insensitive
        {"bob",    "pw",    "alice@example.org", "Correo repetido"},
        {"",       "pw",    "c@x.org",       bad.c_str()},
        {"bob",    "",      "c@x.org",       bad.c_str()},
        {"bob",    "pw",    "",              bad.c_str()},
        {"bo b",   "pw",    "c@x.org",       bad.c_str()},
        {"bob&x",  "pw",    "c@x.org",       bad.c_str()},
        {"bóbo",   "pw",    "c@x.org",       bad.c_str()},
        {"bob",    "p w",   "c@x.org",       bad.c_str()},
        {"abcdefghijklmnopqrstu", "pw", "c@x.org", bad.c_str()}, // 21 characters
        {"bob",    "pw",    "no-at.org",     bad.c_str()},
        {"bob",    "pw",    "a@b@c.org",     bad.c_str()},
        {"bob",    "pw",    "a b@c.org",     bad.c_str()},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " / " + c.email);
        // No row may succeed. If one of the "bob" rows registered him, later rows would answer
        // "Nombre repetido" instead of their own reason, and one fault would show up as several.
        EXPECT_EQ(svc.form(2, "/tmb/procesar_cuenta.php",
                           {{"nombre", c.nombre}, {"password", c.password}, {"email", c.email}}),
                  c.reply);
    }
    // Both upper limits are met in one accepted call: a name of 20 characters (a to t) and a
    // password of 64. The table refuses the same name with a "u" added, and the next check refuses
    // 65 password characters.
    EXPECT_EQ(svc.registrar("abcdefghijklmnopqrst", std::string(64, 'p')),
              "Gracias por registrarte.");
    EXPECT_EQ(svc.registrar("bob", std::string(65, 'p')), bad);
    // A body that is not UTF-8 is refused as forbidden symbols, not stored.
    EXPECT_EQ(svc.post(2, "/tmb/procesar_cuenta.php", "nombre=%FF&password=a&email=a%40b").body,
              bad);
}

TEST_F(Accounts, LoginWordsAndRecord) {
    ASSERT_EQ(svc.registrar("alice", "pw"), "Gracias por registrarte.");
    EXPECT_EQ(login("nobody", "pw"), "Wrong username.");
    EXPECT_EQ(login("alice", "wrong"), "Wrong password.");
    // An empty password gets the ordinary wrong-password reply at login, unlike registration,
    // which refuses it as missing data.
    EXPECT_EQ(login("alice", ""), "Wrong password.");
    EXPECT_EQ(login("alice", "pw"), "0"); // no record yet
    // Name lookup ignores case here too, matching the duplicate rule at registration.
    EXPECT_EQ(login("Alice", "pw"), "0");

    auto record2 = [&](std::string_view name, std::string_view pw, std::string_view r) {
        return svc.form(1, "/tmb/tmb_record2.php",
                        {{"name", name}, {"password", pw}, {"record", r}});
    };
    EXPECT_EQ(record2("nobody", "pw", "10"), "Wrong username.");
    EXPECT_EQ(record2("alice", "bad", "10"), "Wrong password.");
    // The whole text must be a number: "12x" is refused, not read as 12.
    EXPECT_EQ(record2("alice", "pw", "12x"), "Error.");
    EXPECT_EQ(record2("alice", "pw", "3725"), "Success.");
    EXPECT_EQ(login("alice", "pw"), "3725");
    // A lower record also answers "Success.", so the reply does not tell whether anything changed.
    // That is why each accepted record is followed by a login that reads the value back: 3725
    // survives 100 and then gives way to 4000.
    EXPECT_EQ(record2("alice", "pw", "100"), "Success."); // the greater is kept
    EXPECT_EQ(login("alice", "pw"), "3725");
    EXPECT_EQ(record2("alice", "pw", "4000"), "Success.");
    EXPECT_EQ(login("alice", "pw"), "4000");
}

TEST_F(Accounts, GiftsAreGrantedOnce) {
    ASSERT_EQ(svc.registrar("alice", "pw"), "Gracias por registrarte.");
    const char* creditos = "SELECT creditos FROM cuentas WHERE nombre = ?";
    login("alice", "pw", "0");
    EXPECT_EQ(column("alice", creditos), 0);
    // Two claims leave 20 credits, the size of one gift; granting it on each login would give 40.
    login("alice", "pw", "1");
    login("alice", "pw", "1");
    EXPECT_EQ(column("alice", creditos), 20);
    auto finished = [&](std::string_view pw) {
        return svc.form(1, "/tmb_finished.php", {{"name", "alice"}, {"password", pw}});
    };
    EXPECT_EQ(finished("bad"), "Wrong password.");
    EXPECT_EQ(finished("pw"), "Success.");
    // The repeat is answered like the first call but adds nothing. The total goes from 20 to 120,
    // while a second grant would make it 220.
    EXPECT_EQ(finished("pw"), "Success.");
    EXPECT_EQ(column("alice", creditos), 120);
}

TEST_F(Accounts, BonusOfLivesIsSpentOnce) {
    ASSERT_EQ(svc.registrar("alice", "pw"), "Gracias por registrarte.");
    auto check = [&](std::string_view pw) {
        return svc.form(1, "/tmb/tmb_bonus_vidas.php", {{"name", "alice"}, {"password", pw}});
    };
    // Checking and spending live under different bases and name their fields differently: name and
    // password for the check, user and pass for the spend.
    auto spend = [&](std::string_view pw) {
        return svc.form(2, "/tmb/tmb_gastar_bonus_vidas.php", {{"user", "alice"}, {"pass", pw}});
    };
    EXPECT_EQ(check("bad"), "Wrong password.");
    // Asking does not use the bonus up, since the spend further down still succeeds.
    EXPECT_EQ(check("pw"), "Success.");
    EXPECT_EQ(spend("bad"), "Error.");
    EXPECT_EQ(spend("pw"), "GOOD");
    // A bonus already spent gets the same word as a wrong password, so a client cannot tell the
    // two apart.
    EXPECT_EQ(spend("pw"), "Error.");
    // This pins just the absence of "Success."; the exact wording after spending is left open.
    EXPECT_EQ(check("pw").find("Success."), std::string::npos);
}

TEST_F(Accounts, PasswordsAreSaltedHashesOnly) {
    ASSERT_EQ(svc.registrar("alice", "same-pass"), "Gracias por registrarte.");
    // Both accounts share one password on purpose: without a salt per account their stored hashes
    // would be equal.
    ASSERT_EQ(svc.registrar("bob", "same-pass"), "Gracias por registrarte.");
    auto hash_of = [&](std::string_view name) {
        return svc.service().store().locked([&](tbs::Database& db) {
            tbs::Statement q(db, "SELECT hash, salt, iteraciones FROM cuentas WHERE nombre = ?");
            // EXPECT is used because gtest's ASSERT macros return without a value and would not
            // compile in a lambda that returns a string.
            EXPECT_TRUE(q.bind(1, name).step());
            EXPECT_EQ(q.integer(2), ServiceFixture::hash_iterations);
            // Hash and salt are joined so that the searches below cover the bytes of both columns.
            return q.blob(0) + q.blob(1);
        });
    };
    const std::string a = hash_of("alice");
    const std::string b = hash_of("bob");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find("same-pass"), std::string::npos);
    EXPECT_EQ(b.find("same-pass"), std::string::npos);
    // Nothing in the whole table holds the password.
    const bool anywhere = svc.service().store().locked([](tbs::Database& db) {
        // The casts let the blob columns be searched as text together with name and email.
        // count(*) yields a row even when nothing matches, so the answer is in the number, not in
        // whether a row came back.
        tbs::Statement q(db, "SELECT count(*) FROM cuentas WHERE instr(nombre || email || "
                             "CAST(hash AS TEXT) || CAST(salt AS TEXT), 'same-pass') > 0");
        return q.step() && q.integer(0) > 0;
    });
    EXPECT_FALSE(anywhere);
}

TEST_F(Accounts, VerifiedPairIsRememberedButNotAWrongOne) {
    ASSERT_EQ(svc.registrar("alice", "pw"), "Gracias por registrarte.");
    EXPECT_EQ(login("alice", "pw"), "0");
    EXPECT_EQ(login("alice", "pw"), "0");                // now from the memory of verified pairs
    EXPECT_EQ(login("alice", "pwx"), "Wrong password."); // a different pair is hashed again
    // With the remembered pairs gone, the next login has to succeed from the stored hash alone.
    svc.service().store().verified().forget_all();
    EXPECT_EQ(login("alice", "pw"), "0");
}

TEST(Service, VersionText) {
    // The fixture's argument becomes the version text, and the endpoint must return it bare, with
    // no line end or label.
    ServiceFixture svc("9.9-test");
    EXPECT_EQ(svc.post(2, "/tmb/tmb_get_version.php", "").body, "9.9-test");
}

TEST(Service, EveryPathAnswersUnderItsBaseOnlyAsPlainUtf8) {
    ServiceFixture svc;
    struct Caso {
        const char* path;
        int base;
    };
    // clang-format off
    const Caso casos[] = {
        {"/tmb/tmb_record.php", 1},           {"/tmb/procesar_cuenta.php", 2},
        {"/tmb/tmb_record2.php", 1},          {"/tmb/tmb_reto_tuturno.php", 1},
        {"/tmb/tmb_reto_suturno.php", 1},     {"/tmb_finished.php", 1},
        {"/tmb/tmb_get_version.php", 2},      {"/tmb_galeria.php", 2},
        {"/tmb_galeriaGetLike.php", 2},       {"/tmb/tmb_getUserID.php", 2},
        {"/tmb_galeriaSetDown.php", 2},       {"/tmb_galeriaLike.php", 2},
        {"/tmb/tmb_galeriaReport.php", 2},    {"/tmb/tmb_galeriaDelete.php", 2},
        {"/tmb_galeriaUpload.php", 2},        {"/tmb/tmb_read_users.php", 1},
        {"/tmb/tmb_crear_reto.php", 1},       {"/tmb/tmb_buscar_retos_end.php", 1},
        {"/tmb/tmb_buscar_retos_tuturno.php", 1}, {"/tmb/tmb_buscar_retos_suturno.php", 1},
        {"/tmb/tmb_reto_destruirlo.php", 1},  {"/tmb_ranking1.php", 2},
        {"/tmb_ranking2.php", 2},             {"/tmb/tmb_bonus_vidas.php", 1},
        {"/tmb/tmb_gastar_bonus_vidas.php", 2},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.path);
        // An empty body lacks every field, yet each endpoint must still answer 200 with a short
        // text: refusals travel as words in the body, not as an HTTP status.
        const tbtest::ServiceReply here = svc.post(c.base, c.path, "");
        EXPECT_EQ(here.status, 200);
        EXPECT_EQ(here.content_type, "text/plain; charset=utf-8");
        EXPECT_FALSE(here.body.empty());
        // The reply must be a single line without even a trailing line break.
        EXPECT_EQ(here.body.find_first_of("\r\n"), std::string::npos);
        // Bases are 1 and 2, so 3 - base gives the other one: 3 - 1 = 2 and 3 - 2 = 1. A path
        // known to one base must be unknown to the other.
        EXPECT_EQ(svc.post(3 - c.base, c.path, "").status, 404);
    }
    EXPECT_EQ(svc.post(1, "/nothing.php", "").status, 404);
    EXPECT_EQ(svc.get(1, "/galeria/1.png").status, 404);
    // Bodies above 4 MiB are refused before any endpoint sees them.
    EXPECT_EQ(svc.post(2, "/tmb_galeriaUpload.php", std::string(4 * 1024 * 1024 + 1, 'a')).status,
              413);
}

} // namespace

namespace {

TEST(Service, ADatabaseFailureAnswersIOException) {
    tbtest::ServiceFixture svc;
    // Dropping the table makes the next query on challenges fail inside the database, while
    // accounts, kept in cuentas, go on working.
    svc.service().store().locked([](tbs::Database& db) { db.exec("DROP TABLE retos"); });
    ASSERT_EQ(svc.registrar("alice", "pw"), "Gracias por registrarte.");
    // The pair is valid so that the request gets as far as the missing table; a wrong password
    // would be answered with an empty list.
    const tbtest::ServiceReply lost =
        svc.post(1, "/tmb/tmb_buscar_retos_end.php", "user=alice&pass=pw");
    EXPECT_EQ(lost.status, 500);
    EXPECT_EQ(lost.body, "IOException");
}

} // namespace
