#pragma once
// The game as the two programs build it: the Game with its rooms and the
// SDL window behind the shell's display interface.
#include <filesystem>
#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/draw/particles.hpp"
#include "game/shell/display.hpp"
#include "game/shell/game.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace app {

struct AppGame {
    /// Builds the game and registers its rooms (the shell's and the platform test room).
    AppGame(tb::Canvas& canvas, tb::Audio& audio, game::Paths paths, game::Services services);
    game::Game game;
};

/// The SDL window as the shell sees it.
class SdlGameDisplay : public game::Display {
  public:
    explicit SdlGameDisplay(tbsdl::SdlWindow& w) : w_(&w) {}
    [[nodiscard]] int display_width() const override { return w_->display_width(); }
    [[nodiscard]] int display_height() const override { return w_->display_height(); }
    [[nodiscard]] int window_width() const override { return w_->window_width(); }
    [[nodiscard]] int window_height() const override { return w_->window_height(); }
    void set_window_size(int w, int h) override { w_->set_game_size(w, h); }
    [[nodiscard]] bool full_screen() const override { return w_->fullscreen(); }
    void set_full_screen(bool on) override { w_->set_fullscreen(on); }
    void reset_display(int, bool) override {} // desktop: nothing to reset
    void center_window() override { w_->center_window(); }
    void set_pointer(game::PointerShape p) override {
        w_->set_cursor(p == game::PointerShape::Crosshair ? tbsdl::Cursor::Crosshair
                                                          : tbsdl::Cursor::Arrow);
    }

  private:
    tbsdl::SdlWindow* w_;
};

} // namespace app
