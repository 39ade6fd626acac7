// Challenges over HTTP: the rival search, creation, the turns, the three lists and the
// per-viewer delete.
#include "server/database.hpp"
#include "server/service.hpp"
#include "tests/support/service_fixture.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using tbtest::ServiceFixture;

// Every test begins with alice, bob and carol registered, and the helpers wrap one endpoint each,
// filling in the user's password by rule. A challenge moves from creation to the creator's run,
// then the rival's answer, then a delete by each party, and the tests follow it through the three
// lists as each side sees them.
class Challenges : public ::testing::Test {
  protected:
    ServiceFixture svc;
    void SetUp() override {
        // Order matters: in a fresh database it gives alice id 1 and bob id 2, which the tests use
        // literally. The password rule must stay in step with pass_of.
        for (const char* n : {"alice", "bob", "carol"})
            ASSERT_EQ(svc.registrar(n, std::string("p") + n), "Gracias por registrarte.");
    }
    static std::string pass_of(std::string_view user) { return "p" + std::string(user); }
    // The first argument is the middle of the path: tuturno, suturno or end. Tests that need a
    // wrong password call the form directly.
    std::string lists(std::string_view which, std::string_view user) {
        return svc.form(1, "/tmb/tmb_buscar_retos_" + std::string(which) + ".php",
                        {{"user", user}, {"pass", pass_of(user)}});
    }
    // The search runs as carol, and a search leaves out its caller, so this cannot find carol's
    // own id.
    std::string id_of(std::string_view user) {
        const std::string found = svc.form(1, "/tmb/tmb_read_users.php",
                                           {{"name", user}, {"user", "carol"}, {"pass", "pcarol"}});
        // Takes the id between the first '|' and the first ';'. In "bob|2;[::::]" these sit at 3
        // and 5, so one character from position 4 is cut: "2".
        return found.substr(found.find('|') + 1, found.find(';') - found.find('|') - 1);
    }
    std::string crear(std::string_view user, std::string_view rival_id) {
        return svc
            .post(1, "/tmb/tmb_crear_reto.php",
                  "&" + tbtest::form_body(
                            {{"user", user}, {"pass", pass_of(user)}, {"idj2", rival_id}}))
            .body;
    }
    // tuturno sends the creator's first run and suturno the rival's answer.
    std::string turn(std::string_view which, std::string_view id, std::string_view record,
                     std::string_view user) {
        return svc.form(1, "/tmb/tmb_reto_" + std::string(which) + ".php",
                        {{"id", id}, {"record", record}, {"user", user}, {"pass", pass_of(user)}});
    }
    std::string destruir(std::string_view id, std::string_view user) {
        return svc.form(1, "/tmb/tmb_reto_destruirlo.php",
                        {{"id", id}, {"user", user}, {"pass", pass_of(user)}});
    }
};

TEST_F(Challenges, UserSearch) {
    auto search = [&](std::string_view name, std::string_view user, std::string_view pass) {
        return svc.form(1, "/tmb/tmb_read_users.php",
                        {{"name", name}, {"user", user}, {"pass", pass}});
    };
    // A failed login looks just like a search without matches.
    EXPECT_EQ(search("bob", "alice", "bad"), "[::::]");
    // One character is too short and two are enough, as the "BO" search shows.
    EXPECT_EQ(search("b", "alice", "palice"), "[Be more precise]");
    EXPECT_EQ(search("", "alice", "palice"), "[Be more precise]");
    // Matching ignores case, but the reply carries the name as registered, then its id. The
    // closing "[::::]" marks the end of the list.
    EXPECT_EQ(search("BO", "alice", "palice"), "bob|2;[::::]");
    EXPECT_EQ(search("al", "alice", "palice"), "[::::]"); // never the caller
    EXPECT_EQ(search("_o", "alice", "palice"), "[::::]"); // '_' is literal
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(svc.registrar("zz" + std::to_string(i), "p"), "Gracias por registrarte.");
    const std::string many = search("zz", "alice", "palice");
    // Each record ends in one ';' and the end mark has none, so counting them counts records: 25
    // accounts match and 20 are sent.
    EXPECT_EQ(std::count(many.begin(), many.end(), ';'), 20);
}

