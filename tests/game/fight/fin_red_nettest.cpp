// The end of a time trial posting to a loopback web server over the real HTTP client: the
// form arrives intact, and a server that never answers still lets the buttons come.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/curl/curl_http.hpp"
#include "tests/game/fight/match_fixture.hpp"
#include "tests/support/http_test_server.hpp"

namespace {

using namespace std::chrono_literals;

// Members are built in declaration order and destroyed in reverse. The match's options hold a
// pointer to the client, so http must stay declared above p to outlive it.
struct EnRed {
    explicit EnRed(long total_ms)
        : http(opciones(total_ms)), p("1J-Contrareloj", ajustes, con_http(&http)) {
        // The URL comes from the running server and has to be in place before the match ends,
        // since the end of the run sends the post.
        p.h.game->services.base_servicio_1 = servidor.url("");
        p.hasta_go();
    }
    static tb::platform::CurlHttpOptions opciones(long total_ms) {
        tb::platform::CurlHttpOptions o;
        o.limits.connect_timeout_ms = 1000;
        o.limits.total_timeout_ms = total_ms;
        return o;
    }
    static void ajustes(game::Global& g) {
        g.cuenta_conectada = 1;
        // Sent unescaped, the & and = in the password would split the body into extra fields, so
        // the three parsed fields below prove the encoding.
        g.cuenta_nombre = "ana maria";
        g.cuenta_password = "p&record=9";
    }
    static tbtest::GameOptions con_http(tb::io::Http* h) {
        tbtest::GameOptions o;
        o.http = h;
        return o;
    }
    game::fin_del_juego& terminar() {
        p.ctrl().segundos = 3;
        // Lives at -1 put the player out; the lives check in the next step then makes the end
        // object returned here.
        p.ctrl().vidas1 = -1;
        p.h.step();
        return *p.w().first<game::fin_del_juego>();
    }
    tbtest::HttpTestServer servidor;
    tb::platform::CurlHttp http;
    tbtest::Partida p;
};

TEST(PostsEnRed, TheRecordFormArrivesIntactAndSuccessSavesIt) {
    EnRed r(5000);
    r.servidor.script("/tmb/tmb_record2.php", {200, "Success."});
    auto& fin = r.terminar();
    ASSERT_TRUE(r.p.h.wait_until(5000ms, [&] { return fin.avanzar == 2; }));
    ASSERT_EQ(r.servidor.request_count(), 1U);
    const auto pedido = r.servidor.log()[0];
    EXPECT_EQ(pedido.path, "/tmb/tmb_record2.php");
    const auto campos = tbtest::parse_form(pedido.body);
    ASSERT_EQ(campos.size(), 3U) << pedido.body;
    EXPECT_EQ(campos[0], (std::pair<std::string, std::string>{"name", "ana maria"}));
    EXPECT_EQ(campos[1], (std::pair<std::string, std::string>{"password", "p&record=9"}));
    EXPECT_EQ(campos[2].first, "record");
    // Compared with the end's own total because the clock still counts during the step that ends
    // the run.
    EXPECT_EQ(campos[2].second, std::to_string(fin.totalAhora));
    EXPECT_EQ(fin.record_guardado, 1);
    EXPECT_EQ(r.p.g().record_CR_segundos, 3);
}

TEST(PostsEnRed, AServerThatNeverAnswersTimesOutIntoTheButtonsWithTheRecordKept) {
    // The 300 ms total limit is what ends this request; the 5000 ms wait below is just an upper
    // bound.
    EnRed r(300);
    r.servidor.script("/tmb/tmb_record2.php", {200, "", 0, true});
    auto& fin = r.terminar();
    EXPECT_EQ(fin.avanzar, 0);
    ASSERT_TRUE(r.p.h.wait_until(5000ms, [&] { return fin.avanzar == 2; }));
    EXPECT_EQ(fin.record_guardado, 0);
    EXPECT_EQ(r.p.g().record_CR_segundos, 0) << "a post that failed never looks saved";
}

} // namespace
