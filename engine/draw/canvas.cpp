/*
 * Turns drawing calls into `DrawCmd` values and passes them to the backend's `execute`. Each
 * shape, picture or text command carries its own colour and opacity, copied from the canvas state
 * or the arguments, so later state changes don't affect it. Blend mode and render target are not
 * part of those commands; they are sent as commands of their own, so their order among the draws
 * matters. NullCanvas takes the same calls without pixels, keeping only surface sizes and sprite
 * records, and RecordingCanvas adds a list of the commands.
 */
#include "engine/draw/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace tb {

void Canvas::gpu_set_blendmode(BlendMode m) {
    blend_ = m;
    execute(DrawCmd{cmd::SetBlend{m}});
}

// Changes fields only and sends no command. The font keeps its last setting.
void Canvas::reset_state() {
    color_ = c_white;
    alpha_ = 1.0;
    halign_ = HAlign::Left;
    valign_ = VAlign::Top;
    blend_ = BlendMode::Normal;
}

// A flat fill passes the current colour as both ends of the gradient.
void Canvas::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    execute(DrawCmd{cmd::Rect{x1, y1, x2, y2, color_, color_, alpha_, outline}});
}
void Canvas::draw_rectangle_color(double x1, double y1, double x2, double y2, Color top,
                                  Color bottom, bool outline) {
    execute(DrawCmd{cmd::Rect{x1, y1, x2, y2, top, bottom, alpha_, outline}});
}
void Canvas::draw_roundrect(double x1, double y1, double x2, double y2, bool outline) {
    draw_roundrect_ext(x1, y1, x2, y2, 10, 10, outline);
}
void Canvas::draw_roundrect_ext(double x1, double y1, double x2, double y2, double rx, double ry,
                                bool outline) {
    execute(DrawCmd{cmd::RoundRect{x1, y1, x2, y2, rx, ry, color_, color_, alpha_, outline}});
}
void Canvas::draw_roundrect_color_ext(double x1, double y1, double x2, double y2, double rx,
                                      double ry, Color center, Color edge, bool outline) {
    execute(DrawCmd{cmd::RoundRect{x1, y1, x2, y2, rx, ry, center, edge, alpha_, outline}});
}
void Canvas::draw_circle(double x, double y, double r, bool outline) {
    execute(DrawCmd{cmd::Circle{x, y, r, color_, color_, alpha_, outline}});
}
void Canvas::draw_circle_color(double x, double y, double r, Color center, Color edge,
                               bool outline) {
    execute(DrawCmd{cmd::Circle{x, y, r, center, edge, alpha_, outline}});
}
void Canvas::draw_ellipse(double x1, double y1, double x2, double y2, bool outline) {
    execute(DrawCmd{cmd::Ellipse{x1, y1, x2, y2, color_, alpha_, outline}});
}
void Canvas::draw_line_width(double x1, double y1, double x2, double y2, double w) {
    execute(DrawCmd{cmd::Line{x1, y1, x2, y2, w, color_, color_, alpha_}});
}
void Canvas::draw_line_width_color(double x1, double y1, double x2, double y2, double w, Color c1,
                                   Color c2) {
    execute(DrawCmd{cmd::Line{x1, y1, x2, y2, w, c1, c2, alpha_}});
}
void Canvas::draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3,
                           bool outline) {
    execute(DrawCmd{cmd::Triangle{x1, y1, x2, y2, x3, y3, color_, alpha_, outline}});
}
// The opacity comes from the argument; the current one is not applied.
void Canvas::draw_clear_alpha(Color c, double alpha) {
    execute(DrawCmd{cmd::Clear{c, alpha}});
}

// Leaves the part rectangle at its zero defaults, which selects the whole frame, placed by its
// origin.
void Canvas::push_image(ImageRef ref, double x, double y, double xs, double ys, double angle,
                        Color c, double a) {
    cmd::Image img{ref, x, y, xs, ys, angle, c, a};
    execute(DrawCmd{img});
}

