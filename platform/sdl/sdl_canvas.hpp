#pragma once
// The SDL renderer behind tb::Canvas. Every frame is drawn into the application surface (a
// render target the size of the logical screen) and then presented scaled into the window, so a
// screen snapshot or a pixel readback during the draw sees the frame drawn so far.
//
// Sections: set-up and assets · frame and present · backend calls · private drawing helpers
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw/canvas.hpp"

namespace tbsdl {

class SdlCanvas : public tb::Canvas {
  public:
    /// Draws with `renderer` (not owned); the logical screen is w x h.
    SdlCanvas(SDL_Renderer* renderer, tb::SpriteTable& sprites, const tb::FontTable& fonts, int w,
              int h);
    ~SdlCanvas() override;

    // ---- set-up and assets ----
    /// Gives every sprite of the table that has no picture yet its frames from `dir`/NAME.svg
    /// (one frame) or NAME_0.svg, NAME_1.svg..., rasterised at the manifest's size the first
    /// time each frame is drawn or read. A missing file stops the load with a message naming
    /// it; a file that is not SVG, or does not rasterise, is reported by name (SDL's log) when
    /// first used and draws nothing.
    [[nodiscard]] std::optional<std::string> load_sprite_pictures(const std::filesystem::path& dir);
    /// Finds every font file of the table; bare file names are looked up in `font_dir`, then in
    /// the system font folders. A missing file stops the load with a message naming it. Each
    /// font is opened the first time a text in it is measured or drawn; one that does not open
    /// is reported by name (SDL's log) then, and its texts draw nothing.
    [[nodiscard]] std::optional<std::string> load_fonts(const std::filesystem::path& font_dir);
    /// Gives a sprite its frame pictures (takes ownership of the textures).
    void set_sprite_frames(tb::SpriteId s, std::vector<SDL_Texture*> frames);
    [[nodiscard]] SDL_Renderer* renderer() const { return r_; }

    // ---- frame and present ----
    void begin_frame() override;
    void end_frame() override;
    /// Copies the application surface into the window, letterboxed, and shows it.
    void present();
    /// Sends SDL's queued commands and waits until OpenGL has carried them out. Runs without a
    /// display call it after each present: otherwise frames queue up inside a software OpenGL
    /// whose threads fall behind (a busy machine), each holding its scene's memory.
    void finish();
    /// The application surface's pixels (the frame as drawn so far).
    [[nodiscard]] tb::Image screen_image() const;
    /// Window events that concern the renderer: a reset of render targets or of the device
    /// loses every surface (their owners rebuild them) and the application surface is remade.
    void handle_event(const SDL_Event& e);
    void lose_all_surfaces();
    void set_screen_size(int w, int h) override;
    /// Texts rendered and kept in the cache (for tests of the cache).
    [[nodiscard]] std::size_t text_cache_size() const { return text_cache_.size(); }
    [[nodiscard]] int text_renders() const { return text_renders_; }

    // ---- backend calls ----
    void execute(const tb::DrawCmd& c) override;
    [[nodiscard]] std::pair<double, double> measure(tb::FontId f,
                                                    std::string_view text) const override;
    tb::SurfaceId surface_create(int w, int h) override;
    void surface_free(tb::SurfaceId s) override;
    [[nodiscard]] bool surface_exists(tb::SurfaceId s) const override;
    [[nodiscard]] int surface_get_width(tb::SurfaceId s) const override;
    [[nodiscard]] int surface_get_height(tb::SurfaceId s) const override;
    [[nodiscard]] tb::Color draw_getpixel(int x, int y) const override;
    [[nodiscard]] double draw_getpixel_alpha(int x, int y) const override;
    tb::SpriteId sprite_create_from_screen(int x, int y, int w, int h, int xorig,
                                           int yorig) override;
    tb::SpriteId sprite_create_from_surface(tb::SurfaceId s, int x, int y, int w, int h, int xorig,
                                            int yorig) override;
    tb::SpriteId sprite_create_from_image(const tb::Image& img, int xorig, int yorig) override;
    void sprite_delete(tb::SpriteId s) override;
    void sprite_set_smooth(tb::SpriteId s, bool smooth) override;
    [[nodiscard]] bool sprite_smooth(tb::SpriteId s) const override;
    [[nodiscard]] tb::Image image_from_surface(tb::SurfaceId s) const override;
    [[nodiscard]] tb::Image image_from_sprite(tb::SpriteId s, int sub) const override;
    void surface_from_image(tb::SurfaceId s, const tb::Image& img) override;
    void set_view(const tb::ViewTransform& v) override;

