#pragma once
// The draw interface every draw step uses. Game code calls the helpers of `Canvas`, which keep
// the drawing state (colour, opacity, font, alignment, blend) and turn each call into one
// `DrawCmd` for `execute`. Backends: NullCanvas (logic tests), RecordingCanvas (tests that ask
// what was drawn) and the SDL renderer in platform/sdl.
//
// Sections: commands · resources · Canvas (state, helpers, virtual backend calls) · Null ·
// Recording
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/draw/color.hpp"
#include "engine/draw/sprites.hpp"

namespace tb {

using SurfaceId = int;
constexpr SurfaceId no_surface = -1;

enum class BlendMode { Normal, Add, Subtract, Invert };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// Something that can be drawn: a sprite frame or a surface.
struct ImageRef {
    enum class Kind { Sprite, Surface } kind = Kind::Sprite;
    int id = -1;
    int subimg = 0;
};

/// A picture in main memory, RGBA8 in rows from the top, for PNG files and pixel work.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

// ---- commands -------------------------------------------------------------------------------
namespace cmd {
/// Filled or outlined rectangle covering [x1, x2) x [y1, y2) (end-exclusive) with a vertical
/// gradient from `top` to `bottom` (equal for a flat fill).
struct Rect {
    double x1, y1, x2, y2;
    Color top, bottom;
    double alpha;
    bool outline;
};
/// Rounded rectangle, `center` colour in the middle blending to `edge` at the rim.
struct RoundRect {
    double x1, y1, x2, y2, rx, ry;
    Color center, edge;
    double alpha;
    bool outline;
};
struct Circle {
    double x, y, r;
    Color center, edge;
    double alpha;
    bool outline;
};
struct Ellipse {
    double x1, y1, x2, y2;
    Color color;
    double alpha;
    bool outline;
};
struct Line {
    double x1, y1, x2, y2, width;
    Color c1, c2;
    double alpha;
};
struct Triangle {
    double x1, y1, x2, y2, x3, y3;
    Color color;
    double alpha;
    bool outline;
};
/// A sprite or surface. With a part rectangle (pw > 0) only that region of the frame is drawn,
/// its top-left at (x, y); otherwise the frame's origin goes to (x, y). Scales may be negative
/// (mirror); the angle turns around the origin, counterclockwise.
struct Image {
    ImageRef image;
    double x, y, xscale, yscale, angle;
    Color color;
    double alpha;
    double px = 0, py = 0, pw = 0, ph = 0;
};
/// A frame stretched to exactly w x h with its top-left at (x, y).
struct ImageStretched {
    ImageRef image;
    double x, y, w, h;
    Color color;
    double alpha;
};
/// A sprite tiled over the whole target, offset by (x, y).
struct Tiled {
    ImageRef image;
    double x, y;
    Color color;
    double alpha;
};
/// Text with '#' as the line break. `sep` < 0 means the font's own line height; `width` > 0
/// wraps at that many pixels.
struct Text {
    std::string text;
    FontId font;
    double x, y, xscale, yscale, angle;
    Color color;
    double alpha;
    HAlign halign;
    VAlign valign;
    double sep, width;
};
struct Clear {
    Color color;
    double alpha;
};
struct SetBlend {
    BlendMode mode;
};
struct SetTarget {
    SurfaceId surface;
}; // no_surface: back to the screen
} // namespace cmd

using DrawCmd = std::variant<cmd::Rect, cmd::RoundRect, cmd::Circle, cmd::Ellipse, cmd::Line,
                             cmd::Triangle, cmd::Image, cmd::ImageStretched, cmd::Tiled, cmd::Text,
                             cmd::Clear, cmd::SetBlend, cmd::SetTarget>;

/// The room's camera: the region (x, y, w, h) of the room shown in the port.
struct ViewTransform {
    double x = 0, y = 0, w = 0, h = 0;
    int port_x = 0, port_y = 0, port_w = 0, port_h = 0;
};

// ---- the canvas -----------------------------------------------------------------------------
class Canvas {
  public:
    explicit Canvas(SpriteTable& sprites, const FontTable& fonts)
        : sprites_(&sprites), fonts_(&fonts) {}
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Drawing state.
    void draw_set_color(Color c) { color_ = c; }
    void draw_set_alpha(double a) { alpha_ = a; }
    void draw_set_font(FontId f) { font_ = f; }
    void draw_set_halign(HAlign h) { halign_ = h; }
    void draw_set_valign(VAlign v) { valign_ = v; }
    void gpu_set_blendmode(BlendMode m);
    [[nodiscard]] Color draw_get_color() const { return color_; }
    [[nodiscard]] double draw_get_alpha() const { return alpha_; }
    [[nodiscard]] FontId draw_get_font() const { return font_; }
    [[nodiscard]] HAlign draw_get_halign() const { return halign_; }
    [[nodiscard]] VAlign draw_get_valign() const { return valign_; }
    [[nodiscard]] BlendMode blend_mode() const { return blend_; }
    /// Back to white, opaque, left/top, normal blend (the state at the start of every draw).
    void reset_state();