// Tints with white, not the current colour, so `draw_set_color` has no effect on plain sprites;
// the current opacity does apply.
void Canvas::draw_sprite(SpriteId s, int sub, double x, double y) {
    push_image({ImageRef::Kind::Sprite, s, sub}, x, y, 1, 1, 0, c_white, alpha_);
}
// The given opacity replaces the current one; the two are not multiplied.
void Canvas::draw_sprite_ext(SpriteId s, int sub, double x, double y, double xs, double ys,
                             double angle, Color c, double alpha) {
    push_image({ImageRef::Kind::Sprite, s, sub}, x, y, xs, ys, angle, c, alpha);
}
void Canvas::draw_sprite_part(SpriteId s, int sub, double left, double top, double w, double h,
                              double x, double y) {
    draw_sprite_part_ext(s, sub, left, top, w, h, x, y, 1, 1, c_white, alpha_);
}
// The part rectangle counts only when `w` is above 0. The part's top-left corner, not the sprite's
// origin, lands at (x, y), and the angle is fixed at 0.
void Canvas::draw_sprite_part_ext(SpriteId s, int sub, double left, double top, double w, double h,
                                  double x, double y, double xs, double ys, Color c, double alpha) {
    cmd::Image img{{ImageRef::Kind::Sprite, s, sub}, x, y, xs, ys, 0, c, alpha, left, top, w, h};
    execute(DrawCmd{img});
}
void Canvas::draw_sprite_stretched(SpriteId s, int sub, double x, double y, double w, double h) {
    draw_sprite_stretched_ext(s, sub, x, y, w, h, c_white, alpha_);
}
void Canvas::draw_sprite_stretched_ext(SpriteId s, int sub, double x, double y, double w, double h,
                                       Color c, double alpha) {
    execute(DrawCmd{cmd::ImageStretched{{ImageRef::Kind::Sprite, s, sub}, x, y, w, h, c, alpha}});
}
void Canvas::draw_sprite_tiled(SpriteId s, int sub, double x, double y) {
    execute(DrawCmd{cmd::Tiled{{ImageRef::Kind::Sprite, s, sub}, x, y, c_white, alpha_}});
}
void Canvas::draw_surface(SurfaceId s, double x, double y) {
    push_image({ImageRef::Kind::Surface, s, 0}, x, y, 1, 1, 0, c_white, alpha_);
}
void Canvas::draw_surface_ext(SurfaceId s, double x, double y, double xs, double ys, double angle,
                              Color c, double alpha) {
    push_image({ImageRef::Kind::Surface, s, 0}, x, y, xs, ys, angle, c, alpha);
}
void Canvas::draw_surface_part(SurfaceId s, double left, double top, double w, double h, double x,
                               double y) {
    cmd::Image img{
        {ImageRef::Kind::Surface, s, 0}, x, y, 1, 1, 0, c_white, alpha_, left, top, w, h};
    execute(DrawCmd{img});
}
void Canvas::draw_surface_stretched(SurfaceId s, double x, double y, double w, double h) {
    execute(
        DrawCmd{cmd::ImageStretched{{ImageRef::Kind::Surface, s, 0}, x, y, w, h, c_white, alpha_}});
}

// Copies the text into the command, so the caller's view need only last for this call even if the
// command is kept. Font and alignment are taken from the state at this moment.
void Canvas::push_text(double x, double y, std::string_view text, double sep, double width,
                       double xs, double ys, double angle, Color c, double a) {
    execute(DrawCmd{cmd::Text{std::string(text), font_, x, y, xs, ys, angle, c, a, halign_, valign_,
                              sep, width}});
}
// The two -1 values ask for the font's own line height and for no wrapping.
void Canvas::draw_text(double x, double y, std::string_view text) {
    push_text(x, y, text, -1, -1, 1, 1, 0, color_, alpha_);
}
void Canvas::draw_text_ext(double x, double y, std::string_view text, double sep, double width) {
    push_text(x, y, text, sep, width, 1, 1, 0, color_, alpha_);
}
void Canvas::draw_text_transformed(double x, double y, std::string_view text, double xs, double ys,
                                   double angle) {
    push_text(x, y, text, -1, -1, xs, ys, angle, color_, alpha_);
}
void Canvas::draw_text_color(double x, double y, std::string_view text, Color c, double alpha) {
    push_text(x, y, text, -1, -1, 1, 1, 0, c, alpha);
}
void Canvas::draw_text_ext_transformed(double x, double y, std::string_view text, double sep,
                                       double width, double xs, double ys, double angle) {
    push_text(x, y, text, sep, width, xs, ys, angle, color_, alpha_);
}
void Canvas::draw_text_transformed_color(double x, double y, std::string_view text, double xs,
                                         double ys, double angle, Color c, double alpha) {
    push_text(x, y, text, -1, -1, xs, ys, angle, c, alpha);
}

