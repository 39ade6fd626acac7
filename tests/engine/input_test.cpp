// The per-frame input snapshot: edges, marking keys released, simulated keys, touch points
// with the first acting as the mouse, the typed-text buffer, and the script format.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "tests/engine/probe.hpp"
#include "tests/support/world_harness.hpp"

namespace {

using tb::InputEvent;
using Type = tb::InputEvent::Type;

// Builds a key event and leaves x, y and text at their defaults. The default code is vk_enter
// because the frame stories below act on and check that one key, so a bare key(Type::KeyDown) fits
// them.
InputEvent key(Type t, int code = tb::vk_enter) {
    InputEvent e;
    e.type = t;
    e.code = code;
    return e;
}
// A touch event carries its slot number in code, the field that holds the key code for keys.
// TouchUp events are built without a position and so carry 0, 0, which must not overwrite where
// the finger was last seen.
InputEvent touch(Type t, int slot, double x = 0, double y = 0) {
    InputEvent e;
    e.type = t;
    e.code = slot;
    e.x = x;
    e.y = y;
    return e;
}
InputEvent text(std::string s) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(s);
    return e;
}

// The game's own call on Enter, made after the frame's events are in and before the three checks.
// The two-step values make both calls within one frame, while the simulated press is still waiting
// for the next snapshot.
enum class Act { None, Clear, Press, Release, IoClear, PressThenClear, PressThenRelease };
struct KeyFrame {
    std::vector<InputEvent> events;
    Act act;
    bool held, pressed, released; // after the frame's events and the game's action
};
// The frames of a story run in order on one Input, so a row's expectations depend on all the rows
// before it. The name becomes the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct KeyStory {
    const char* name;
    std::vector<KeyFrame> frames;
};

// Both carry vk_enter through the default argument, so {D, U} in a row is a whole tap inside one
// frame.
const InputEvent D = key(Type::KeyDown), U = key(Type::KeyUp);

class KeyStories : public ::testing::TestWithParam<KeyStory> {};

