/*
 * Folds raw input events into the per-frame state that game code queries, and reads, replays and
 * records those events as text. For keys, physical_ follows the events while held_ is what the
 * game sees; the two differ when a press is simulated or a held key has been cleared. Sources
 * append a frame's events to a vector, and begin_frame takes such a list once per frame, since it
 * also resets the edges. ScriptedInput::parse and format_event share one line format, and
 * RecordingInput writes that format while passing events through.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace tb {

namespace {
struct KeyName {
    const char* name;
    int code;
};
// Serves both directions, name to code and code to name, so a name written by key_name is one that
// key_from_name reads back.
constexpr KeyName named_keys[] = {
    {"Backspace", vk_backspace}, {"Tab", vk_tab},         {"Enter", vk_enter},
    {"Shift", vk_shift},         {"Control", vk_control}, {"Alt", vk_alt},
    {"Escape", vk_escape},       {"Space", vk_space},     {"PageUp", vk_pageup},
    {"PageDown", vk_pagedown},   {"End", vk_end},         {"Home", vk_home},
    {"Left", vk_left},           {"Up", vk_up},           {"Right", vk_right},
    {"Down", vk_down},           {"Delete", vk_delete},
};
} // namespace

// Named keys match exactly, including case, while a single letter may be in either case. The lone
// letter "F" is caught as a letter before the function keys are tried.
std::optional<int> key_from_name(std::string_view name) {
    for (const auto& k : named_keys)
        if (name == k.name) return k.code;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return c;
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if (c >= '0' && c <= '9') return c;
    }
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        auto r = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        // The number must use up the rest of the name, so "F1x" is refused. "F12" gives 112 + 12 -
        // 1 = 123.
        if (r.ec == std::errc{} && r.ptr == name.data() + name.size() && n >= 1 && n <= 12)
            return vk_f1 + n - 1;
    }
    return std::nullopt;
}

std::string key_name(int code) {
    for (const auto& k : named_keys)
        if (code == k.code) return k.name;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    if (code >= vk_f1 && code <= vk_f12) return "F" + std::to_string(code - vk_f1 + 1);
    // Codes without a name still give a distinct text, such as "Key200".
    return "Key" + std::to_string(code);
}

// Only the edges are reset here; held keys, held buttons and positions carry over from the last
// frame. A key that goes down and up within one batch ends up pressed and released but not held.
void Input::begin_frame(std::span<const InputEvent> events) {
    pressed_.reset();
    released_.reset();
    for (auto& d : dev_) {
        d.pressed = {};
        d.released = {};
    }
    // Presses simulated during the last frame come before this frame's events.
    if (press_next_.any()) {
        // A key that is already held gets no new press edge. The old held_ is needed for this, so
        // it is updated afterwards.
        pressed_ = press_next_ & ~held_;
        held_ |= press_next_;
        // Keeps the key held through a physical key-up, until keyboard_key_release or a clear.
        simulated_ |= press_next_;
        // The last simulated press may have been released or cleared before this frame, in which
        // case keyboard_lastkey stays as it was.
        if (valid(press_next_last_) && press_next_[press_next_last_])
            keyboard_lastkey = press_next_last_;
        press_next_.reset();
    }

    for (const auto& e : events) {
        switch (e.type) {
        case InputEvent::Type::KeyDown:
            if (!valid(e.code) || physical_[e.code]) break; // key repeat is not a press
            physical_[e.code] = true;
            suppressed_[e.code] = false;
            // If a simulated press holds the key already, the real one adds no second press edge.
            if (!held_[e.code]) pressed_[e.code] = true;
            held_[e.code] = true;
            keyboard_lastkey = e.code;
            break;
        case InputEvent::Type::KeyUp:
            if (!valid(e.code)) break;
            physical_[e.code] = false;
            // A cleared key gives no release edge when the finger finally lifts, and a simulated
            // hold outlasts the physical key.
            if (!suppressed_[e.code] && held_[e.code] && !simulated_[e.code])
                released_[e.code] = true;
            if (!simulated_[e.code]) held_[e.code] = false;
            suppressed_[e.code] = false;
            break;
        case InputEvent::Type::PointerMove:
            dev_[0].x = e.x;
            dev_[0].y = e.y;
            break;
        case InputEvent::Type::ButtonDown:
        case InputEvent::Type::ButtonUp: {
            if (e.code < 0 || e.code > 2) break;
            auto& d = dev_[0];
            const bool down = e.type == InputEvent::Type::ButtonDown;
            if (down && !d.held[e.code]) {
                d.pressed[e.code] = true;
                d.suppressed[e.code] = false;
            }
            // Only the left button records its press point, taken from the latest pointer
            // position, so a move has to precede the press in the event list.
            if (down && e.code == 0) {
                d.press_x = d.x;
                d.press_y = d.y;
            }
            // Reads the old held state, so it must run before held is overwritten below.
            if (!down && d.held[e.code] && !d.suppressed[e.code]) d.released[e.code] = true;
            if (!down) d.suppressed[e.code] = false;
            // A repeated down event for a held button leaves it held without a new press edge.
            d.held[e.code] = down && !d.suppressed[e.code];
            break;
        }
        case InputEvent::Type::TouchDown:
        case InputEvent::Type::TouchMove:
        case InputEvent::Type::TouchUp: {
            if (e.code < 0 || e.code >= touch_slots) break;
            // Slot 0 shares its entry with the mouse, so the first touch also acts as the left
            // mouse button.
            auto& d = dev_[e.code];
            // A touch-up carries no position; the device stays where the touch last was.
            if (e.type != InputEvent::Type::TouchUp) {
                d.x = e.x;
                d.y = e.y;
            }
            if (e.type == InputEvent::Type::TouchDown) {
                // Kept apart from held, which for device 0 may also come from the mouse.
                touch_[e.code] = true;
                d.press_x = d.x;
                d.press_y = d.y;
                // If the mouse already holds this button, the touch adds no second press edge.
                if (!d.held[0]) d.pressed[0] = true;
                d.held[0] = true;
                d.suppressed[0] = false;
            } else if (e.type == InputEvent::Type::TouchUp) {
                touch_[e.code] = false;
                if (d.held[0] && !d.suppressed[0]) d.released[0] = true;
                d.held[0] = false;
                d.suppressed[0] = false;
            }
            break;
        }
        case InputEvent::Type::Text:
            keyboard_string += e.text;
            break;
        }
    }
}

// Only queues the press; begin_frame turns it into held and pressed state. Several calls for one
// key within a frame count as one press.
void Input::keyboard_key_press(int k) {
    if (!valid(k)) return;
    press_next_[k] = true;
    press_next_last_ = k;
}

// Acts on the current snapshot at once, unlike keyboard_key_press. The release edge depends on the
// old held_, so it is set before held_ changes.
void Input::keyboard_key_release(int k) {
    if (!valid(k)) return;
    press_next_[k] = false;
    if (held_[k]) released_[k] = true;
    simulated_[k] = false;
    // With the simulation over, the real key decides: if it is still down and was not cleared, it
    // stays held.
    held_[k] = physical_[k] && !suppressed_[k];
}

void Input::keyboard_clear(int k) {
    if (!valid(k)) return;
    held_[k] = pressed_[k] = released_[k] = false;
    simulated_[k] = press_next_[k] = false;
    // physical_ stays set, so key repeats are still ignored and only an up followed by a new down
    // counts as a press. The mark also mutes the release edge of that up.
    if (physical_[k]) suppressed_[k] = true;
}

// Positions, press points and keyboard_string are left alone.
void Input::io_clear() {
    for (int k = 0; k < key_count; ++k)
        keyboard_clear(k);
    for (auto& d : dev_) {
        for (int b = 0; b < 3; ++b) {
            // Must look at held before the next line clears it; the mark keeps the coming
            // button-up from giving a release edge.
            if (d.held[b]) d.suppressed[b] = true;
            d.held[b] = d.pressed[b] = d.released[b] = false;
        }
    }
}

// Device 0 is shared, so this clears the first touch's press as well.
void Input::mouse_clear(MouseButton b) {
    auto& d = dev_[0];
    const auto i = static_cast<std::size_t>(b);
    if (d.held[i]) d.suppressed[i] = true;
    d.held[i] = d.pressed[i] = d.released[i] = false;
}

// This and the queries below accept any device number; one outside 0 to 2 gives false, or 0 for a
// coordinate.
bool Input::device_check(int dev, MouseButton b) const {
    return dev >= 0 && dev < touch_slots && dev_[dev].held[static_cast<std::size_t>(b)];
}
bool Input::device_pressed(int dev, MouseButton b) const {
    return dev >= 0 && dev < touch_slots && dev_[dev].pressed[static_cast<std::size_t>(b)];
}
bool Input::device_released(int dev, MouseButton b) const {
    return dev >= 0 && dev < touch_slots && dev_[dev].released[static_cast<std::size_t>(b)];
}
// The 0 for an unknown device still goes through the view in device_x, which then returns the
// view's left edge.
double Input::device_gui_x(int dev) const {
    return dev >= 0 && dev < touch_slots ? dev_[dev].x : 0;
}
double Input::device_gui_y(int dev) const {
    return dev >= 0 && dev < touch_slots ? dev_[dev].y : 0;
}
// The press point outlives the release and changes only with the next press, so it can be compared
// with the place of the release.
double Input::device_press_gui_x(int dev) const {
    return dev >= 0 && dev < touch_slots ? dev_[dev].press_x : 0;
}
double Input::device_press_gui_y(int dev) const {
    return dev >= 0 && dev < touch_slots ? dev_[dev].press_y : 0;
}
bool Input::touch_down(int slot) const {
    return slot >= 0 && slot < touch_slots && touch_[slot];
}

// ---- scripts ----------------------------------------------------------------------------------
namespace {
// Reads one quoted string and undoes its escapes; false if the opening or closing quote is
// missing. What follows the closing quote is not read.
bool read_quoted(std::istream& in, std::string& out) {
    in >> std::ws;
    if (in.get() != '"') return false;
    out.clear();
    // The byte is held in an int so that EOF stays distinct from every byte of UTF-8 text.
    for (int c; (c = in.get()) != EOF;) {
        if (c == '"') return true;
        if (c == '\\') {
            // After a backslash 'n' means a line break and any other character stands for itself,
            // which covers \" and \\.
            const int n = in.get();
            if (n == 'n')
                out += '\n';
            else if (n != EOF)
                out += static_cast<char>(n);
            continue;
        }
        out += static_cast<char>(c);
    }
    return false;
}
} // namespace

// All or nothing: the first bad line discards the events read so far. Extra words at the end of a
// line are ignored.
std::optional<ScriptedInput> ScriptedInput::parse(std::string_view text, std::string* error) {
    ScriptedInput s;
    std::istringstream in{std::string(text)};
    std::string line;
    int n = 0;
    // Captures n by reference, so the message names the line being read when it is called.
    auto fail = [&](const std::string& why) -> std::optional<ScriptedInput> {
        if (error) *error = "line " + std::to_string(n) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++n;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream ls(line);
        std::uint64_t frame = 0;
        std::string what;
        if (!(ls >> frame >> what)) return fail("expected: <frame> <event> ...");
        InputEvent e;
        if (what == "key") {
            std::string dir, name;
            if (!(ls >> dir >> name)) return fail("key needs down|up and a key name");
            auto code = key_from_name(name);
            if (!code) return fail("unknown key '" + name + "'");
            if (dir != "down" && dir != "up") return fail("key needs down or up");
            e.type = dir == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.code = *code;
        } else if (what == "pointer") {
            e.type = InputEvent::Type::PointerMove;
            if (!(ls >> e.x >> e.y)) return fail("pointer needs x y");
        } else if (what == "button") {
            std::string dir, b;
            if (!(ls >> dir >> b)) return fail("button needs down|up and left|right|middle");
            if (dir != "down" && dir != "up") return fail("button needs down or up");
            e.type = dir == "down" ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
            if (b == "left")
                e.code = 0;
            else if (b == "right")
                e.code = 1;
            else if (b == "middle")
                e.code = 2;
            else
                return fail("unknown button '" + b + "'");
        } else if (what == "touch") {
            std::string dir;
            if (!(ls >> e.code >> dir) || e.code < 0 || e.code >= touch_slots)
                return fail("touch needs a slot 0-2 and down|move|up");
            if (dir == "down")
                e.type = InputEvent::Type::TouchDown;
            else if (dir == "move")
                e.type = InputEvent::Type::TouchMove;
            else if (dir == "up")
                e.type = InputEvent::Type::TouchUp;
            else
                return fail("touch needs down, move or up");
            // Only down and move need coordinates; "5 touch 0 up" is complete.
            if (e.type != InputEvent::Type::TouchUp && !(ls >> e.x >> e.y))
                return fail("touch needs x y");
        } else if (what == "text") {
            e.type = InputEvent::Type::Text;
            if (!read_quoted(ls, e.text)) return fail("text needs a quoted string");
        } else {
            return fail("unknown event '" + what + "'");
        }
        // The lines need not be in frame order, as add sorts each event into place.
        s.add(frame, std::move(e));
    }
    return s;
}

// Inserts behind events of the same frame, so they keep the order they were added in and a down
// stays before its up. With frames 3, 5, 5, 8 a new 5 goes in at index 3.
void ScriptedInput::add(std::uint64_t frame, InputEvent e) {
    auto it = std::upper_bound(events_.begin(), events_.end(), frame,
                               [](std::uint64_t f, const auto& p) { return f < p.first; });
    events_.insert(it, {frame, std::move(e)});
}

// next_ only moves forward, so frames have to be polled in rising order. Polling 4 and then 7
// drops the events of 5 and 6, and polling a frame again adds nothing.
void ScriptedInput::poll(std::uint64_t frame, std::vector<InputEvent>& out) {
    while (next_ < events_.size() && events_[next_].first < frame)
        ++next_; // missed frames
    while (next_ < events_.size() && events_[next_].first == frame)
        out.push_back(events_[next_++].second);
}

// events_ is sorted, so its last entry has the highest frame; a script without events gives 0.
std::uint64_t ScriptedInput::last_frame() const {
    return events_.empty() ? 0 : events_.back().first;
}

// Writes the line without its line break, in the form ScriptedInput::parse reads.
std::string format_event(std::uint64_t frame, const InputEvent& e) {
    std::ostringstream o;
    o << frame << ' ';
    switch (e.type) {
    case InputEvent::Type::KeyDown:
        o << "key down " << key_name(e.code);
        break;
    case InputEvent::Type::KeyUp:
        o << "key up " << key_name(e.code);
        break;
    case InputEvent::Type::PointerMove:
        o << "pointer " << e.x << ' ' << e.y;
        break;
    case InputEvent::Type::ButtonDown:
    case InputEvent::Type::ButtonUp:
        o << "button " << (e.type == InputEvent::Type::ButtonDown ? "down " : "up ")
          << (e.code == 0   ? "left"
              : e.code == 1 ? "right"
                            : "middle");
        break;
    case InputEvent::Type::TouchDown:
        o << "touch " << e.code << " down " << e.x << ' ' << e.y;
        break;
    case InputEvent::Type::TouchMove:
        o << "touch " << e.code << " move " << e.x << ' ' << e.y;
        break;
    case InputEvent::Type::TouchUp:
        // No coordinates here, just as parse expects none for an up.
        o << "touch " << e.code << " up";
        break;
    case InputEvent::Type::Text: {
        o << "text \"";
        // An event must stay on one line, so a line break is written as \n; quotes and backslashes
        // are escaped because read_quoted gives them a meaning.
        for (char c : e.text) {
            if (c == '"' || c == '\\')
                o << '\\' << c;
            else if (c == '\n')
                o << "\\n";
            else
                o << c;
        }
        o << '"';
        break;
    }
    }
    return o.str();
}

void RecordingInput::poll(std::uint64_t frame, std::vector<InputEvent>& out) {
    // out may already hold events from elsewhere; only those the inner source appends from here on
    // are recorded.
    const std::size_t first = out.size();
    inner_->poll(frame, out);
    for (std::size_t i = first; i < out.size(); ++i) {
        // The polled frame number goes into the line, so a replay delivers the event in the same
        // frame.
        script_ += format_event(frame, out[i]);
        script_ += '\n';
    }
}

} // namespace tb