// Estimates the size from letter and line counts, ignoring wrapping and scale. At size 16,
// "ab#cde" has 2 lines and a longest line of 3 letters, giving 26.4 by 40. Empty text still counts
// as one line, 0 by 20. An unknown font is measured at size 16.
std::pair<double, double> Canvas::measure(FontId f, std::string_view text) const {
    const FontInfo* fi = fonts_->get(f);
    const double size = fi ? fi->size : 16.0;
    std::size_t lines = 1, longest = 0, cur = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        // Must be tested before the line break below, or the '#' of an escaped pair would start a
        // new line. A backslash at the very end counts as a plain letter.
        if (ch == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            ++cur; // "\#" is one letter
            ++i;
        } else if (ch == '#' || ch == '\n') {
            ++lines;
            longest = std::max(longest, cur);
            cur = 0;
        } else if ((ch & 0xC0U) != 0x80U)
            ++cur; // count UTF-8 letters, not bytes
    }
    // The last line has no break after it, so its length is compared here.
    longest = std::max(longest, cur);
    return {static_cast<double>(longest) * size * 0.55, static_cast<double>(lines) * size * 1.25};
}

// Targets nest. After setting 3 and then 5, one reset returns to 3 and a second returns to the
// screen.
void Canvas::surface_set_target(SurfaceId s) {
    targets_.push_back(s);
    execute(DrawCmd{cmd::SetTarget{s}});
}
// The pop comes first so that `current_target` gives the target underneath. With nothing on the
// stack the command still goes out, naming the screen.
void Canvas::surface_reset_target() {
    if (!targets_.empty()) targets_.pop_back();
    execute(DrawCmd{cmd::SetTarget{current_target()}});
}

// An id the table doesn't know gives 0, as in the four lookups after this one.
int Canvas::sprite_get_width(SpriteId s) const {
    const auto* i = sprites_->get(s);
    return i ? i->width : 0;
}
int Canvas::sprite_get_height(SpriteId s) const {
    const auto* i = sprites_->get(s);
    return i ? i->height : 0;
}
int Canvas::sprite_get_xoffset(SpriteId s) const {
    const auto* i = sprites_->get(s);
    return i ? i->xorigin : 0;
}
int Canvas::sprite_get_yoffset(SpriteId s) const {
    const auto* i = sprites_->get(s);
    return i ? i->yorigin : 0;
}
int Canvas::sprite_get_number(SpriteId s) const {
    const auto* i = sprites_->get(s);
    return i ? i->frames : 0;
}

// ---- null canvas ----------------------------------------------------------------------------
void NullCanvas::execute(const DrawCmd&) {}

// The id is the index into `surfaces_`. Slots are not reused, so a freed id never comes to mean a
// newer surface. Sizes below 1 are raised to 1.
SurfaceId NullCanvas::surface_create(int w, int h) {
    surfaces_.push_back({std::max(1, w), std::max(1, h), true});
    return static_cast<SurfaceId>(surfaces_.size() - 1);
}
// Only clears the flag; erasing the slot would shift the ids of later surfaces. Unknown or already
// freed ids are ignored.
void NullCanvas::surface_free(SurfaceId s) {
    if (s >= 0 && static_cast<std::size_t>(s) < surfaces_.size()) surfaces_[s].live = false;
}
bool NullCanvas::surface_exists(SurfaceId s) const {
    return s >= 0 && static_cast<std::size_t>(s) < surfaces_.size() && surfaces_[s].live;
}
int NullCanvas::surface_get_width(SurfaceId s) const {
    return surface_exists(s) ? surfaces_[s].w : 0;
}
int NullCanvas::surface_get_height(SurfaceId s) const {
    return surface_exists(s) ? surfaces_[s].h : 0;
}
void NullCanvas::lose_surface(SurfaceId s) {
    surface_free(s);
}
std::size_t NullCanvas::live_surfaces() const {
    return static_cast<std::size_t>(
        std::count_if(surfaces_.begin(), surfaces_.end(), [](const Surf& s) { return s.live; }));
}