  private:
    struct Surface {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    struct TextLine {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    struct TextEntry {
        std::vector<TextLine> lines;
        int line_h = 0;
        std::uint64_t used = 0;
    };

    void make_app_surface();
    void bind_target(SDL_Texture* t);
    [[nodiscard]] SDL_Texture* target_texture() const;
    void apply_blend_draw();
    void apply_blend(SDL_Texture* t);
    [[nodiscard]] SDL_FPoint to_target(double x, double y) const;
    [[nodiscard]] double scale_x() const;
    [[nodiscard]] double scale_y() const;
    SDL_Texture* texture_from_image(const tb::Image& img) const;
    /// Rasterises a manifest sprite's frame on its first use.
    SDL_Texture* rasterise(tb::SpriteId s, int sub) const;
    [[nodiscard]] tb::Image read_pixels(SDL_Texture* target, int x, int y, int w, int h) const;
    [[nodiscard]] SDL_Texture* image_texture(const tb::ImageRef& ref, int& w, int& h, int& xo,
                                             int& yo) const;
    void geometry(SDL_Texture* tex);
    void vertex(double x, double y, tb::Color c, double a, float u = 0, float v = 0);
    void quad(double x1, double y1, double x2, double y2, tb::Color top, tb::Color bottom,
              double a);
    void band(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner,
              tb::Color c, double a);
    void fan(double cx, double cy, const std::vector<SDL_FPoint>& rim, tb::Color center,
             tb::Color edge, double a);
    void line(double x1, double y1, double x2, double y2, double w, tb::Color c1, tb::Color c2,
              double a);

    void do_rect(const tb::cmd::Rect& c);
    void do_roundrect(const tb::cmd::RoundRect& c);
    void do_circle(const tb::cmd::Circle& c);
    void do_ellipse(const tb::cmd::Ellipse& c);
    void do_triangle(const tb::cmd::Triangle& c);
    void do_image(const tb::cmd::Image& c);
    void do_stretched(const tb::cmd::ImageStretched& c);
    void do_tiled(const tb::cmd::Tiled& c);
    void do_text(const tb::cmd::Text& c);
    void do_target(tb::SurfaceId s);
    TextEntry* text_entry(tb::FontId f, const std::string& text, double width);
    [[nodiscard]] std::vector<std::string> layout_lines(tb::FontId f, std::string_view text,
                                                        double width) const;
    /// The font of a font id, opened on first use; null when it is unknown or does not open.
    [[nodiscard]] TTF_Font* open_font(tb::FontId f) const;
    /// DejaVu Sans at the size and style of font `f`, for the letters `f` lacks; null when it
    /// cannot be opened (opened once per size and style).
    [[nodiscard]] TTF_Font* fallback_font(tb::FontId f) const;
    /// One line of text in font `f`, letters the font lacks taken from the fallback font.
    [[nodiscard]] int line_width(tb::FontId f, const std::string& line) const;
    [[nodiscard]] SDL_Surface* render_line(tb::FontId f, const std::string& line) const;
    /// Splits a line into runs of one font each: the font's own, or the fallback's where the
    /// font lacks a letter that the fallback has. A single run when nothing is missing.
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    [[nodiscard]] std::vector<Run> runs_of(tb::FontId f, const std::string& line) const;

    SDL_Renderer* r_;
    SDL_Texture* app_ = nullptr;
    SDL_Texture* bound_ = nullptr;
    tb::SurfaceId target_surface_ = tb::no_surface;
    tb::BlendMode blend_now_ = tb::BlendMode::Normal;
    SDL_BlendMode subtract_mode_, invert_mode_;
    std::vector<Surface> surfaces_;
    // By sprite id; a manifest frame not drawn yet has no texture and its SVG file waiting.
    mutable std::vector<std::vector<SDL_Texture*>> frames_;
    mutable std::vector<std::vector<std::string>> svg_files_;
    std::vector<tb::SpriteId> runtime_sprites_;
    // By font id; a font not used yet is not open and has its file waiting.
    mutable std::vector<TTF_Font*> fonts_open_;
    mutable std::vector<std::string> font_files_;
    std::filesystem::path fallback_file_; // DejaVu Sans, for letters a font lacks
    mutable std::map<std::pair<int, int>, TTF_Font*> fallbacks_; // by size and style
    std::unordered_map<std::string, TextEntry> text_cache_;
    std::string key_; // scratch for text_cache_ look-ups
    std::uint64_t frame_no_ = 0;
    int text_renders_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
};

} // namespace tbsdl
