// The request convention: form bodies, the three status readings, and replies finding the
// one field that waits for them.
#include "game/online/peticion_web.hpp"

#include "tests/game/online/web_fixture.hpp"

namespace webtest {
namespace {

using game::LecturaEstado;
using game::PeticionWeb;
using game::Respuesta;

TEST(CuerpoDeFormulario, TypedValuesCannotEndAFieldOrStartAnother) {
    // The separators &, = and + are escaped and a space becomes +. The % turns into %25, so the
    // "%e" in the value cannot pass for an escape, and the two UTF-8 bytes of the last letter are
    // escaped one by one.
    EXPECT_EQ(tb::io::form_body({{"name", "a&b=c+d%e f\xC3\xB1"}, {"password", "x"}}),
              "name=a%26b%3Dc%2Bd%25e+f%C3%B1&password=x");
    EXPECT_EQ(tb::io::form_body({}), "");
    EXPECT_EQ(tb::io::form_encode("Az09-_.~"), "Az09-_.~");
}

tb::AsyncEvent reply(int id, int status, std::string text = {}) {
    tb::AsyncEvent e;
    e.kind = tb::AsyncEvent::Kind::Http;
    e.id = id;
    e.status = status;
    e.result = std::move(text);
    return e;
}

// The three readings agree on status 0 and differ on the rest: -1 fails the first and is ignored
// by the second, while 1 is ignored by both but fails the third.
TEST(LecturaDeEstados, EachReadingActsOnItsStatuses) {
    struct Caso {
        LecturaEstado lectura;
        int status;
        Respuesta esperada;
    };
    constexpr Respuesta no = Respuesta::ninguna, ok = Respuesta::completa, mal = Respuesta::fallida;
    // clang-format off
    const Caso casos[] = {
        {LecturaEstado::completa_o_fallida,      0, ok}, {LecturaEstado::completa_o_fallida,      -1, mal},
        {LecturaEstado::completa_o_fallida,      -4, mal}, {LecturaEstado::completa_o_fallida,     1, no},
        {LecturaEstado::solo_completa,           0, ok}, {LecturaEstado::solo_completa,           -1, no},
        {LecturaEstado::solo_completa,           1, no},
        {LecturaEstado::fallida_si_no_completa,  0, ok}, {LecturaEstado::fallida_si_no_completa,  -2, mal},
        {LecturaEstado::fallida_si_no_completa,  1, mal},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.lectura) << " status " << c.status);
        PeticionWeb p{c.lectura};
        p.handle = 7;
        // Comes before the matching reply because it also checks that a foreign id leaves the
        // handle in place; otherwise the next line would get ninguna.
        EXPECT_EQ(p.leer(reply(8, c.status)), no); // another request's reply
        EXPECT_EQ(p.leer(reply(7, c.status)), c.esperada);
        // Acted on once: the field no longer waits; an ignored status leaves it waiting.
        EXPECT_EQ(p.esperando(), c.esperada == no);
        if (c.esperada != no) {
            // Status 0 would complete a waiting field under all three readings, so ninguna here
            // shows that the handle was given up.
            EXPECT_EQ(p.leer(reply(7, 0)), no);
        }
    }
    PeticionWeb nada{LecturaEstado::completa_o_fallida};
    // An id of 0 must not match the handle of a field that has sent nothing.
    EXPECT_EQ(nada.leer(reply(0, 0)), no); // nothing in flight
}

TEST(PalabrasDeRespuesta, ExactContainsAndLineBreaksRemoved) {
    EXPECT_TRUE(game::respuesta_es("GOOD", "GOOD"));
    // The comparison is exact, so a reply ending in a line break has to go through sin_cr_lf
    // before it can match.
    EXPECT_FALSE(game::respuesta_es("GOOD\n", "GOOD"));
    EXPECT_FALSE(game::respuesta_es("good", "GOOD"));
    EXPECT_TRUE(game::respuesta_contiene("<p>Success.</p>", "Success."));
    EXPECT_EQ(game::sin_cr_lf("Correcto\r\n\r\n"), "Correcto");
    EXPECT_TRUE(game::es_io_exception("IOException"));
    EXPECT_FALSE(game::es_io_exception("IOException\n"));
}