    // Shapes, in the current colour and opacity.
    void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
    void draw_rectangle_color(double x1, double y1, double x2, double y2, Color top, Color bottom,
                              bool outline);
    void draw_roundrect(double x1, double y1, double x2, double y2, bool outline);
    void draw_roundrect_ext(double x1, double y1, double x2, double y2, double rx, double ry,
                            bool outline);
    void draw_roundrect_color_ext(double x1, double y1, double x2, double y2, double rx, double ry,
                                  Color center, Color edge, bool outline);
    void draw_circle(double x, double y, double r, bool outline);
    void draw_circle_color(double x, double y, double r, Color center, Color edge, bool outline);
    void draw_ellipse(double x1, double y1, double x2, double y2, bool outline);
    void draw_line(double x1, double y1, double x2, double y2) {
        draw_line_width(x1, y1, x2, y2, 1);
    }
    void draw_line_width(double x1, double y1, double x2, double y2, double w);
    void draw_line_width_color(double x1, double y1, double x2, double y2, double w, Color c1,
                               Color c2);
    void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3,
                       bool outline);
    void draw_clear(Color c) { draw_clear_alpha(c, 1.0); }
    void draw_clear_alpha(Color c, double alpha);

    // Pictures.
    void draw_sprite(SpriteId s, int sub, double x, double y);
    void draw_sprite_ext(SpriteId s, int sub, double x, double y, double xs, double ys,
                         double angle, Color c, double alpha);
    void draw_sprite_part(SpriteId s, int sub, double left, double top, double w, double h,
                          double x, double y);
    void draw_sprite_part_ext(SpriteId s, int sub, double left, double top, double w, double h,
                              double x, double y, double xs, double ys, Color c, double alpha);
    void draw_sprite_stretched(SpriteId s, int sub, double x, double y, double w, double h);
    void draw_sprite_stretched_ext(SpriteId s, int sub, double x, double y, double w, double h,
                                   Color c, double alpha);
    void draw_sprite_tiled(SpriteId s, int sub, double x, double y);
    void draw_surface(SurfaceId s, double x, double y);
    void draw_surface_ext(SurfaceId s, double x, double y, double xs, double ys, double angle,
                          Color c, double alpha);
    void draw_surface_part(SurfaceId s, double left, double top, double w, double h, double x,
                           double y);
    void draw_surface_stretched(SurfaceId s, double x, double y, double w, double h);
    void draw_image(const cmd::Image& c) { execute(DrawCmd{c}); }