TEST_P(KeyStories, FrameByFrame) {
    tb::Input in;
    int n = 0;
    for (const auto& f : GetParam().frames) {
        ++n;
        // The snapshot is built first and the action then changes it. In ClearOnThePressFrame the
        // down event sets held and pressed, and the clear takes both back before the checks,
        // giving 0 0 0.
        in.begin_frame(f.events);
        switch (f.act) {
        case Act::None:
            break;
        case Act::Clear:
            in.keyboard_clear(tb::vk_enter);
            break;
        case Act::Press:
            in.keyboard_key_press(tb::vk_enter);
            break;
        case Act::Release:
            in.keyboard_key_release(tb::vk_enter);
            break;
        case Act::IoClear:
            in.io_clear();
            break;
        // The press only waits for the next begin_frame, so the clear has to drop that waiting
        // press as well as the current state. If it did not, the story's second frame would read 1
        // 1 0.
        case Act::PressThenClear:
            in.keyboard_key_press(tb::vk_enter);
            in.keyboard_clear(tb::vk_enter);
            break;
        // Here the key is not yet held when it is released, so no released edge is expected,
        // unlike SimulatedRelease, where the press has already reached a snapshot.
        case Act::PressThenRelease:
            in.keyboard_key_press(tb::vk_enter);
            in.keyboard_key_release(tb::vk_enter);
            break;
        }
        // These are EXPECT and not ASSERT checks, so a story runs to its end and the frame number,
        // counted from 1, shows each frame that went wrong.
        EXPECT_EQ(in.keyboard_check(tb::vk_enter), f.held) << "frame " << n;
        EXPECT_EQ(in.keyboard_check_pressed(tb::vk_enter), f.pressed) << "frame " << n;
        EXPECT_EQ(in.keyboard_check_released(tb::vk_enter), f.released) << "frame " << n;
    }
}
// A row reads events, action, then held, pressed, released. SimulatedRelease as an example: frame
// 1 queues a press and still reads 0 0 0; frame 2 starts with held and pressed set, then the
// release drops held and adds its edge, giving 0 1 1; frame 3 is back to 0 0 0. In
// SimulatedPressOutlivesTheRealKey the real key goes up in frame 3, yet held stays 1 with no
// released edge, because the simulated press holds the key until the game releases it.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyStories,
    ::testing::Values(
        KeyStory{"PressHoldRelease",
                 {{{D}, Act::None, 1, 1, 0},
                  {{}, Act::None, 1, 0, 0},
                  {{U}, Act::None, 0, 0, 1},
                  {{}, Act::None, 0, 0, 0}}},
        KeyStory{
            "RepeatIsNotAPress",
            {{{D}, Act::None, 1, 1, 0}, {{D}, Act::None, 1, 0, 0}, {{D, D}, Act::None, 1, 0, 0}}},
        KeyStory{"TapInOneFrame", {{{D, U}, Act::None, 0, 1, 1}, {{}, Act::None, 0, 0, 0}}},
        // Marked released while held: no longer held, and letting go gives no release edge.
        KeyStory{"ClearWhileHeld",
                 {{{D}, Act::None, 1, 1, 0},
                  {{}, Act::Clear, 0, 0, 0},
                  {{}, Act::None, 0, 0, 0},
                  {{U}, Act::None, 0, 0, 0},
                  {{D}, Act::None, 1, 1, 0}}},
        KeyStory{"ClearOnThePressFrame",
                 {{{D}, Act::Clear, 0, 0, 0}, {{}, Act::None, 0, 0, 0}, {{U}, Act::None, 0, 0, 0}}},
        KeyStory{
            "IoClearWhileHeld",
            {{{D}, Act::None, 1, 1, 0}, {{}, Act::IoClear, 0, 0, 0}, {{U}, Act::None, 0, 0, 0}}},
        // A simulated press shows in the next frame's snapshot (held, with its pressed edge)
        // and stays down until it is marked released.
        KeyStory{"SimulatedPress",
                 {{{}, Act::Press, 0, 0, 0},
                  {{}, Act::None, 1, 1, 0},
                  {{}, Act::None, 1, 0, 0},
                  {{}, Act::Clear, 0, 0, 0},
                  {{}, Act::None, 0, 0, 0}}},
        KeyStory{"SimulatedPressOutlivesTheRealKey",
                 {{{D}, Act::None, 1, 1, 0},
                  {{}, Act::Press, 1, 0, 0},
                  {{U}, Act::None, 1, 0, 0},
                  {{}, Act::Release, 0, 0, 1},
                  {{}, Act::None, 0, 0, 0}}},
        KeyStory{
            "SimulatedRelease",
            {{{}, Act::Press, 0, 0, 0}, {{}, Act::Release, 0, 1, 1}, {{}, Act::None, 0, 0, 0}}},
        // Marked released (or released) before the next frame: the press never shows.
        KeyStory{"ClearDropsAWaitingPress",
                 {{{}, Act::PressThenClear, 0, 0, 0}, {{}, Act::None, 0, 0, 0}}},
        KeyStory{"ReleaseDropsAWaitingPress",
                 {{{}, Act::PressThenRelease, 0, 0, 0}, {{}, Act::None, 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Touch steering presses a key from its draw step; objects before and after it in the update
// order must all see that press as the same frame's edge.
TEST(Input, ASimulatedPressIsTheNextFramesEdgeForEveryObject) {
    tbtest::WorldHarness h;
    tbtest::EventLog log;
    h.start({.name = "rm_keys"});
    // Objects update in the order they are spawned here, as the expected log shows, so the presser
    // has one observer updated before it and one after it.
    auto* early = h.world.spawn<tbtest::Probe>(0, 0, &log, "early");
    auto* presser = h.world.spawn<tbtest::Probe>(0, 0, &log, "presser");
    auto* late = h.world.spawn<tbtest::Probe>(0, 0, &log, "late");
    auto seen = [](tbtest::Probe& p) {
        const tb::Input& in = p.world().input();
        if (in.keyboard_check_pressed(tb::vk_enter)) p.say("pressed");
        if (in.keyboard_check(tb::vk_enter)) p.say("held");
    };
    early->step_hook = late->step_hook = seen;
    presser->step_hook = [&](tbtest::Probe& p) {
        // The presser looks before it acts, so in frame 4 it still logs "held" and only then
        // clears the key.
        seen(p);
        // Pressing in frame 2 must stay hidden for the rest of that frame. If it showed at once,
        // late would log it in frame 2 while early saw it only in frame 3.
        if (p.world().frame() == 2) p.world().input().keyboard_key_press(tb::vk_enter);
        // Unlike a press, a clear works at once: late updates after the presser and no longer sees
        // the key in frame 4, which is why the list below has no "late held 4".
        if (p.world().frame() == 4) p.world().input().keyboard_clear(tb::vk_enter);
    };
    h.step(5);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(log.with("pressed"),
              (Lines{"early pressed 3", "presser pressed 3", "late pressed 3"}));
    EXPECT_EQ(log.with("held"), (Lines{"early held 3", "presser held 3", "late held 3",
                                       "early held 4", "presser held 4"}));
}

TEST(Input, KeysAreIndependentAndTheLastKeyIsKept) {
    tb::Input in;
    // The order of the two events matters: both keys are held afterwards, but keyboard_lastkey
    // takes the later one, vk_left.
    const InputEvent evs[] = {key(Type::KeyDown, 'A'), key(Type::KeyDown, tb::vk_left)};
    in.begin_frame(evs);
    EXPECT_TRUE(in.keyboard_check('A'));
    EXPECT_TRUE(in.keyboard_check_pressed(tb::vk_left));
    EXPECT_FALSE(in.keyboard_check(tb::vk_right));
    EXPECT_TRUE(in.keyboard_check_any());
    EXPECT_EQ(in.keyboard_lastkey, tb::vk_left);
    // Codes outside the key range, below zero or too large, answer false instead of failing, so
    // callers need no range check of their own.
    EXPECT_FALSE(in.keyboard_check(-1));
    EXPECT_FALSE(in.keyboard_check(999));
    in.keyboard_clear(999); // out of range: nothing happens
}

TEST(Input, ThreeTouchPointsWithTheFirstActingAsTheMouse) {
    tb::Input in;
    // Four fingers go down but only slots 0 to 2 are tracked. The event for slot 3 must be ignored
    // without disturbing the others.
    const InputEvent f1[] = {touch(Type::TouchDown, 0, 10, 20), touch(Type::TouchDown, 1, 50, 60),
                             touch(Type::TouchDown, 2, 70, 80), touch(Type::TouchDown, 3, 1, 1)};
    in.begin_frame(f1);
    EXPECT_TRUE(in.mouse_check_button_pressed(tb::MouseButton::Left));
    // No view mapping has been set, so the room position equals the raw touch position of slot 0.
    EXPECT_EQ(in.mouse_x(), 10);
    EXPECT_EQ(in.mouse_y(), 20);
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(in.touch_down(s));
        EXPECT_TRUE(in.device_pressed(s, tb::MouseButton::Left));
    }
    EXPECT_FALSE(in.touch_down(3));
    EXPECT_EQ(in.device_gui_x(1), 50);
    EXPECT_EQ(in.device_gui_y(2), 80);

    // Slot 0 gets no event in this frame: it stays down, but its pressed edge lasts only for the
    // frame it arrived in.
    const InputEvent f2[] = {touch(Type::TouchMove, 1, 55, 65), touch(Type::TouchUp, 2)};
    in.begin_frame(f2);
    EXPECT_TRUE(in.mouse_check_button(tb::MouseButton::Left));
    EXPECT_FALSE(in.mouse_check_button_pressed(tb::MouseButton::Left));
    EXPECT_EQ(in.device_gui_x(1), 55);
    EXPECT_TRUE(in.device_released(2, tb::MouseButton::Left));
    EXPECT_FALSE(in.touch_down(2));
    EXPECT_EQ(in.device_gui_x(2), 70) << "a lifted slot keeps its last position";

    // Lifting slot 0 releases the mouse button, while slot 1, down since the first frame, is not
    // affected.
    const InputEvent f3[] = {touch(Type::TouchUp, 0)};
    in.begin_frame(f3);
    EXPECT_TRUE(in.mouse_check_button_released(tb::MouseButton::Left));
    EXPECT_TRUE(in.device_check(1, tb::MouseButton::Left));
}

TEST(Input, AClearedButtonGivesNoReleaseWhenLetGo) {
    tb::Input in;
    InputEvent down;
    down.type = Type::ButtonDown;
    down.code = 0;
    InputEvent up;
    up.type = Type::ButtonUp;
    up.code = 0;
    in.begin_frame(std::span(&down, 1));
    // Clearing drops the held state right away, so the button-up event of the next frame finds
    // nothing to release. The button is not muted for good: the down event after that gives a
    // normal pressed edge.
    in.mouse_clear(tb::MouseButton::Left);
    EXPECT_FALSE(in.mouse_check_button(tb::MouseButton::Left));
    in.begin_frame(std::span(&up, 1));
    EXPECT_FALSE(in.mouse_check_button_released(tb::MouseButton::Left));
    in.begin_frame(std::span(&down, 1));
    EXPECT_TRUE(in.mouse_check_button_pressed(tb::MouseButton::Left));
}

TEST(Input, RoomCoordinatesGoThroughTheView) {
    tb::Input in;
    InputEvent m;
    m.type = Type::PointerMove;
    m.x = 100;
    m.y = 50;
    in.begin_frame(std::span(&m, 1));
    // The mapping is set after the pointer event and still applies to it. The arguments are an
    // origin and a scale per axis: x is 200 + 100 * 2 = 400 and y is 10 + 50 * 0.5 = 35, while the
    // GUI position stays at 100.
    in.set_view_mapping(200, 10, 2, 0.5);
    EXPECT_EQ(in.mouse_gui_x(), 100);
    EXPECT_EQ(in.mouse_x(), 400);
    EXPECT_EQ(in.mouse_y(), 35);
}

TEST(Input, TypedTextAppendsToAWritableBuffer) {
    tb::Input in;
    // Two text events in one frame are joined in the order they arrive.
    const InputEvent f1[] = {text("ho"), text("la")};
    in.begin_frame(f1);
    EXPECT_EQ(in.keyboard_string, "hola");
    in.keyboard_string = "ab#"; // a screen rewrites it, the on-screen keyboard appends
    in.keyboard_string += "c";
    const InputEvent f2[] = {text("ñ")};
    in.begin_frame(f2);
    EXPECT_EQ(in.keyboard_string, "ab#cñ");
    in.begin_frame({});
    EXPECT_EQ(in.keyboard_string, "ab#cñ") << "the buffer is not cleared by a frame";
}

// ---- the script format ------------------------------------------------------------------------
TEST(InputScript, EventsArriveOnTheirFramesInTheirOrder) {
    // The lines are deliberately not sorted by frame: 3 comes before 1. Lines of the same frame
    // keep their script order, and the comment and the blank line give no events.
    auto s = tb::ScriptedInput::parse(
        "# a comment\n\n3 key down Enter\n1 pointer 4 5\n3 text \"a \\\"b\\\"\"\n"
        "5 touch 1 down 7 8\n6 touch 1 up\n6 button up right\n");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->last_frame(), 6U);
    std::vector<InputEvent> out;
    s->poll(1, out);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].type, Type::PointerMove);
    // The vector is emptied by hand before each poll, so the sizes checked here count the events
    // of a single frame.
    out.clear();
    s->poll(3, out); // frame 2 had nothing
    ASSERT_EQ(out.size(), 2U);
    EXPECT_EQ(out[0].code, tb::vk_enter);
    EXPECT_EQ(out[1].text, "a \"b\"");
    out.clear();
    s->poll(6, out); // frame 5 was skipped: its events are dropped, not delivered late
    ASSERT_EQ(out.size(), 2U);
    EXPECT_EQ(out[0].type, Type::TouchUp);
    EXPECT_EQ(out[1].code, 1);
}

