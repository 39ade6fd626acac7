#pragma once
// The per-frame input snapshot. Sources (live from the platform, scripted from a text file,
// replayed from a recording) deliver raw events; `Input::begin_frame` folds one frame's events
// into held / pressed / released edges. Game code only ever sees this snapshot.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Key codes: letters and digits are their upper-case ASCII codes ('A', '7').
inline constexpr int vk_nokey = 0, vk_backspace = 8, vk_tab = 9, vk_enter = 13, vk_shift = 16,
                     vk_control = 17, vk_alt = 18, vk_escape = 27, vk_space = 32, vk_pageup = 33,
                     vk_pagedown = 34, vk_end = 35, vk_home = 36, vk_left = 37, vk_up = 38,
                     vk_right = 39, vk_down = 40, vk_delete = 46, vk_f1 = 112, vk_f11 = 122,
                     vk_f12 = 123;
inline constexpr int key_count = 256;
inline constexpr int touch_slots = 3;

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        PointerMove,
        ButtonDown,
        ButtonUp,
        TouchDown,
        TouchMove,
        TouchUp,
        Text
    };
    Type type = Type::KeyDown;
    int code = 0;        // key code, button (0 left, 1 right, 2 middle) or touch slot
    double x = 0, y = 0; // logical screen coordinates
    std::string text;    // UTF-8, for Text
};

/// Key names of the script format and the replay files ("Left", "Enter", "A", "F1", ...).
std::optional<int> key_from_name(std::string_view name);
std::string key_name(int code);

class Input {
  public:
    /// Folds one frame's events into the snapshot; edges of the last frame are cleared first.
    void begin_frame(std::span<const InputEvent> events);

    [[nodiscard]] bool keyboard_check(int k) const { return valid(k) && held_[k]; }
    [[nodiscard]] bool keyboard_check_pressed(int k) const { return valid(k) && pressed_[k]; }
    [[nodiscard]] bool keyboard_check_released(int k) const { return valid(k) && released_[k]; }
    /// Any key held (vk_anykey).
    [[nodiscard]] bool keyboard_check_any() const { return held_.any(); }
    /// Simulates a key press: from the next frame's snapshot on, the key is held (and pressed
    /// in that frame) until released, so every object sees the press in the same frame
    /// whatever its place in the update order.
    void keyboard_key_press(int k);
    /// Ends a simulated press now (a press still waiting for the next frame is dropped).
    void keyboard_key_release(int k);
    /// Marks a key released: it stops counting as held or pressed until it is pressed anew
    /// (a simulated press still waiting for the next frame is dropped too).
    void keyboard_clear(int k);
    /// Clears every key, button and touch in the same way.
    void io_clear();

    [[nodiscard]] bool mouse_check_button(MouseButton b) const { return device_check(0, b); }
    [[nodiscard]] bool mouse_check_button_pressed(MouseButton b) const {
        return device_pressed(0, b);
    }
    [[nodiscard]] bool mouse_check_button_released(MouseButton b) const {
        return device_released(0, b);
    }
    void mouse_clear(MouseButton b);

    /// Device 0 is the mouse, which the first touch also drives; devices 1 and 2 are the
    /// second and third touch. Only the left "button" exists for touches.
    [[nodiscard]] bool device_check(int dev, MouseButton b) const;
    [[nodiscard]] bool device_pressed(int dev, MouseButton b) const;
    [[nodiscard]] bool device_released(int dev, MouseButton b) const;
    /// Pointer position in logical screen (GUI) coordinates.
    [[nodiscard]] double device_gui_x(int dev) const;
    [[nodiscard]] double device_gui_y(int dev) const;
    /// Pointer position in room coordinates, through the current view.
    [[nodiscard]] double device_x(int dev) const { return view_x_ + device_gui_x(dev) * view_sx_; }
    [[nodiscard]] double device_y(int dev) const { return view_y_ + device_gui_y(dev) * view_sy_; }
    [[nodiscard]] double mouse_x() const { return device_x(0); }
    [[nodiscard]] double mouse_y() const { return device_y(0); }
    [[nodiscard]] double mouse_gui_x() const { return device_gui_x(0); }
    [[nodiscard]] double mouse_gui_y() const { return device_gui_y(0); }
    /// Where the left button (or the touch) of a device last went down, in logical screen
    /// coordinates; buttons use it to fire only on a release whose press began over them.
    [[nodiscard]] double device_press_gui_x(int dev) const;
    [[nodiscard]] double device_press_gui_y(int dev) const;
    /// The same point in room coordinates, through the current view.
    [[nodiscard]] double device_press_x(int dev) const {
        return view_x_ + device_press_gui_x(dev) * view_sx_;
    }
    [[nodiscard]] double device_press_y(int dev) const {
        return view_y_ + device_press_gui_y(dev) * view_sy_;
    }
    /// Whether a touch slot is down (touch-only; the mouse is not a touch).
    [[nodiscard]] bool touch_down(int slot) const;
    void set_view_mapping(double x, double y, double sx, double sy) {
        view_x_ = x;
        view_y_ = y;
        view_sx_ = sx;
        view_sy_ = sy;
    }