    // Text ('#' breaks lines).
    void draw_text(double x, double y, std::string_view text);
    void draw_text_ext(double x, double y, std::string_view text, double sep, double width);
    void draw_text_transformed(double x, double y, std::string_view text, double xs, double ys,
                               double angle);
    void draw_text_color(double x, double y, std::string_view text, Color c, double alpha);
    void draw_text_ext_transformed(double x, double y, std::string_view text, double sep,
                                   double width, double xs, double ys, double angle);
    void draw_text_transformed_color(double x, double y, std::string_view text, double xs,
                                     double ys, double angle, Color c, double alpha);
    /// Size of a text in the current font, '#' breaking lines.
    [[nodiscard]] double string_width(std::string_view text) const {
        return measure(font_, text).first;
    }
    [[nodiscard]] double string_height(std::string_view text) const {
        return measure(font_, text).second;
    }

    // Surfaces (render targets). The backend may lose a surface (a lost GPU context); owners
    // test surface_exists each frame and rebuild.
    void surface_set_target(SurfaceId s);
    void surface_reset_target();
    [[nodiscard]] SurfaceId current_target() const {
        return targets_.empty() ? no_surface : targets_.back();
    }

    // Sprite table lookups.
    [[nodiscard]] const SpriteTable& sprites() const { return *sprites_; }
    [[nodiscard]] SpriteTable& sprites() { return *sprites_; }
    [[nodiscard]] const FontTable& fonts() const { return *fonts_; }
    [[nodiscard]] int sprite_get_width(SpriteId s) const;
    [[nodiscard]] int sprite_get_height(SpriteId s) const;
    [[nodiscard]] int sprite_get_xoffset(SpriteId s) const;
    [[nodiscard]] int sprite_get_yoffset(SpriteId s) const;
    [[nodiscard]] int sprite_get_number(SpriteId s) const;

    // ---- backend ----
    virtual void execute(const DrawCmd& c) = 0;
    /// Width and height of a text in a font.
    [[nodiscard]] virtual std::pair<double, double> measure(FontId f, std::string_view text) const;
    virtual SurfaceId surface_create(int w, int h) = 0;
    virtual void surface_free(SurfaceId s) = 0;
    [[nodiscard]] virtual bool surface_exists(SurfaceId s) const = 0;
    [[nodiscard]] virtual int surface_get_width(SurfaceId s) const = 0;
    [[nodiscard]] virtual int surface_get_height(SurfaceId s) const = 0;
    /// Colour of one pixel of the current target (the screen: the frame drawn so far).
    [[nodiscard]] virtual Color draw_getpixel(int x, int y) const = 0;
    [[nodiscard]] virtual double draw_getpixel_alpha(int x, int y) const {
        (void)x;
        (void)y;
        return 1.0;
    }
    /// A new sprite from a region of the screen as drawn so far (the screen snapshot).
    virtual SpriteId sprite_create_from_screen(int x, int y, int w, int h, int xorig,
                                               int yorig) = 0;
    /// A new sprite from a region of a surface.
    virtual SpriteId sprite_create_from_surface(SurfaceId s, int x, int y, int w, int h, int xorig,
                                                int yorig) = 0;
    /// A new sprite from a picture in memory (a PNG read from disk or fetched by URL).
    virtual SpriteId sprite_create_from_image(const Image& img, int xorig, int yorig) = 0;
    virtual void sprite_delete(SpriteId s) = 0;
    /// How a run-time sprite is scaled: smooth (linear filtering, the default) or crisp
    /// (nearest pixel, as a pixel editor shows a zoomed picture). Manifest sprites stay smooth.
    virtual void sprite_set_smooth(SpriteId s, bool smooth) {
        (void)s;
        (void)smooth;
    }
    [[nodiscard]] virtual bool sprite_smooth(SpriteId s) const {
        (void)s;
        return true;
    }
    /// The pixels of a surface or a run-time sprite, for saving or pixel work.
    [[nodiscard]] virtual Image image_from_surface(SurfaceId s) const = 0;
    [[nodiscard]] virtual Image image_from_sprite(SpriteId s, int sub) const = 0;
    /// Replaces a surface's pixels (its size stays; the picture is clipped or padded).
    virtual void surface_from_image(SurfaceId s, const Image& img) = 0;
    /// The view the next draw steps use (room to screen).
    virtual void set_view(const ViewTransform& v) { view_ = v; }
    [[nodiscard]] const ViewTransform& view() const { return view_; }
    /// Logical size of the screen target.
    [[nodiscard]] virtual int screen_width() const { return screen_w_; }
    [[nodiscard]] virtual int screen_height() const { return screen_h_; }
    virtual void set_screen_size(int w, int h) {
        screen_w_ = w;
        screen_h_ = h;
    }
    /// Called by the frame loop around the draw phase.
    virtual void begin_frame() {
        reset_state();
        targets_.clear();
    }
    virtual void end_frame() {}