TEST(InputScript, FormattedEventsParseBackToTheSameEvents) {
    // The text holds a quote, a backslash and a newline. Each event takes one script line with its
    // text in quotes, so unescaped they would end the string or the line too early.
    std::vector<InputEvent> evs = {
        key(Type::KeyDown, 'Q'),           key(Type::KeyUp, tb::vk_f12),
        touch(Type::TouchDown, 2, 1.5, 2), touch(Type::TouchMove, 0, 3, 4),
        touch(Type::TouchUp, 1),           text("x\"y\\z\nw")};
    InputEvent b;
    b.type = Type::ButtonDown;
    b.code = 2;
    evs.push_back(b);
    InputEvent p;
    p.type = Type::PointerMove;
    // A fraction and a negative number check that both survive the text form. All the positions
    // used are exact in binary, so they can be compared with EXPECT_EQ.
    p.x = 10.25;
    p.y = -3;
    evs.push_back(p);
    std::string script;
    // All events go on frame 9, so one poll returns them together and their order is tested too.
    // format_event gives no line end, so it is added here.
    for (const auto& e : evs)
        script += tb::format_event(9, e) + "\n";
    auto s = tb::ScriptedInput::parse(script);
    ASSERT_TRUE(s) << script;
    std::vector<InputEvent> out;
    s->poll(9, out);
    ASSERT_EQ(out.size(), evs.size());
    for (std::size_t i = 0; i < evs.size(); ++i) {
        // All fields are compared, including those a line has no place for: a key event must come
        // back with x, y and text at their defaults.
        EXPECT_EQ(out[i].type, evs[i].type) << i;
        EXPECT_EQ(out[i].code, evs[i].code) << i;
        EXPECT_EQ(out[i].x, evs[i].x) << i;
        EXPECT_EQ(out[i].y, evs[i].y) << i;
        EXPECT_EQ(out[i].text, evs[i].text) << i;
    }
}

