/*
 * Translates SDL keyboard, text, mouse and touch events into engine input events and pushes them
 * to the engine's live input. One switch turns keys into engine codes and positions into logical
 * coordinates. The finger table is the state kept from event to event: a finger claims a slot when
 * it goes down, keeps it while moving and gives it back on lifting.
 */
#include "platform/sdl/sdl_input.hpp"

namespace tbsdl {

// Letters and digits become their upper-case ASCII codes, so SDL's 'q' gives 'Q'; left and right
// modifiers share one code. Keys outside the table give nullopt.
std::optional<int> vk_from_sdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<int>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<int>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return tb::vk_f1 + static_cast<int>(k - SDLK_F1);
    // SDL places keypad 0 after keypad 9, so this range starts at 1 and 0 has its own case below.
    // Keypad 5 gives '5', just like the top row.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<int>('1' + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0:
        return '0';
    case SDLK_BACKSPACE:
        return tb::vk_backspace;
    case SDLK_AC_BACK:
        return tb::vk_backspace; // Android's Back arrives as Backspace
    case SDLK_TAB:
        return tb::vk_tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return tb::vk_enter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return tb::vk_shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return tb::vk_control;
    case SDLK_LALT:
    case SDLK_RALT:
        return tb::vk_alt;
    case SDLK_ESCAPE:
        return tb::vk_escape;
    case SDLK_SPACE:
        return tb::vk_space;
    case SDLK_PAGEUP:
        return tb::vk_pageup;
    case SDLK_PAGEDOWN:
        return tb::vk_pagedown;
    case SDLK_END:
        return tb::vk_end;
    case SDLK_HOME:
        return tb::vk_home;
    case SDLK_LEFT:
        return tb::vk_left;
    case SDLK_UP:
        return tb::vk_up;
    case SDLK_RIGHT:
        return tb::vk_right;
    case SDLK_DOWN:
        return tb::vk_down;
    case SDLK_DELETE:
        return tb::vk_delete;
    default:
        return std::nullopt;
    }
}

// Keeps a pointer to out, which must outlive this object.
SdlInput::SdlInput(tb::LiveInput& out, ToLogical to_logical, int logical_w, int logical_h)
    : out_(&out), to_logical_(std::move(to_logical)), w_(logical_w), h_(logical_h) {}

int SdlInput::slot_of(SDL_FingerID f) const {
    for (int i = 0; i < tb::touch_slots; ++i)
        if (fingers_[i] && *fingers_[i] == f) return i;
    return -1;
}

// True means the event is of an input type, even when nothing is pushed, as for an unknown key;
// false leaves it to the caller.
bool SdlInput::handle(const SDL_Event& e) {
    using T = tb::InputEvent::Type;
    auto event = [](T type, int code = 0) {
        tb::InputEvent ev;
        ev.type = type;
        ev.code = code;
        return ev;
    };
    auto logical = [&](double wx, double wy, tb::InputEvent& ev) {
        if (to_logical_)
            to_logical_(wx, wy, ev.x, ev.y);
        else {
            ev.x = wx;
            ev.y = wy;
        }
    };
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key gives one KeyDown until it is released.
        if (e.key.repeat) return true;
        auto vk = vk_from_sdl(e.key.keysym.sym);
        if (!vk) return true;
        out_->push(event(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, *vk));
        return true;
    }
    case SDL_TEXTINPUT: {
        tb::InputEvent ev = event(T::Text);
        ev.text = e.text.text;
        out_->push(std::move(ev));
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        tb::InputEvent ev = event(T::PointerMove);
        logical(e.motion.x, e.motion.y, ev);
        out_->push(ev);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        int b = -1;
        if (e.button.button == SDL_BUTTON_LEFT)
            b = 0;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            b = 1;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            b = 2;
        if (b < 0) return true;
        // The button event is pushed without a position, so a move goes first to put the pointer
        // where the click happened.
        tb::InputEvent move = event(T::PointerMove);
        logical(e.button.x, e.button.y, move);
        out_->push(move);
        out_->push(event(e.type == SDL_MOUSEBUTTONDOWN ? T::ButtonDown : T::ButtonUp, b));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int slot = slot_of(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN && slot < 0) {
            // The lowest free slot wins: with slots 0 and 1 held, lifting 0 gives the next finger
            // 0 while the other keeps 1.
            for (int i = 0; i < tb::touch_slots && slot < 0; ++i)
                if (!fingers_[i]) {
                    fingers_[i] = e.tfinger.fingerId;
                    slot = i;
                }
        }
        if (slot < 0) return true; // a fourth finger, or one we never saw go down
        tb::InputEvent ev = event(e.type == SDL_FINGERDOWN ? T::TouchDown
                                  : e.type == SDL_FINGERUP ? T::TouchUp
                                                           : T::TouchMove,
                                  slot);
        // Finger positions are shares of the window; the first finger also moves the mouse.
        int ww = 0, wh = 0;
        // In an 800 x 600 window, shares of 0.5 and 0.25 are pixel 400, 150, which is then mapped
        // to logical coordinates. Without a window size the shares scale the logical size
        // directly.
        if (SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0)
            logical(e.tfinger.x * ww, e.tfinger.y * wh, ev);
        else {
            ev.x = e.tfinger.x * w_;
            ev.y = e.tfinger.y * h_;
        }
        // Freed only after the event took the slot number, so TouchUp names the same slot as its
        // TouchDown.
        if (e.type == SDL_FINGERUP) fingers_[slot].reset();
        out_->push(ev);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tbsdl