/// A screen with two requests in flight in two fields.
class DosPeticiones : public game::Object {
    TB_KIND(DosPeticiones, game::Object, 9901)
  public:
    // Offers every event to both fields; the one whose handle differs returns ninguna, so the log
    // keeps the order in which replies arrive.
    void on_async(const tb::AsyncEvent& e) override {
        if (post0.leer(e) == Respuesta::completa) log.push_back("post0 " + e.result);
        if (post2.leer(e) == Respuesta::completa) log.push_back("post2 " + e.result);
    }
    void on_draw(tb::Canvas&) override {}
    PeticionWeb post0{LecturaEstado::completa_o_fallida};
    PeticionWeb post2{LecturaEstado::completa_o_fallida};
    std::vector<std::string> log;
};

class Despacho : public Web {
  protected:
    // Enters a new room on each call, so a second call leaves the first room and its object
    // behind.
    DosPeticiones* sala(const char* name) {
        tb::RoomDef d;
        d.name = name;
        h->enter(std::move(d));
        return world().spawn<DosPeticiones>(0, 0);
    }
};

TEST_F(Despacho, RepliesFindTheirFieldInWhateverOrderTheyCome) {
    DosPeticiones* s = sala("rm_a");
    // The last argument is the delay in steps: the first request is answered after the second, and
    // the log below is reversed against the sending order.
    http.reply("/tmb_ranking1.php", "global", 3);
    http.reply("/tmb_ranking2.php", "propio", 1);
    s->post0.enviar(*h->game, game::endpoint::ranking1);
    s->post2.enviar(*h->game, game::endpoint::ranking2, {{"user", "ana"}});
    step(4);
    EXPECT_EQ(s->log, (std::vector<std::string>{"post2 propio", "post0 global"}));
    EXPECT_EQ(http.requests()[0].url, "http://127.0.0.1:48732/tmb_ranking1.php");
    // requests() keeps the sending order, so index 1 is the post2 request although its reply came
    // first.
    EXPECT_EQ(http.requests()[1].field("user"), "ana");
}

TEST_F(Despacho, OnlyTheLatestRequestOfAFieldIsActedOn) {
    DosPeticiones* s = sala("rm_a");
    http.reply("/tmb_ranking1.php", "viejo", 2);
    http.reply("/tmb_ranking1.php", "nuevo", 4);
    s->post0.enviar(*h->game, game::endpoint::ranking1);
    s->post0.enviar(*h->game, game::endpoint::ranking1); // replaces the handle
    // Six steps run past both delays, 2 and 4, so "viejo" does arrive and is dropped because its
    // id is no longer the field's handle.
    step(6);
    EXPECT_EQ(s->log, (std::vector<std::string>{"post0 nuevo"}));
}

TEST_F(Despacho, AStatusAboveZeroIsIgnoredAndTheFieldWaitsOn) {
    DosPeticiones* s = sala("rm_a");
    http.reply("/tmb_ranking1.php", "hecho", 3);
    s->post0.enviar(*h->game, game::endpoint::ranking1);
    // Uses the field's own handle, so the status is the sole reason to ignore it. The real reply,
    // due after 3 steps, is still on its way.
    world().post_async(reply(s->post0.handle, 1)); // still in progress
    step();
    EXPECT_TRUE(s->log.empty());
    EXPECT_TRUE(s->post0.esperando());
    step(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"post0 hecho"}));
}

TEST_F(Despacho, AReplyAfterTheRoomWasLeftIsLost) {
    DosPeticiones* s = sala("rm_a");
    http.reply("/tmb_ranking1.php", "tarde", 3);
    s->post0.enviar(*h->game, game::endpoint::ranking1);
    // Copied before the room changes, since s belongs to the room being left.
    const int viejo = s->post0.handle;
    DosPeticiones* otra = sala("rm_b");
    otra->post0.enviar(*h->game, game::endpoint::ranking2); // never answered
    // Long enough for the first room's reply to fall due while the new field is waiting.
    step(4);
    // Were the handle reused, the late reply would be taken for the new request's and "tarde"
    // would be logged.
    EXPECT_NE(otra->post0.handle, viejo);
    EXPECT_TRUE(otra->log.empty());
    EXPECT_TRUE(otra->post0.esperando());
}

} // namespace
} // namespace webtest