TEST_F(Challenges, CreationWords) {
    const std::string bob = id_of("bob");
    // A missing field has its own reply, separate from the "Error." given for a bad password or an
    // unusable rival.
    EXPECT_EQ(svc.post(1, "/tmb/tmb_crear_reto.php", "&user=alice&pass=palice").body,
              "[Faltan datos]");
    EXPECT_EQ(svc.post(1, "/tmb/tmb_crear_reto.php", "").body, "[Faltan datos]");
    EXPECT_EQ(svc.post(1, "/tmb/tmb_crear_reto.php", "&user=alice&pass=bad&idj2=" + bob).body,
              "Error.");
    EXPECT_EQ(crear("alice", "999"), "Error.");
    EXPECT_EQ(crear("alice", "1"), "Error."); // alice's own id
    EXPECT_EQ(crear("alice", bob), "Correcto.");
}

TEST_F(Challenges, LifeCycle) {
    ASSERT_EQ(crear("alice", id_of("bob")), "Correcto.");
    // This is the first challenge in a fresh database, hence id 1.
    const std::string id = "1";
    // The creator plays first.
    EXPECT_EQ(lists("tuturno", "alice"), "1|bob|0|0;[::::]");
    EXPECT_EQ(lists("tuturno", "bob"), "[::::]");
    EXPECT_EQ(lists("suturno", "alice"), "[::::]");
    EXPECT_EQ(turn("tuturno", id, "500", "bob"), "Error.");   // not bob's turn
    EXPECT_EQ(turn("suturno", id, "500", "bob"), "Error.");   // no answer before the first run
    EXPECT_EQ(turn("tuturno", id, "500", "carol"), "Error."); // a stranger
    EXPECT_EQ(svc.form(1, "/tmb/tmb_reto_tuturno.php",
                       {{"id", id}, {"record", "4500"}, {"user", "alice"}, {"pass", "bad"}}),
              "Error.");
    // The turn and delete endpoints answer "Correcto" without the full stop that creation sends,
    // and the comparison is exact.
    EXPECT_EQ(turn("tuturno", id, "4500", "alice"), "Correcto");
    EXPECT_EQ(turn("tuturno", id, "9999", "alice"), "Error."); // only once
    EXPECT_EQ(lists("tuturno", "alice"), "[::::]");
    EXPECT_EQ(lists("suturno", "alice"), "1|bob|4500;[::::]");
    // The third field tells the viewer's role: 0 when the creator still has to make the first run,
    // 1 when the rival has to answer. The fourth is then the record to beat, here 4500.
    EXPECT_EQ(lists("tuturno", "bob"), "1|alice|1|4500;[::::]");
    EXPECT_EQ(destruir(id, "alice"), "Error.");                // not finished yet
    EXPECT_EQ(turn("suturno", id, "4000", "alice"), "Error."); // the creator cannot answer
    EXPECT_EQ(turn("suturno", id, "4000", "bob"), "Correcto");
    EXPECT_EQ(lists("tuturno", "bob"), "[::::]");
    EXPECT_EQ(lists("suturno", "alice"), "[::::]");
    EXPECT_EQ(lists("end", "alice"), "1|bob|4500|4000;[::::]");
    // Each viewer's own record comes first, so the same challenge reads 4500|4000 for alice and
    // 4000|4500 for bob.
    EXPECT_EQ(lists("end", "bob"), "1|alice|4000|4500;[::::]");
    EXPECT_EQ(lists("end", "carol"), "[::::]");
    EXPECT_EQ(svc.form(1, "/tmb/tmb_buscar_retos_end.php", {{"user", "bob"}, {"pass", "bad"}}),
              "[::::]");

    // Each party's delete hides the result for that party alone.
    EXPECT_EQ(destruir(id, "carol"), "Error.");
    EXPECT_EQ(destruir(id, "alice"), "Correcto");
    EXPECT_EQ(lists("end", "alice"), "[::::]");
    EXPECT_EQ(lists("end", "bob"), "1|alice|4000|4500;[::::]");
    // Once hidden, the challenge can no longer be deleted by the same party, though it still
    // exists for bob.
    EXPECT_EQ(destruir(id, "alice"), "Error.");
    EXPECT_EQ(destruir(id, "bob"), "Correcto");
    EXPECT_EQ(lists("end", "bob"), "[::::]");
    // The lists cannot tell a hidden row from a removed one, so the table is counted: after the
    // second party's delete the row itself must be gone.
    const auto rows = svc.service().store().locked([](tbs::Database& db) {
        tbs::Statement q(db, "SELECT count(*) FROM retos");
        return q.step() ? q.integer(0) : -1;
    });
    EXPECT_EQ(rows, 0);
}

} // namespace
