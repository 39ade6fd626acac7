#pragma once
// The window, its renderer and the display: created together, sized to the logical game size.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace tbsdl {

/// Initialises SDL video, SDL2_image and SDL2_ttf for the lifetime of the object.
class SdlSession {
  public:
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    std::string error_;
};

class SdlCanvas;

/// The pointer shapes the game asks for.
enum class Cursor { Arrow, Crosshair, None };

class SdlWindow {
  public:
    /// Opens a window of the logical size w x h with SDL's OpenGL renderer (software if
    /// OpenGL is unavailable). `hidden` keeps it off screen (headless runs, tests).
    static std::unique_ptr<SdlWindow> open(const std::string& title, int w, int h, bool hidden,
                                           std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] SDL_Window* window() const { return win_; }
    [[nodiscard]] SDL_Renderer* renderer() const { return ren_; }
    /// Whether the renderer is SDL's OpenGL one (the custom blends need it).
    [[nodiscard]] bool accelerated() const { return gl_; }
    [[nodiscard]] std::string renderer_name() const;
    /// The canvas whose application surface follows the game size.
    void attach_canvas(SdlCanvas* c) { canvas_ = c; }
    /// Window coordinates to logical screen coordinates (the picture is letterboxed).
    void window_to_logical(double wx, double wy, double& lx, double& ly) const;

    [[nodiscard]] int display_width() const;
    [[nodiscard]] int display_height() const;
    void override_display_size(int w, int h) {
        override_w_ = w;
        override_h_ = h;
    }
    void set_game_size(int w, int h);
    [[nodiscard]] int window_width() const;
    [[nodiscard]] int window_height() const;
    void set_fullscreen(bool on);
    [[nodiscard]] bool fullscreen() const;
    /// Centres the window on its display (nothing in full screen).
    void center_window();
    void set_cursor(Cursor c);
    [[nodiscard]] Cursor cursor() const { return cursor_; }
    [[nodiscard]] int game_width() const { return game_w_; }
    [[nodiscard]] int game_height() const { return game_h_; }

  private:
    SdlWindow() = default;
    SDL_Window* win_ = nullptr;
    SDL_Renderer* ren_ = nullptr;
    SdlCanvas* canvas_ = nullptr;
    bool gl_ = false;
    int override_w_ = 0, override_h_ = 0;
    int game_w_ = 1072, game_h_ = 603;
    Cursor cursor_ = Cursor::Arrow;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* cross_ = nullptr;
};

} // namespace tbsdl
