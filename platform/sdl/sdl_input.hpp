#pragma once
// SDL events to the engine's input events. Game code never sees an SDL event: the frame loop
// hands each one to `SdlInput::handle`, which pushes what it means into a tb::LiveInput.
#include <SDL.h>

#include <array>
#include <functional>
#include <optional>

#include "engine/input/input.hpp"

namespace tbsdl {

/// The engine key code of an SDL key, if the game knows the key.
[[nodiscard]] std::optional<int> vk_from_sdl(SDL_Keycode k);

class SdlInput {
  public:
    /// Maps window pixels to logical screen coordinates (the picture may be letterboxed).
    using ToLogical = std::function<void(double wx, double wy, double& lx, double& ly)>;
    SdlInput(tb::LiveInput& out, ToLogical to_logical, int logical_w, int logical_h);

    /// Turns one SDL event into engine events; whether it was an input event.
    bool handle(const SDL_Event& e);
    void set_logical_size(int w, int h) {
        w_ = w;
        h_ = h;
    }
    /// Touch slot a finger holds, -1 if none.
    [[nodiscard]] int slot_of(SDL_FingerID f) const;

  private:
    tb::LiveInput* out_;
    ToLogical to_logical_;
    int w_, h_;
    std::array<std::optional<SDL_FingerID>, tb::touch_slots> fingers_{};
};

} // namespace tbsdl