    /// The typed-text buffer (keyboard_string): readable and writable by game code; typed text
    /// and the on-screen keyboard append to it.
    std::string keyboard_string;
    /// The last key pressed (keyboard_lastkey).
    int keyboard_lastkey = vk_nokey;

  private:
    static bool valid(int k) { return k >= 0 && k < key_count; }
    struct Pointer {
        std::array<bool, 3> held{}, pressed{}, released{}, suppressed{};
        double x = 0, y = 0;
        double press_x = 0, press_y = 0; // where the left button last went down
    };
    std::bitset<key_count> held_, pressed_, released_, suppressed_, physical_, simulated_;
    std::bitset<key_count> press_next_; // simulated presses for the next snapshot
    int press_next_last_ = vk_nokey;    // the last of them, for keyboard_lastkey
    std::array<Pointer, touch_slots> dev_{};
    std::array<bool, touch_slots> touch_{};
    double view_x_ = 0, view_y_ = 0, view_sx_ = 1, view_sy_ = 1;
};

/// Where a frame's events come from.
class InputSource {
  public:
    virtual ~InputSource() = default;
    /// Appends the events of `frame` (counted from 1 in the world's frame counter).
    virtual void poll(std::uint64_t frame, std::vector<InputEvent>& out) = 0;
};

/// A script of timed events, one per line:
///   <frame> key down|up <Name>        <frame> pointer <x> <y>
///   <frame> button down|up left|right|middle
///   <frame> touch <slot> down|move <x> <y>     <frame> touch <slot> up
///   <frame> text "<UTF-8 text, \" and \\ escaped>"
/// '#' starts a comment line. Replays are recordings of live input in the same form.
class ScriptedInput : public InputSource {
  public:
    /// Parses a script; nullopt and a message on the first bad line.
    static std::optional<ScriptedInput> parse(std::string_view text, std::string* error = nullptr);
    void poll(std::uint64_t frame, std::vector<InputEvent>& out) override;
    void add(std::uint64_t frame, InputEvent e);
    [[nodiscard]] std::uint64_t last_frame() const;

  private:
    std::vector<std::pair<std::uint64_t, InputEvent>> events_; // sorted by frame, stable
    std::size_t next_ = 0;
};

/// Writes events in the script form, for recording live input into a replay.
std::string format_event(std::uint64_t frame, const InputEvent& e);

/// A source fed by the platform layer between frames.
class LiveInput : public InputSource {
  public:
    void push(InputEvent e) { pending_.push_back(std::move(e)); }
    void poll(std::uint64_t, std::vector<InputEvent>& out) override {
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }

  private:
    std::vector<InputEvent> pending_;
};

/// Passes another source's events through and keeps them in the script form, so a session
/// played live can be replayed frame for frame as a ScriptedInput.
class RecordingInput : public InputSource {
  public:
    explicit RecordingInput(InputSource& inner) : inner_(&inner) {}
    void poll(std::uint64_t frame, std::vector<InputEvent>& out) override;
    /// The recording so far: one event a line.
    [[nodiscard]] const std::string& script() const { return script_; }

  private:
    InputSource* inner_;
    std::string script_;
};

} // namespace tb
