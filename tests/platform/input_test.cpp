/*
 * Checks how SDL key, mouse, touch and text events turn into the game's per-frame input state. The
 * helpers push synthetic events into SDL's queue; frame() drains it through the translator into
 * the live input, polls that into a list and hands the list to the frame state the tests query.
 * Pressed and released are edges between two frames, so a test calls frame() between a press and
 * its release.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "tests/platform/offscreen.hpp"

namespace {

/// SDL events pushed into SDL's own queue, polled back and folded into frames of input.
class SdlEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tbtest::open_offscreen(session, window, "input", 400, 300));
        // Opening the window can queue events of its own; they are dropped so that the first frame
        // holds just what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    /// Polls every pending SDL event into the input and folds them as one frame.
    void frame() {
        for (SDL_Event e; SDL_PollEvent(&e);)
            translator.handle(e);
        std::vector<tb::InputEvent> evs;
        // The list starts empty in each call, so the frame sees only the events gathered since the
        // last poll.
        live.poll(0, evs);
        input.begin_frame(evs);
    }

    std::unique_ptr<tbsdl::SdlSession> session;
    std::unique_ptr<tbsdl::SdlWindow> window;
    tb::LiveInput live;
    // Built from the live input, so it must stay declared after it. The 400 x 300 size turns SDL's
    // 0 to 1 finger positions into pixels.
    tbsdl::SdlInput translator{live, nullptr, 400, 300};
    tb::Input input;
};

TEST_F(SdlEvents, KeysBecomePressedHeldAndReleasedEdges) {
    key(SDL_KEYDOWN, SDLK_LEFT);
    key(SDL_KEYDOWN, SDLK_a);
    frame();
    EXPECT_TRUE(input.keyboard_check_pressed(tb::vk_left));
    EXPECT_TRUE(input.keyboard_check_pressed('A'));
    key(SDL_KEYDOWN, SDLK_LEFT, true); // auto-repeat is not a new press
    frame();
    EXPECT_FALSE(input.keyboard_check_pressed(tb::vk_left));
    EXPECT_TRUE(input.keyboard_check(tb::vk_left));
    key(SDL_KEYUP, SDLK_LEFT);
    frame();
    EXPECT_TRUE(input.keyboard_check_released(tb::vk_left));
    EXPECT_FALSE(input.keyboard_check(tb::vk_left));
    // No key-up was sent for this key, so it is still held in the third frame.
    EXPECT_TRUE(input.keyboard_check('A'));
}

TEST_F(SdlEvents, KeyMapCoversTheGamesKeys) {
    const std::pair<SDL_Keycode, int> table[] = {{SDLK_RETURN, tb::vk_enter},
                                                 {SDLK_SPACE, tb::vk_space},
                                                 {SDLK_ESCAPE, tb::vk_escape},
                                                 {SDLK_w, 'W'},
                                                 {SDLK_7, '7'},
                                                 {SDLK_F11, tb::vk_f11},
                                                 {SDLK_RSHIFT, tb::vk_shift},
                                                 {SDLK_BACKSPACE, tb::vk_backspace},
                                                 {SDLK_AC_BACK, tb::vk_backspace},
                                                 {SDLK_DOWN, tb::vk_down}};
    for (auto [sdl, vk] : table)
        EXPECT_EQ(tbsdl::vk_from_sdl(sdl), vk) << SDL_GetKeyName(sdl);
    // A key without a game equivalent gives an empty result, not some default code.
    EXPECT_FALSE(tbsdl::vk_from_sdl(SDLK_VOLUMEUP));
}

TEST_F(SdlEvents, AndroidBackArrivesAsAReleaseOfBackspace) {
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    frame();
    key(SDL_KEYUP, SDLK_AC_BACK);
    frame();
    EXPECT_TRUE(input.keyboard_check_released(tb::vk_backspace));
}

TEST_F(SdlEvents, MouseButtonsAndPointerInLogicalCoordinates) {
    // This translator halves window coordinates, so the click at (100, 60) must arrive as (50,
    // 30). It feeds the same live input as the fixture's own translator.
    tbsdl::SdlInput scaled(
        live,
        [](double x, double y, double& lx, double& ly) {
            lx = x / 2;
            ly = y / 2;
        },
        400, 300);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 60;
    scaled.handle(e);
    std::vector<tb::InputEvent> evs;
    live.poll(0, evs);
    input.begin_frame(evs);
    EXPECT_TRUE(input.mouse_check_button_pressed(tb::MouseButton::Left));
    EXPECT_DOUBLE_EQ(input.mouse_gui_x(), 50);
    EXPECT_DOUBLE_EQ(input.mouse_gui_y(), 30);
    e.type = SDL_MOUSEBUTTONUP;
    // The event keeps its button and position, so the source id alone makes the translator drop
    // it.
    e.button.which = SDL_TOUCH_MOUSEID; // SDL's copy of a touch: ignored
    scaled.handle(e);
    // The press from the first poll has to go, or the list could not show that the release added
    // nothing.
    evs.clear();
    live.poll(0, evs);
    EXPECT_TRUE(evs.empty());
}

TEST_F(SdlEvents, FingersTakeSlotsZeroToTwoAndTheFirstDrivesTheMouse) {
    finger(SDL_FINGERDOWN, 11, 0.5F, 0.5F);
    finger(SDL_FINGERDOWN, 22, 0.25F, 0.25F);
    finger(SDL_FINGERDOWN, 33, 0.75F, 0.75F);
    finger(SDL_FINGERDOWN, 44, 0.1F, 0.1F); // a fourth finger has no slot
    frame();
    EXPECT_TRUE(input.touch_down(0));
    EXPECT_TRUE(input.touch_down(1));
    EXPECT_TRUE(input.touch_down(2));
    EXPECT_TRUE(input.mouse_check_button_pressed(tb::MouseButton::Left));
    // Slot 0 holds the first finger: 0.5 x 400 = 200. Slot 2 below holds the third: 0.75 x 400 =
    // 300.
    EXPECT_DOUBLE_EQ(input.mouse_gui_x(), 200);
    EXPECT_DOUBLE_EQ(input.device_gui_x(2), 300);
    EXPECT_TRUE(input.device_pressed(1, tb::MouseButton::Left));

    finger(SDL_FINGERUP, 11, 0.5F, 0.5F);
    frame();
    EXPECT_TRUE(input.mouse_check_button_released(tb::MouseButton::Left));
    EXPECT_FALSE(input.touch_down(0));
    // The second finger keeps its slot when the first lifts; slots do not move up.
    EXPECT_TRUE(input.touch_down(1));
    // The freed slot goes to the next finger down.
    finger(SDL_FINGERDOWN, 55, 0.5F, 0.1F);
    frame();
    EXPECT_EQ(translator.slot_of(55), 0);
    // The new finger in slot 0 drives the mouse again: 0.1 x 300 = 30.
    EXPECT_DOUBLE_EQ(input.mouse_gui_y(), 30);
}

TEST_F(SdlEvents, TypedTextIsAppendedToTheBuffer) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "ñá");
    // SDL copies the event into its queue, so the same variable can be refilled for the second
    // text.
    SDL_PushEvent(&e);
    std::strcpy(e.text.text, "b");
    SDL_PushEvent(&e);
    frame();
    EXPECT_EQ(input.keyboard_string, "ñáb");
}

} // namespace