class BadScripts : public ::testing::TestWithParam<const char*> {};

TEST_P(BadScripts, ABadLineIsRejectedWithItsNumber) {
    std::string err;
    EXPECT_FALSE(tb::ScriptedInput::parse(std::string("1 key down A\n") + GetParam(), &err));
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test
    // that leaves the rest of the message free.
    EXPECT_EQ(err.rfind("line 2: ", 0), 0U) << err;
}
// Each value breaks one rule: a frame that is not a number, an unknown word or key, a missing
// argument, a slot outside 0 to 2, unquoted or unclosed text, or extra characters after a button
// name.
INSTANTIATE_TEST_SUITE_P(Table, BadScripts,
                         ::testing::Values("x key down A", "3 key sideways A",
                                           "3 key down NoSuchKey", "3 key down",
                                           "3 touch 5 down 1 2", "3 touch 0 down 1",
                                           "3 touch 0 wiggle", "3 text noquote", "3 text \"open",
                                           "3 button down left2", "3 pointer 1", "3 wobble"));

struct KeyNameCase {
    const char* name;
    std::optional<int> code;
};
class KeyNames : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyNames, NamesMapToCodes) {
    EXPECT_EQ(tb::key_from_name(GetParam().name), GetParam().code);
    // The way back compares codes and not names, since several spellings may share a code: "a" and
    // "Z" show that letters are accepted in either case, and "a" gives 'A'.
    if (GetParam().code) {
        EXPECT_EQ(tb::key_from_name(tb::key_name(*GetParam().code)), GetParam().code);
    }
}
// "F13" lies past the last function key and "F1x" has a trailing letter; neither may be cut down
// to a key that exists.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyNames,
    ::testing::Values(KeyNameCase{"Enter", tb::vk_enter}, KeyNameCase{"Space", tb::vk_space},
                      KeyNameCase{"a", 'A'}, KeyNameCase{"Z", 'Z'}, KeyNameCase{"7", '7'},
                      KeyNameCase{"F1", tb::vk_f1}, KeyNameCase{"F12", tb::vk_f12},
                      KeyNameCase{"F13", std::nullopt}, KeyNameCase{"F1x", std::nullopt},
                      KeyNameCase{"", std::nullopt}, KeyNameCase{"Backspace", tb::vk_backspace}));

} // namespace