namespace {
// Shared by the three sprite creators. The box is relative to the origin: a 32 by 16 sprite with
// origin (16, 8) gets corners (-16, -8) and (16, 8). Listing the id is what lets `sprite_delete`
// remove it later.
SpriteId add_runtime(SpriteTable& t, std::vector<SpriteId>& list, int w, int h, int xo, int yo) {
    SpriteInfo info;
    info.name = "";
    info.width = std::max(0, w);
    info.height = std::max(0, h);
    info.xorigin = xo;
    info.yorigin = yo;
    info.shape = Shape::box(-xo, -yo, w - xo, h - yo);
    const SpriteId id = t.add(std::move(info));
    list.push_back(id);
    return id;
}
} // namespace

// The region's position is ignored because there are no pixels to copy; only its size matters.
SpriteId NullCanvas::sprite_create_from_screen(int, int, int w, int h, int xo, int yo) {
    return add_runtime(*sprites_, runtime_sprites_, w, h, xo, yo);
}
SpriteId NullCanvas::sprite_create_from_surface(SurfaceId, int, int, int w, int h, int xo, int yo) {
    return add_runtime(*sprites_, runtime_sprites_, w, h, xo, yo);
}
SpriteId NullCanvas::sprite_create_from_image(const Image& img, int xo, int yo) {
    return add_runtime(*sprites_, runtime_sprites_, img.width, img.height, xo, yo);
}
// Only ids in the run-time list are removed, so manifest sprites stay in the table and a second
// delete does nothing.
void NullCanvas::sprite_delete(SpriteId s) {
    auto it = std::find(runtime_sprites_.begin(), runtime_sprites_.end(), s);
    if (it == runtime_sprites_.end()) return;
    runtime_sprites_.erase(it);
    sprite_set_smooth(s, true); // a later sprite given the same id starts smooth
    sprites_->remove(s);
}
// Keeps each id in `crisp_sprites_` at most once, and adds only run-time sprites; a request to
// make another sprite crisp is ignored.
void NullCanvas::sprite_set_smooth(SpriteId s, bool smooth) {
    const auto it = std::find(crisp_sprites_.begin(), crisp_sprites_.end(), s);
    if (smooth && it != crisp_sprites_.end())
        crisp_sprites_.erase(it);
    else if (!smooth && it == crisp_sprites_.end() &&
             std::find(runtime_sprites_.begin(), runtime_sprites_.end(), s) !=
                 runtime_sprites_.end())
        crisp_sprites_.push_back(s);
}
// Absence from the list means smooth, so unknown ids report true as well.
bool NullCanvas::sprite_smooth(SpriteId s) const {
    return std::find(crisp_sprites_.begin(), crisp_sprites_.end(), s) == crisp_sprites_.end();
}
// A lost or unknown surface gives an empty image. Otherwise the buffer has the right size, 4 bytes
// per pixel, but is all zero, so a 2 by 3 surface yields 24 zero bytes.
Image NullCanvas::image_from_surface(SurfaceId s) const {
    Image img;
    if (!surface_exists(s)) return img;
    img.width = surfaces_[s].w;
    img.height = surfaces_[s].h;
    img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
    return img;
}
Image NullCanvas::image_from_sprite(SpriteId s, int) const {
    Image img;
    if (const auto* i = sprites_->get(s)) {
        img.width = i->width;
        img.height = i->height;
        img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
    }
    return img;
}

// The vector returned by `all` lives until the loop ends, so `t` stays valid while its text is
// copied out.
std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> out;
    for (const auto& t : all<cmd::Text>())
        out.push_back(t.text);
    return out;
}

} // namespace tb