  protected:
    void push_image(ImageRef ref, double x, double y, double xs, double ys, double angle, Color c,
                    double a);
    void push_text(double x, double y, std::string_view text, double sep, double width, double xs,
                   double ys, double angle, Color c, double a);

    SpriteTable* sprites_;
    const FontTable* fonts_;
    Color color_ = c_white;
    double alpha_ = 1.0;
    FontId font_ = no_font;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    BlendMode blend_ = BlendMode::Normal;
    std::vector<SurfaceId> targets_;
    ViewTransform view_;
    int screen_w_ = 1072, screen_h_ = 603;
};

/// Draws nothing; surfaces and run-time sprites are tracked by size so logic runs the same.
/// Text is measured with a fixed metric (0.55 x size per letter, 1.25 x size per line).
class NullCanvas : public Canvas {
  public:
    using Canvas::Canvas;
    void execute(const DrawCmd& c) override;
    SurfaceId surface_create(int w, int h) override;
    void surface_free(SurfaceId s) override;
    [[nodiscard]] bool surface_exists(SurfaceId s) const override;
    [[nodiscard]] int surface_get_width(SurfaceId s) const override;
    [[nodiscard]] int surface_get_height(SurfaceId s) const override;
    [[nodiscard]] Color draw_getpixel(int, int) const override { return c_black; }
    SpriteId sprite_create_from_screen(int x, int y, int w, int h, int xo, int yo) override;
    SpriteId sprite_create_from_surface(SurfaceId, int x, int y, int w, int h, int xo,
                                        int yo) override;
    SpriteId sprite_create_from_image(const Image& img, int xo, int yo) override;
    void sprite_delete(SpriteId s) override;
    void sprite_set_smooth(SpriteId s, bool smooth) override;
    [[nodiscard]] bool sprite_smooth(SpriteId s) const override;
    [[nodiscard]] Image image_from_surface(SurfaceId s) const override;
    [[nodiscard]] Image image_from_sprite(SpriteId s, int sub) const override;
    void surface_from_image(SurfaceId, const Image&) override {}
    /// Marks a surface lost, as a GPU context loss would (tests of the rebuild paths).
    void lose_surface(SurfaceId s);
    [[nodiscard]] std::size_t live_surfaces() const;
    [[nodiscard]] std::size_t live_runtime_sprites() const { return runtime_sprites_.size(); }

  protected:
    struct Surf {
        int w = 0, h = 0;
        bool live = false;
    };
    std::vector<Surf> surfaces_;
    std::vector<SpriteId> runtime_sprites_;
    std::vector<SpriteId> crisp_sprites_; // run-time sprites scaled by the nearest pixel
};

/// Records every command for tests to inspect; otherwise behaves as the null canvas.
class RecordingCanvas : public NullCanvas {
  public:
    using NullCanvas::NullCanvas;
    void execute(const DrawCmd& c) override { commands.push_back(c); }
    void clear() { commands.clear(); }
    template <class T> [[nodiscard]] std::vector<T> all() const {
        std::vector<T> out;
        for (const auto& c : commands)
            if (const T* p = std::get_if<T>(&c)) out.push_back(*p);
        return out;
    }
    /// Texts drawn, in order.
    [[nodiscard]] std::vector<std::string> texts() const;

    std::vector<DrawCmd> commands;
};

} // namespace tb
