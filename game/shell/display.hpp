#pragma once
// The window and the display, as the room set-up and start-up need them. The SDL window lives
// in the platform layer, which plugs its own `Display` into the game; headless runs and tests
// use `HeadlessDisplay`, whose display size a test sets.
namespace game {

/// The system pointer's shapes the game asks for.
enum class PointerShape { Arrow, Crosshair };

class Display {
  public:
    virtual ~Display() = default;
    /// The display's current size in pixels.
    [[nodiscard]] virtual int display_width() const = 0;
    [[nodiscard]] virtual int display_height() const = 0;
    [[nodiscard]] virtual int window_width() const = 0;
    [[nodiscard]] virtual int window_height() const = 0;
    virtual void set_window_size(int w, int h) = 0;
    [[nodiscard]] virtual bool full_screen() const = 0;
    virtual void set_full_screen(bool on) = 0;
    /// Phones only: resets the display with the given anti-aliasing level and vertical sync.
    virtual void reset_display(int antialias, bool vsync) = 0;
    /// The system pointer's shape; ignored where the system has none.
    virtual void set_pointer(PointerShape) {}
    /// Centres the window on the display; nothing where the window fills the display.
    virtual void center_window() {}
};

/// A display that exists only in memory: a 16:9 full-HD screen unless told otherwise.
class HeadlessDisplay : public Display {
  public:
    HeadlessDisplay() = default;
    HeadlessDisplay(int w, int h) : width(w), height(h) {}
    [[nodiscard]] int display_width() const override { return width; }
    [[nodiscard]] int display_height() const override { return height; }
    [[nodiscard]] int window_width() const override { return window_w; }
    [[nodiscard]] int window_height() const override { return window_h; }
    void set_window_size(int w, int h) override {
        window_w = w;
        window_h = h;
    }
    [[nodiscard]] bool full_screen() const override { return full; }
    void set_full_screen(bool on) override { full = on; }
    void set_pointer(PointerShape p) override { pointer = p; }
    void center_window() override { ++centred; }
    void reset_display(int antialias, bool vsync) override {
        ++resets;
        last_antialias = antialias;
        last_vsync = vsync;
    }

    int width = 1920, height = 1080;
    int window_w = 0, window_h = 0;
    bool full = false;
    PointerShape pointer = PointerShape::Arrow;
    int resets = 0, last_antialias = -1;
    int centred = 0; // calls of center_window
    bool last_vsync = true;
};

} // namespace game
