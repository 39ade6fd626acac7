// The two ranking screens: the global text kept for the second, the own place read from its
// reply, and a click leading on at any time.
#include "game/online/rankings.hpp"

#include "game/shell/fades.hpp"
#include "tests/game/online/web_fixture.hpp"

namespace webtest {
namespace {

using Tipo = game::LecturaRanking::Tipo;

// A reply with few digits is read as a row number: "Row 12" gives 12, and no digit gives 0. Many
// digits mean a whole table, whose row is fixed at 10; the last case has 12 digits and no
// logged-out word. That word wins over 5 digits but not over 20.
TEST(LeerRankingPropio, ByDigitsAndTheLoggedOutWord) {
    struct Caso {
        const char* reply;
        Tipo tipo;
        int fila;
    };
    // clang-format off
    const Caso casos[] = {
        {"7",                          Tipo::fila,         7},
        {"Row 12",                     Tipo::fila,         12},
        {"sin datos",                  Tipo::fila,         0},  // no digit: no frame
        {"NOT LOGGED IN",              Tipo::no_conectado, 0},
        {"NOT LOGGED IN 12345",        Tipo::no_conectado, 0},
        {"NOT LOGGED IN 12345678901234567890", Tipo::tabla, 10}, // 20 digits: a table
        {"1. ana 0:12:05#2. eva 0:10:00", Tipo::tabla,     10},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reply);
        const game::LecturaRanking l = game::leer_ranking_propio(c.reply);
        EXPECT_EQ(l.tipo, c.tipo);
        // The logged-out cases' fila is not compared, so their 0 says nothing about what the
        // parser leaves there.
        if (c.tipo != Tipo::no_conectado) {
            EXPECT_EQ(l.fila, c.fila);
        }
    }
    // Rows lie 46 apart from 96, so row 3 runs from 188 to 236, reaching 2 into row 4. The sides
    // stand 10 outside 400 and 400 + 200.
    const game::MarcoFila m = game::marco_fila(3, 400, 200);
    EXPECT_EQ(m.x1, 390);
    EXPECT_EQ(m.y1, 96 + 2 * 46);
    EXPECT_EQ(m.x2, 610);
    EXPECT_EQ(m.y2, 96 + 3 * 46 + 2);
}

class Ranking : public Web {
  protected:
    static constexpr const char* global_text = "1. ana#2. eva#3. leo";
    /// The outlined rectangles drawn in the next frame.
    std::vector<tb::cmd::Rect> marcos() {
        // Clearing first limits the result to one frame's rectangles. The step also advances the
        // world, so each call costs a frame.
        h->canvas.clear();
        step();
        std::vector<tb::cmd::Rect> out;
        for (const auto& r : h->canvas.all<tb::cmd::Rect>())
            if (r.outline) out.push_back(r);
        return out;
    }
    // Reads the canvas as it stands, without drawing, so a frame must have been drawn before the
    // call. The whole string has to match, not a part of it.
    [[nodiscard]] bool muestra(const std::string& texto) const {
        const auto t = h->canvas.texts();
        return std::find(t.begin(), t.end(), texto) != t.end();
    }
    auto* ranking2() const { return world().first<game::ranking2>(); }
};

TEST_F(Ranking, TheGlobalTextIsKeptAndTheOwnRowFramed) {
    http.reply("/tmb_ranking1.php", global_text, 3);
    http.reply("/tmb_ranking2.php", "2", 3);
    gl().cuenta_nombre = "eva";
    gl().cuenta_password = "pw";
    go("rm_ranking1");
    EXPECT_TRUE(world().any<game::loading_effect>());
    step(4);
    EXPECT_FALSE(world().any<game::loading_effect>());
    // The second screen's reply here is just "2", so the table it shows must come from this
    // global.
    EXPECT_EQ(gl().siguiente_record_memory, global_text);
    EXPECT_TRUE(marcos().empty());
    EXPECT_TRUE(muestra(global_text));
    EXPECT_TRUE(muestra("RANKING"));

    click(10, 10);
    step();
    ASSERT_EQ(room(), "rm_ranking2");
    step(4);
    EXPECT_EQ(ranking2()->texto, global_text);
    const auto m = marcos();
    ASSERT_EQ(m.size(), 1u);
    // Reply "2" frames the second row, from 142 to 190.
    EXPECT_EQ(m[0].y1, 96 + 46);
    EXPECT_EQ(m[0].y2, 96 + 2 * 46 + 2);
    const auto sent = http.requests_to("/tmb_ranking2.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields, (tb::io::FormFields{{"user", "eva"}, {"pass", "pw"}}));
    // The account is set before the first screen opens, yet its request carries no fields; name
    // and password go with the second one alone.
    EXPECT_TRUE(http.requests_to("/tmb_ranking1.php")[0].fields.empty());

    click(10, 10);
    step();
    EXPECT_EQ(room(), "rm_menu");
    EXPECT_EQ(gl().transicion_fade_out, 1);
}

TEST_F(Ranking, OwnRankingReplies) {
    struct Caso {
        const char* reply;
        const char* texto; // shown; nullptr: back to the menu
        int fila;          // framed row, 0 none
        bool mostrando;
    };
    // A named string, because the table below holds pointers from its c_str() that must stay valid
    // through the loop. Its 11 digits make it a table.
    const std::string tabla = "8. a#9. b#10. eva 0:59:00#11. c";
    // clang-format off
    const Caso casos[] = {
        {"7",             global_text,   7,  true},
        {"NOT LOGGED IN", nullptr,       0,  false},
        {tabla.c_str(),   tabla.c_str(), 10, true},
        {"",              "",            0,  false}, // an empty reply changes nothing
        {"sin fila",      global_text,   0,  true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reply);
        // Set afresh for each case, so no case depends on what an earlier one left.
        gl().siguiente_record_memory = global_text;
        http.reply("/tmb_ranking2.php", c.reply, 2);
        go("rm_ranking2");
        step(3);
        if (!c.texto) {
            EXPECT_EQ(room(), "rm_menu");
            EXPECT_EQ(gl().transicion_fade_out, 1);
            // Cleared so that the flag does not carry over into the remaining cases.
            gl().transicion_fade_out = 0;
            continue;
        }
        ASSERT_EQ(room(), "rm_ranking2");
        EXPECT_EQ(ranking2()->mostrando != 0, c.mostrando);
        EXPECT_EQ(world().any<game::loading_effect>(), !c.mostrando);
        // The empty reply ends here, with the spinner still turning; its texto of "" is not
        // compared and only keeps it off the menu branch.
        if (!c.mostrando) continue;
        EXPECT_EQ(ranking2()->texto, c.texto);
        const auto m = marcos();
        ASSERT_EQ(m.size(), c.fila > 0 ? 1u : 0u);
        if (c.fila > 0) {
            EXPECT_EQ(m[0].y1, 96 + (c.fila - 1) * 46);
        }
    }
}

TEST_F(Ranking, AClickBeforeTheReplyLeadsOnAndTheSecondFramesARowOfAnEmptyText) {
    // Due after 50 steps, long after the click has left the room.
    http.reply("/tmb_ranking1.php", global_text, 50);
    http.reply("/tmb_ranking2.php", "3", 5);
    go("rm_ranking1");
    step(2);
    click(500, 300);
    step();
    ASSERT_EQ(room(), "rm_ranking2");
    EXPECT_EQ(gl().siguiente_record_memory, "");
    step(6);
    EXPECT_EQ(ranking2()->texto, "");
    // The frame depends on the row number alone, not on there being text in that row.
    EXPECT_EQ(marcos().size(), 1u);
    step(50); // the first screen's reply is lost with it
    EXPECT_EQ(gl().siguiente_record_memory, "");
}

TEST_F(Ranking, AFailureLeavesTheSpinnerTurning) {
    http.fail("/tmb_ranking1.php", 2);
    go("rm_ranking1");
    step(5);
    EXPECT_TRUE(world().any<game::loading_effect>());
    EXPECT_EQ(world().first<game::ranking1>()->mostrando, 0);
}

} // namespace
} // namespace webtest