namespace {

// A live session recorded and replayed gives the same snapshot, frame for frame.
TEST(InputRecording, ARecordedSessionReplaysTheSameEdges) {
    tb::LiveInput live;
    // The recorder reads from live at every poll, so live is declared first and outlives it.
    tb::RecordingInput rec(live);
    auto ev = [](tb::InputEvent::Type t, int code = 0, double x = 0, double y = 0,
                 std::string text = "") {
        tb::InputEvent e;
        e.type = t;
        e.code = code;
        e.x = x;
        e.y = y;
        e.text = std::move(text);
        return e;
    };
    using T = tb::InputEvent::Type;
    // The second frame is empty on purpose: the replay must keep it empty, with the left key still
    // held and no edges repeated.
    const std::vector<std::vector<tb::InputEvent>> frames = {
        {ev(T::KeyDown, tb::vk_left), ev(T::PointerMove, 0, 10.5, 20)},
        {},
        {ev(T::ButtonDown, 0), ev(T::Text, 0, 0, 0, "a \"b\" \\ñ")},
        {ev(T::KeyUp, tb::vk_left), ev(T::ButtonUp, 0), ev(T::TouchDown, 1, 300, 40)},
        {ev(T::TouchUp, 1)},
    };
    // Two separate inputs are needed because an Input carries held keys and typed text from one
    // frame to the next; the replay has to build up that state by itself.
    tb::Input a, b;
    std::vector<std::string> seen;
    std::vector<tb::InputEvent> got;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const auto& e : frames[f])
            live.push(e);
        got.clear();
        rec.poll(f + 1, got);
        a.begin_frame(got);
        // Packs the checked state into one string: left key held, mouse released, touch 1 pressed,
        // typed text, pointer x. The fourth frame, for example, starts with "011".
        seen.push_back(std::to_string(a.keyboard_check(tb::vk_left)) +
                       std::to_string(a.mouse_check_button_released(tb::MouseButton::Left)) +
                       std::to_string(a.device_pressed(1, tb::MouseButton::Left)) +
                       a.keyboard_string + std::to_string(a.mouse_gui_x()));
    }
    std::string err;
    auto replay = tb::ScriptedInput::parse(rec.script(), &err);
    ASSERT_TRUE(replay) << err;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        got.clear();
        // The frame number is f + 1 as in the recording. Polling from 0 would shift the edges by a
        // frame against what was seen.
        replay->poll(f + 1, got);
        b.begin_frame(got);
        EXPECT_EQ(std::to_string(b.keyboard_check(tb::vk_left)) +
                      std::to_string(b.mouse_check_button_released(tb::MouseButton::Left)) +
                      std::to_string(b.device_pressed(1, tb::MouseButton::Left)) +
                      b.keyboard_string + std::to_string(b.mouse_gui_x()),
                  seen[f])
            << "frame " << f + 1;
    }
}

} // namespace
