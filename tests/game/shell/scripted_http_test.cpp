// The scripted web service that screen tests answer requests with: replies reach the objects
// through the harness's poll, at the frame chosen, matched to their own handles.
#include <gtest/gtest.h>

#include "tests/support/game_harness.hpp"
#include "tests/support/scripted_http.hpp"

namespace {

// Requests go out as slow, fast, broken, but their replies are scripted for frames 3, 1 and 2, so
// they must arrive as fast, broken, slow. Matching by order of sending would fail here; only the
// handle ties a reply to its request.
TEST(ScriptedHttp, RepliesArriveAtTheirFrameMatchedToTheirHandles) {
    tbtest::ScriptedHttp http;
    http.reply("/slow.php", "late", 3);
    http.reply("/fast.php", "early", 1);
    http.fail("/broken.php", 2);
    tbtest::GameOptions o;
    o.http = &http;
    tbtest::GameHarness h(o);
    auto& g = *h.game;
    const int slow = g.services.http->post_form(g.services.base_servicio_1 + "/slow.php",
                                                {{"user", "ana"}, {"pass", "x y"}});
    const int fast = g.services.http->post_form(g.services.base_servicio_1 + "/fast.php", {});
    const int broken = g.services.http->get(g.services.base_servicio_2 + "/broken.php");
    // No reply is scripted for this address, so it stays pending as the one unanswered request,
    // yet it still gets a non-zero handle.
    const int silent = g.services.http->get(g.services.base_servicio_2 + "/nobody.php");

    std::vector<std::pair<int, int>> got; // (handle, status)
    std::vector<std::string> bodies;
    const auto drain = [&] {
        http.poll([&](tb::AsyncEvent e) {
            got.emplace_back(e.id, e.status);
            bodies.push_back(e.result);
        });
    };
    drain();
    drain();
    drain();
    // An assertion rather than an expectation, because the checks below index the first three
    // entries.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(fast, 0));
    EXPECT_EQ(got[1], std::make_pair(broken, tb::io::http_status::failed));
    EXPECT_EQ(got[2], std::make_pair(slow, 0));
    EXPECT_EQ(bodies[0], "early");
    EXPECT_EQ(bodies[1], "");
    EXPECT_EQ(bodies[2], "late");
    EXPECT_EQ(http.unanswered(), 1u);
    EXPECT_NE(silent, 0);
    ASSERT_EQ(http.requests_to("/slow.php").size(), 1u);
    // The blank in the password must come back exactly as it was posted.
    EXPECT_EQ(http.requests_to("/slow.php")[0].field("pass"), "x y");
    EXPECT_EQ(http.requests_to("/slow.php")[0].url, "http://127.0.0.1:48731/slow.php");
}

} // namespace
