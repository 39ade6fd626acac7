// The whole-game harness polls the game's HTTP service before each frame, as the app does, so
// a reply reaches the objects in the next frame; with polling off it never arrives.
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/http.hpp"
#include "tests/support/game_harness.hpp"

namespace {

class Listener : public game::Object {
    TB_KIND(Listener, game::Object, 9901)
  public:
    void on_async(const tb::AsyncEvent& e) override { replies.push_back(e.id); }
    std::vector<int> replies;
};

TEST(GameHarness, PollsTheHttpServiceBeforeEachFrameWhenAsked) {
    for (const bool poll : {true, false}) {
        SCOPED_TRACE(poll ? "polling" : "not polling");
        tb::io::OfflineHttp http;
        tbtest::GameOptions o;
        o.http = &http;
        o.poll_network = poll;
        tbtest::GameHarness h(o);
        h.enter(tb::RoomDef{.name = "rm_test"});
        auto* l = h.world().spawn<Listener>(0, 0);
        const int id = h.game->services.http->get("http://127.0.0.1:1/x.png");
        h.step(2);
        EXPECT_EQ(l->replies, poll ? std::vector<int>{id} : std::vector<int>{});
    }
}

} // namespace
