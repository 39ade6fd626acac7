// The interstitial and the advert waiting room, on desktop and on phones.
#include <gtest/gtest.h>

#include "game/shell/adverts.hpp"
#include "game/shell/fades.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using tbtest::GameHarness;
using tbtest::GameOptions;

GameOptions phone() {
    GameOptions o;
    o.platform = tb::io::Platform::Android;
    return o;
}

// Enters the advert waiting room through the shell's rooms, as a campaign match's exit does.
void enter_waiting_room(GameHarness& h) {
    game::register_shell_rooms(h.game.operator*());
    h.world().enter_room(h.world().room_id("rm_menu_aventura_adv"));
}

TEST(Interstitial, GoneAtOnceOffPhones) {
    GameHarness h;
    tb::RoomDef d;
    d.name = "rm_end";
    h.enter(d);
    const tb::Handle ad = h.world().create<game::publicidad_intersticial>(0, 0);
    EXPECT_FALSE(h.world().exists(ad));
    EXPECT_EQ(h.adverts.count("load_interstitial"), 0);
}

TEST(Interstitial, PollsEveryTenFramesAndShowsWhenReady) {
    struct Case {
        int ready_after_polls; // 0: never (no network)
        int gone_at_frame;
        bool shown;
    };
    const Case cases[] = {
        {3, 30, true},   // ready at the third poll
        {24, 240, true}, // ready at frame 240, when the give-up timer fires too: still shown
        {0, 240, false}, // never ready: gives up after 4 seconds, nobody is told
    };
    for (const Case& c : cases) {
        GameHarness h(phone());
        h.adverts.ready_after_polls = c.ready_after_polls;
        tb::RoomDef d;
        d.name = "rm_end";
        h.enter(d);
        const tb::Handle ad = h.world().create<game::publicidad_intersticial>(0, 0);
        EXPECT_EQ(h.adverts.count("load_interstitial"), 1);
        int frames = 0;
        while (h.world().exists(ad) && frames < 300) {
            h.step();
            ++frames;
        }
        EXPECT_EQ(frames, c.gone_at_frame) << "ready after " << c.ready_after_polls << " polls";
        EXPECT_EQ(h.adverts.count("show_interstitial"), c.shown ? 1 : 0) << c.ready_after_polls;
        EXPECT_EQ(h.adverts.polls, c.gone_at_frame / 10) << c.ready_after_polls;
    }
}

TEST(AdvertWaitingRoom, DesktopGoesOnAtItsFirstStepWithNoSpinnerSeen) {
    GameHarness h;
    enter_waiting_room(h);
    ASSERT_EQ(h.room(), "rm_menu_aventura_adv");
    EXPECT_EQ(h.world().count<game::loading_effect>(), 1);
    h.step();
    EXPECT_EQ(h.room(), "rm_menu_aventura2");
    for (const auto& im : h.canvas.all<tb::cmd::Image>())
        EXPECT_EQ(im.alpha, 0);
    EXPECT_EQ(h.adverts.count("show_interstitial"), 0);
}

TEST(AdvertWaitingRoom, PhoneWithoutNetworkShowsTheSpinnerAndLeavesAfter240Frames) {
    GameHarness h(phone());
    enter_waiting_room(h);
    int frames = 0;
    bool spinner_seen = false;
    while (h.room() == "rm_menu_aventura_adv" && frames < 400) {
        h.canvas.clear();
        h.step();
        ++frames;
        for (const auto& im : h.canvas.all<tb::cmd::Image>())
            spinner_seen = spinner_seen || im.alpha > 0;
    }
    // Timers fire before the update steps: the controller sees it gone in the same frame.
    EXPECT_EQ(frames, 240);
    EXPECT_TRUE(spinner_seen);
    EXPECT_EQ(h.room(), "rm_menu_aventura2");
    EXPECT_EQ(h.adverts.count("show_interstitial"), 0);
}

TEST(AdvertWaitingRoom, PhoneShowsAReadyAdvertAndGoesOn) {
    GameHarness h(phone());
    h.adverts.ready_after_polls = 2;
    enter_waiting_room(h);
    ASSERT_TRUE(h.run_until(100, [&] { return h.room() == "rm_menu_aventura2"; }));
    EXPECT_EQ(h.frame(), 20u); // shown at the second poll, left in that frame
    EXPECT_EQ(h.adverts.count("show_interstitial"), 1);
}

} // namespace
