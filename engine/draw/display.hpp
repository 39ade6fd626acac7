#pragma once
// Window and display control for game code: the display's size, the window and application
// surface sizes, full screen and the system pointer. The SDL backend drives a real window; the
// null display only records what was asked, so logic tests can check it and set the display size.
namespace tb {

enum class Cursor { Arrow, Crosshair, None };

class Display {
public:
    virtual ~Display() = default;
    /// Size of the whole display (monitor or phone screen) in pixels.
    [[nodiscard]] virtual int display_width() const = 0;
    [[nodiscard]] virtual int display_height() const = 0;
    /// Replaces the display size read from the system (tests, layout checks).
    virtual void override_display_size(int w, int h) = 0;
    /// Sizes the view, the window and the application surface to the logical game size at once.
    virtual void set_game_size(int w, int h) = 0;
    [[nodiscard]] virtual int window_width() const = 0;
    [[nodiscard]] virtual int window_height() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    [[nodiscard]] virtual bool fullscreen() const = 0;
    /// The system pointer's shape; ignored where the driver has no pointer.
    virtual void set_cursor(Cursor c) = 0;
    [[nodiscard]] virtual Cursor cursor() const = 0;
};

/// Keeps what it is told; the display defaults to 1920 x 1080.
class NullDisplay : public Display {
public:
    [[nodiscard]] int display_width() const override { return disp_w_; }
    [[nodiscard]] int display_height() const override { return disp_h_; }
    void override_display_size(int w, int h) override { disp_w_ = w; disp_h_ = h; }
    void set_game_size(int w, int h) override { win_w_ = w; win_h_ = h; }
    [[nodiscard]] int window_width() const override { return win_w_; }
    [[nodiscard]] int window_height() const override { return win_h_; }
    void set_fullscreen(bool on) override { full_ = on; }
    [[nodiscard]] bool fullscreen() const override { return full_; }
    void set_cursor(Cursor c) override { cursor_ = c; }
    [[nodiscard]] Cursor cursor() const override { return cursor_; }

private:
    int disp_w_ = 1920, disp_h_ = 1080;
    int win_w_ = 1072, win_h_ = 603;
    bool full_ = false;
    Cursor cursor_ = Cursor::Arrow;
};

} // namespace tb
