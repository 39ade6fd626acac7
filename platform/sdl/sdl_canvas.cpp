/*
 * Draws the engine's commands with an SDL renderer into a screen-sized app texture, which present
 * scales into the window. execute hands a command to its do_ method, which appends to shared
 * vertex and index buffers; geometry submits and empties them, one texture per batch. Positions
 * pass through to_target, which applies the room's view unless a surface is the target. Target
 * switches go through bind_target, which remembers the bound texture in bound_. Sprite pictures
 * and fonts are located at load time and opened at first use, and rendered text is cached until it
 * goes unused.
 */
#include "platform/sdl/sdl_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <unordered_set>

#include "engine/draw/utf8.hpp"
#include "platform/sdl/sdl_image.hpp"

namespace tbsdl {

using tb::Color;

namespace {
constexpr double pi = std::numbers::pi;

SDL_Color sdl_color(Color c, double a) {
    // Clamped before the cast, which would otherwise wrap around 8 bits. An alpha of 0.5 gives
    // 127.5 and rounds to 128.
    const auto alpha = static_cast<Uint8>(std::lround(std::clamp(a, 0.0, 1.0) * 255.0));
    return SDL_Color{static_cast<Uint8>(tb::color_get_red(c)),
                     static_cast<Uint8>(tb::color_get_green(c)),
                     static_cast<Uint8>(tb::color_get_blue(c)), alpha};
}

Color mix(Color a, Color b, double t) {
    return tb::merge_color(a, b, t);
}

/// Segments for a curve of radius r (in target pixels): smooth without waste.
int segments_for(double r) {
    // Radius 40 gives 30 segments; radius 10 would give 8 and is raised to 12; radius 200 would
    // give 150 and is cut to 96.
    return std::clamp(static_cast<int>(std::ceil(r * 0.75)), 12, 96);
}

std::filesystem::path find_font_file(const std::string& file,
                                     const std::filesystem::path& font_dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(file);
    // An absolute path is taken as it stands or refused; no other folder is searched for it.
    if (p.is_absolute()) return fs::exists(p, ec) ? p : fs::path{};
    if (fs::exists(font_dir / p, ec)) return font_dir / p;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!fs::is_directory(root, ec)) continue;
        // Matches by file name alone at any depth, and the first hit wins. Errors land in ec, so a
        // folder that cannot be read ends the search of this root instead of throwing.
        for (auto it = fs::recursive_directory_iterator(root, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == p.filename()) return it->path();
        }
    }
    return {};
}
} // namespace

// ---- set-up and assets ----------------------------------------------------------------------
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, tb::SpriteTable& sprites, const tb::FontTable& fonts,
                     int w, int h)
    : Canvas(sprites, fonts), r_(renderer) {
    // The alpha-clearing subtract: colour = dst x (1 - src), alpha = dst alpha x (1 - src alpha).
    subtract_mode_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // The inverting blend: src x (1 - dst colour) + dst x (1 - src colour); alpha kept.
    invert_mode_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    // Has to come before make_app_surface, which reads the size back through screen_width and
    // screen_height.
    Canvas::set_screen_size(w, h);
    make_app_surface();
}

SdlCanvas::~SdlCanvas() {
    // The textures belong to the renderer, which this class does not destroy, so the renderer must
    // outlive the canvas. SDL_ttf must also still be running when the fonts are closed.
    for (auto& [k, e] : text_cache_)
        for (auto& l : e.lines)
            if (l.tex) SDL_DestroyTexture(l.tex);
    for (TTF_Font* f : fonts_open_)
        if (f) TTF_CloseFont(f);
    for (auto& [k, f] : fallbacks_)
        if (f) TTF_CloseFont(f);
    for (auto& fr : frames_)
        for (SDL_Texture* t : fr)
            if (t) SDL_DestroyTexture(t);
    for (auto& s : surfaces_)
        if (s.tex) SDL_DestroyTexture(s.tex);
    if (app_) SDL_DestroyTexture(app_);
}

void SdlCanvas::make_app_surface() {
    if (app_) SDL_DestroyTexture(app_);
    app_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, screen_width(),
                             screen_height());
    // The old texture is gone, and a new one could get the same address. Without this reset
    // bind_target might take it for the bound one and skip the switch.
    bound_ = nullptr;
    bind_target(app_);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
}

void SdlCanvas::set_screen_size(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // An unchanged size keeps the current picture, since a remade app texture starts out black.
    if (w == screen_width() && h == screen_height() && app_) return;
    Canvas::set_screen_size(w, h);
    make_app_surface();
}

std::optional<std::string> SdlCanvas::load_sprite_pictures(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    // Start-up only finds each frame's file, in one listing of the folder; the picture is read
    // and rasterised the first time it is drawn or read, so start-up does not grow with the art.
    std::unordered_set<std::string> present;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        present.insert(it->path().filename().string());
    for (std::size_t id = 0; id < sprites().size(); ++id) {
        const tb::SpriteInfo* info = sprites().get(static_cast<tb::SpriteId>(id));
        if (!info || info->name.empty()) continue;
        // A sprite that already has frames is left alone, so calling this again only fills in
        // sprites added since.
        if (id < frames_.size() && !frames_[id].empty()) continue;
        std::vector<std::string> files;
        for (int f = 0; f < info->frames; ++f) {
            std::string name = info->name + "_" + std::to_string(f) + ".svg";
            // A sprite with one frame may leave out the number: name_0.svg is preferred, then
            // name.svg. With several frames the numbers are required.
            if (info->frames == 1 && !present.count(name)) name = info->name + ".svg";
            if (!present.count(name))
                return "sprite " + info->name + ": missing picture " + (dir / name).string();
            files.push_back((dir / name).string());
        }
        // The null entries fix the frame count before any picture is read; image_texture meets a
        // null and calls rasterise. This call also clears the sprite's entry in svg_files_, so the
        // paths must be stored after it, not before.
        set_sprite_frames(static_cast<tb::SpriteId>(id),
                          std::vector<SDL_Texture*>(files.size(), nullptr));
        if (svg_files_.size() <= id) svg_files_.resize(id + 1);
        svg_files_[id] = std::move(files);
    }
    return std::nullopt;
}

SDL_Texture* SdlCanvas::rasterise(tb::SpriteId s, int sub) const {
    const auto id = static_cast<std::size_t>(s);
    if (id >= svg_files_.size() || static_cast<std::size_t>(sub) >= svg_files_[id].size())
        return nullptr;
    std::string& file = svg_files_[id][static_cast<std::size_t>(sub)];
    const tb::SpriteInfo* info = sprites().get(s);
    // An emptied path means this frame was tried before, whether it worked or not.
    if (file.empty() || !info) return nullptr;
    // nanosvg draws nothing for text that is not SVG: such a file is refused by name.
    std::string head(4096, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer leaves zero bytes at the end, so the text is cut to what was
    // read. The opening tag has to appear within these first 4096 bytes.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    std::string err;
    SDL_Texture* t = nullptr;
    if (!in.is_open())
        err = "missing picture " + file;
    else if (head.find("<svg") == std::string::npos)
        err = "broken picture " + file + ": not an SVG file";
    else if (auto img = load_svg(file, info->width, info->height, &err))
        t = texture_from_image(*img);
    // Reported once; the frame then draws nothing.
    if (!t)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sprite %s: %s", info->name.c_str(),
                     err.c_str());
    // Cleared after a failure too. Otherwise a broken picture would be read from disk and reported
    // again each time it is drawn.
    file.clear();
    frames_[id][static_cast<std::size_t>(sub)] = t;
    return t;
}

std::optional<std::string> SdlCanvas::load_fonts(const std::filesystem::path& font_dir) {
    // Start-up only finds each font's file; the font is opened (and parsed) the first time a
    // text in it is measured or drawn, so only the sizes a screen uses are ever opened.
    fonts_open_.resize(fonts().size(), nullptr);
    font_files_.resize(fonts().size());
    // Several fonts share one file at different sizes; each bare name is looked for once.
    std::map<std::string, std::filesystem::path> found;
    // Remembers failed searches as well, as an empty path, so the system font folders are walked
    // at most once for each name in a call.
    const auto find = [&](const std::string& file) {
        auto it = found.find(file);
        if (it == found.end()) it = found.emplace(file, find_font_file(file, font_dir)).first;
        return it->second;
    };
    if (fallback_file_.empty()) fallback_file_ = find("DejaVuSans.ttf");
    for (std::size_t id = 0; id < fonts().size(); ++id) {
        const tb::FontInfo* fi = fonts().get(static_cast<tb::FontId>(id));
        // Fonts already open or already located are kept, so a later call handles only new table
        // entries.
        if (!fi || fonts_open_[id] || !font_files_[id].empty()) continue;
        const auto path = find(fi->file);
        if (path.empty()) return "font " + fi->name + ": missing font file " + fi->file;
        font_files_[id] = path.string();
    }
    return std::nullopt;
}

void SdlCanvas::set_sprite_frames(tb::SpriteId s, std::vector<SDL_Texture*> frames) {
    if (s < 0) return;
    if (frames_.size() <= static_cast<std::size_t>(s))
        frames_.resize(static_cast<std::size_t>(s) + 1);
    // The canvas owns the textures it is given: the previous ones are destroyed here and the new
    // ones by the next call or the destructor. Passing an empty list therefore frees a sprite's
    // pictures.
    for (SDL_Texture* t : frames_[s])
        if (t) SDL_DestroyTexture(t);
    frames_[s] = std::move(frames);
    // Pictures given here are not rasterised later (a run-time sprite may reuse the entry).
    if (static_cast<std::size_t>(s) < svg_files_.size()) svg_files_[s].clear();
}

SDL_Texture* SdlCanvas::texture_from_image(const tb::Image& img) const {
    if (img.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
    if (!t) return nullptr;
    // The last argument is the length of a row in bytes, at 4 bytes per pixel: a picture 10 wide
    // has rows of 40.
    SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// ---- frame and present ----------------------------------------------------------------------
void SdlCanvas::begin_frame() {
    Canvas::begin_frame();
    ++frame_no_;
    // A surface target or blend mode left set at the end of the last frame must not carry over
    // into this one.
    target_surface_ = tb::no_surface;
    blend_now_ = tb::BlendMode::Normal;
    if (!app_) make_app_surface();
    bound_ = nullptr; // bind afresh: a new frame starts a new render pass
    bind_target(app_);
}

void SdlCanvas::end_frame() {
    // Texts not drawn for two seconds leave the cache.
    for (auto it = text_cache_.begin(); it != text_cache_.end();) {
        // text_entry stamps the frame of last use. An entry used in frame 100 is still kept at the
        // end of frame 220 and dropped at the end of frame 221.
        if (frame_no_ - it->second.used > 120) {
            for (auto& l : it->second.lines)
                if (l.tex) SDL_DestroyTexture(l.tex);
            it = text_cache_.erase(it);
        } else {
            ++it;
        }
    }
    target_surface_ = tb::no_surface;
    bind_target(app_);
}

void SdlCanvas::present() {
    // A null target is the window itself. From here until the app texture is bound again, drawing
    // would land in the window.
    bind_target(nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    // The smaller ratio fits the whole screen and leaves black bars on the other axis. A 1072 by
    // 603 screen in a 1920 by 1200 window scales by about 1.79 to 1920 by 1080, with a bar of 60
    // above and below.
    const double s = std::min(static_cast<double>(ow) / screen_width(),
                              static_cast<double>(oh) / screen_height());
    const int dw = static_cast<int>(std::lround(screen_width() * s)),
              dh = static_cast<int>(std::lround(screen_height() * s));
    const SDL_Rect dst{(ow - dw) / 2, (oh - dh) / 2, dw, dh};
    // Copied without blending, because the app texture can hold alpha below 1, for instance after
    // a subtract, and those places would be darkened by the black behind them.
    SDL_SetTextureBlendMode(app_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, app_, nullptr, &dst);
    SDL_RenderPresent(r_);
    // Leaves the app texture as the target, so drawing or reading between two frames does not
    // touch the window.
    bind_target(app_);
}

void SdlCanvas::finish() {
    // Hands SDL's batched commands to the driver. With the OpenGL renderer glFinish then blocks
    // until they have been carried out; with another renderer the flush is all that happens.
    SDL_RenderFlush(r_);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) != 0 || !info.name ||
        std::string_view(info.name) != "opengl")
        return;
    using Fn = void (*)();
    if (auto gl_finish = reinterpret_cast<Fn>(SDL_GL_GetProcAddress("glFinish"))) gl_finish();
}

tb::Image SdlCanvas::screen_image() const {
    return read_pixels(app_, 0, 0, screen_width(), screen_height());
}

void SdlCanvas::handle_event(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        lose_all_surfaces();
        app_ = nullptr; // its contents are gone; a fresh one comes next frame
        make_app_surface();
    }
}

void SdlCanvas::lose_all_surfaces() {
    // The slots stay and only their textures go, so ids given out earlier keep their place and
    // surface_exists answers false for them.
    for (auto& s : surfaces_) {
        if (s.tex) SDL_DestroyTexture(s.tex);
        s.tex = nullptr;
    }
    if (target_surface_ != tb::no_surface) {
        target_surface_ = tb::no_surface;
        bind_target(app_);
    }
}

void SdlCanvas::bind_target(SDL_Texture* t) {
    // Rebinding the same texture is skipped, and the clip rectangle with it. Code that needs the
    // clip worked out again must set bound_ to null first, as set_view and begin_frame do.
    if (t == bound_) return;
    SDL_SetRenderTarget(r_, t);
    bound_ = t;
    if (!t) return;
    const auto& v = view();
    // A view port smaller than the screen clips the room's drawing to it.
    if (t == app_ && v.port_w > 0 && v.port_h > 0 &&
        (v.port_x != 0 || v.port_y != 0 || v.port_w != screen_width() ||
         v.port_h != screen_height())) {
        // Set after the switch, because SDL_SetRenderTarget turns clipping off for a texture
        // target. Surfaces take the other branch and are never clipped to the view port.
        const SDL_Rect clip{v.port_x, v.port_y, v.port_w, v.port_h};
        SDL_RenderSetClipRect(r_, &clip);
    } else {
        SDL_RenderSetClipRect(r_, nullptr);
    }
}

SDL_Texture* SdlCanvas::target_texture() const {
    // A target surface that no longer exists falls back to the app texture.
    if (target_surface_ != tb::no_surface && surface_exists(target_surface_))
        return surfaces_[target_surface_].tex;
    return app_;
}

void SdlCanvas::set_view(const tb::ViewTransform& v) {
    Canvas::set_view(v);
    SDL_Texture* t = bound_;
    // Forces bind_target past its shortcut, so the clip rectangle follows the new view even though
    // the target stays the same.
    bound_ = nullptr;
    bind_target(t ? t : app_);
}

// ---- coordinates and blending ---------------------------------------------------------------
double SdlCanvas::scale_x() const {
    const auto& v = view();
    // Surfaces and a view without a size are drawn one to one, so the result is never 0 and
    // callers may divide by it. A view 536 wide in a port of 1072 gives 2.
    if (target_surface_ != tb::no_surface || v.w <= 0 || v.port_w <= 0) return 1.0;
    return v.port_w / v.w;
}
double SdlCanvas::scale_y() const {
    const auto& v = view();
    if (target_surface_ != tb::no_surface || v.h <= 0 || v.port_h <= 0) return 1.0;
    return v.port_h / v.h;
}

SDL_FPoint SdlCanvas::to_target(double x, double y) const {
    // Surfaces are drawn in their own pixels; the screen goes through the room's view.
    if (target_surface_ != tb::no_surface) return {static_cast<float>(x), static_cast<float>(y)};
    const auto& v = view();
    if (v.w <= 0 || v.h <= 0 || v.port_w <= 0 || v.port_h <= 0)
        return {static_cast<float>(x), static_cast<float>(y)};
    // With a view at x 100, a scale of 2 and the port at 10, room x 150 lands at 10 + 50 * 2 =
    // 110.
    return {static_cast<float>(v.port_x + (x - v.x) * scale_x()),
            static_cast<float>(v.port_y + (y - v.y) * scale_y())};
}

static SDL_BlendMode sdl_mode(tb::BlendMode m, SDL_BlendMode sub, SDL_BlendMode inv) {
    switch (m) {
    case tb::BlendMode::Normal:
        return SDL_BLENDMODE_BLEND;
    case tb::BlendMode::Add:
        return SDL_BLENDMODE_ADD;
    case tb::BlendMode::Subtract:
        return sub;
    case tb::BlendMode::Invert:
        return inv;
    }
    return SDL_BLENDMODE_BLEND;
}

void SdlCanvas::apply_blend_draw() {
    SDL_SetRenderDrawBlendMode(r_, sdl_mode(blend_now_, subtract_mode_, invert_mode_));
}
void SdlCanvas::apply_blend(SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, sdl_mode(blend_now_, subtract_mode_, invert_mode_));
}

// ---- geometry -------------------------------------------------------------------------------
void SdlCanvas::vertex(double x, double y, Color c, double a, float u, float v) {
    // The transform is applied as the vertex is queued, so the view and target in force at that
    // moment count, not those at submission.
    verts_.push_back(SDL_Vertex{to_target(x, y), sdl_color(c, a), SDL_FPoint{u, v}});
}

void SdlCanvas::geometry(SDL_Texture* tex) {
    if (verts_.empty()) return;
    // SDL takes the blend mode of textured geometry from the texture and that of plain geometry
    // from the renderer, so the right one of the two must be set before each submission.
    if (tex)
        apply_blend(tex);
    else
        apply_blend_draw();
    SDL_RenderGeometry(r_, tex, verts_.data(), static_cast<int>(verts_.size()),
                       idx_.empty() ? nullptr : idx_.data(), static_cast<int>(idx_.size()));
    // Emptied together, as the indices are positions in verts_. Leftovers would be drawn again,
    // and with the next command's texture.
    verts_.clear();
    idx_.clear();
}

void SdlCanvas::quad(double x1, double y1, double x2, double y2, Color top, Color bottom,
                     double a) {
    // Indices count from the vertices already queued, so several shapes can share one submission.
    // With 4 vertices waiting, the triangles are 4, 5, 6 and 4, 6, 7.
    const int b = static_cast<int>(verts_.size());
    vertex(x1, y1, top, a);
    vertex(x2, y1, top, a);
    vertex(x2, y2, bottom, a);
    vertex(x1, y2, bottom, a);
    idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void SdlCanvas::fan(double cx, double cy, const std::vector<SDL_FPoint>& rim, Color center,
                    Color edge, double a) {
    const int b = static_cast<int>(verts_.size());
    vertex(cx, cy, center, a);
    for (const auto& p : rim)
        vertex(p.x, p.y, edge, a);
    const int n = static_cast<int>(rim.size());
    // The modulo closes the shape: with 12 rim points the last triangle joins point 12 to point 1
    // around the centre. The rim must be entirely visible from the centre, or triangles would
    // overlap.
    for (int i = 0; i < n; ++i)
        idx_.insert(idx_.end(), {b, b + 1 + i, b + 1 + (i + 1) % n});
}

void SdlCanvas::band(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner,
                     Color c, double a) {
    const int b = static_cast<int>(verts_.size());
    // Both rims must have the same number of points in the same order, since point i of one is
    // joined to point i of the other. The inner points follow the outer ones, at an offset of n.
    const int n = static_cast<int>(outer.size());
    for (const auto& p : outer)
        vertex(p.x, p.y, c, a);
    for (const auto& p : inner)
        vertex(p.x, p.y, c, a);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        idx_.insert(idx_.end(), {b + i, b + j, b + n + j, b + i, b + n + j, b + n + i});
    }
}

void SdlCanvas::line(double x1, double y1, double x2, double y2, double w, Color c1, Color c2,
                     double a) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    // Keeps a line at least one unit wide, even when the width given is zero.
    const double half = std::max(0.5, w / 2);
    double nx = 0, ny = half;
    // The offset is the line's direction turned by 90 degrees and scaled to half the width: from
    // (0, 0) to (10, 0) at width 4 it is (0, 2), giving edges at y 2 and y -2. A line of zero
    // length keeps the default, which avoids a division by zero.
    if (len > 0) {
        nx = -(y2 - y1) / len * half;
        ny = (x2 - x1) / len * half;
    }
    const int b = static_cast<int>(verts_.size());
    vertex(x1 + nx, y1 + ny, c1, a);
    vertex(x2 + nx, y2 + ny, c2, a);
    vertex(x2 - nx, y2 - ny, c2, a);
    vertex(x1 - nx, y1 - ny, c1, a);
    idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// ---- commands -------------------------------------------------------------------------------
void SdlCanvas::execute(const tb::DrawCmd& c) {
    // The branch is chosen at compile time for each command type. A type without a branch here
    // still compiles and is silently ignored, so a new command needs its own line.
    std::visit(
        [this](const auto& cmd) {
            using T = std::decay_t<decltype(cmd)>;
            if constexpr (std::is_same_v<T, tb::cmd::Rect>)
                do_rect(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::RoundRect>)
                do_roundrect(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::Circle>)
                do_circle(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::Ellipse>)
                do_ellipse(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::Line>) {
                line(cmd.x1, cmd.y1, cmd.x2, cmd.y2, cmd.width, cmd.c1, cmd.c2, cmd.alpha);
                geometry(nullptr);
            } else if constexpr (std::is_same_v<T, tb::cmd::Triangle>)
                do_triangle(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::Image>)
                do_image(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::ImageStretched>)
                do_stretched(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::Tiled>)
                do_tiled(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::Text>)
                do_text(cmd);
            else if constexpr (std::is_same_v<T, tb::cmd::Clear>) {
                const SDL_Color k = sdl_color(cmd.color, cmd.alpha);
                SDL_SetRenderDrawColor(r_, k.r, k.g, k.b, k.a);
                // SDL_RenderClear covers the whole target regardless of the clip rectangle, and
                // replaces the alpha along with the colour.
                SDL_RenderClear(r_);
            } else if constexpr (std::is_same_v<T, tb::cmd::SetBlend>)
                blend_now_ = cmd.mode;
            else if constexpr (std::is_same_v<T, tb::cmd::SetTarget>)
                do_target(cmd.surface);
        },
        c);
}

void SdlCanvas::do_rect(const tb::cmd::Rect& c) {
    // The rectangle covers [x1, x2) x [y1, y2): pixel ends are exclusive.
    double x1 = std::min(c.x1, c.x2), x2 = std::max(c.x1, c.x2), y1 = std::min(c.y1, c.y2),
           y2 = std::max(c.y1, c.y2);
    if (!c.outline) {
        quad(x1, y1, x2, y2, c.top, c.bottom, c.alpha);
    } else {
        const double px = 1.0 / scale_x(), py = 1.0 / scale_y(); // one screen pixel
        const double h = y2 - y1;
        // The gradient's colour at height y, so the strips of an outline carry the same shades as
        // the filled rectangle would. A rectangle without height uses the top colour, which avoids
        // a division by zero.
        auto at = [&](double y) { return h > 0 ? mix(c.top, c.bottom, (y - y1) / h) : c.top; };
        quad(x1, y1, x2, y1 + py, c.top, at(y1 + py), c.alpha);
        quad(x1, y2 - py, x2, y2, at(y2 - py), c.bottom, c.alpha);
        // The sides run only between the top and bottom strips. Overlapping corners would be
        // blended twice and show darker or brighter at partial alpha.
        if (h > 2 * py) {
            quad(x1, y1 + py, x1 + px, y2 - py, at(y1 + py), at(y2 - py), c.alpha);
            quad(x2 - px, y1 + py, x2, y2 - py, at(y1 + py), at(y2 - py), c.alpha);
        }
    }
    geometry(nullptr);
}

void SdlCanvas::do_roundrect(const tb::cmd::RoundRect& c) {
    const double x1 = std::min(c.x1, c.x2), x2 = std::max(c.x1, c.x2), y1 = std::min(c.y1, c.y2),
                 y2 = std::max(c.y1, c.y2);
    // The command gives the full width and height of a corner's ellipse, so they are halved, and
    // limited to half the box so that opposite corners cannot cross. An rx of 40 in a box 30 wide
    // is 20 and becomes 15.
    const double rx = std::clamp(c.rx / 2, 0.0, (x2 - x1) / 2),
                 ry = std::clamp(c.ry / 2, 0.0, (y2 - y1) / 2);
    auto outline_of = [&](double inset) {
        std::vector<SDL_FPoint> pts;
        // A corner is a quarter of a full curve, hence the division by 4. Radius 40 at scale 1
        // gives 30 / 4 = 7 segments, which is 8 points per corner.
        const int seg =
            std::max(3, segments_for(std::max(rx, ry) * std::max(scale_x(), scale_y())) / 4);
        const double ax = std::max(0.0, rx - inset), ay = std::max(0.0, ry - inset);
        // Arc centres in the order top right, top left, bottom left, bottom right. This matches
        // the angle ranges below, which start at 0, 90, 180 and 270 degrees, so the rim runs round
        // without crossing itself.
        const double cx[4] = {x2 - rx, x1 + rx, x1 + rx, x2 - rx},
                     cy[4] = {y1 + ry, y1 + ry, y2 - ry, y2 - ry};
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i <= seg; ++i) {
                const double t = (k * 90.0 + 90.0 * i / seg) * pi / 180.0;
                pts.push_back({static_cast<float>(cx[k] + std::cos(t) * ax),
                               static_cast<float>(cy[k] - std::sin(t) * ay)});
            }
        }
        return pts;
    };
    if (!c.outline) {
        fan((x1 + x2) / 2, (y1 + y2) / 2, outline_of(0), c.center, c.edge, c.alpha);
    } else {
        auto outer = outline_of(0);
        auto inner = outline_of(1);
        // Pull the inner rim one pixel in on straight parts too.
        const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        for (auto& p : inner) {
            // With a radius below 1 the inset has almost nothing to shrink: at rx 0 both rims
            // would have the same x. Such points are therefore moved towards the middle directly,
            // on each axis by itself.
            p.x += static_cast<float>(p.x > mx ? -1 : 1) * (rx < 1 ? 1.0F : 0.0F);
            p.y += static_cast<float>(p.y > my ? -1 : 1) * (ry < 1 ? 1.0F : 0.0F);
        }
        band(outer, inner, c.edge, c.alpha);
    }
    geometry(nullptr);
}

void SdlCanvas::do_circle(const tb::cmd::Circle& c) {
    const int seg = segments_for(c.r * std::max(scale_x(), scale_y()));
    // Outlines call this twice with the same segment count, which is what band needs to pair the
    // points. A radius of 10 gives rims at 10.5 and 9.5, a stroke one unit wide centred on the
    // circle.
    auto ring = [&](double r) {
        std::vector<SDL_FPoint> pts(static_cast<std::size_t>(seg));
        for (int i = 0; i < seg; ++i) {
            const double t = 2 * pi * i / seg;
            pts[i] = {static_cast<float>(c.x + std::cos(t) * r),
                      static_cast<float>(c.y - std::sin(t) * r)};
        }
        return pts;
    };
    if (!c.outline)
        fan(c.x, c.y, ring(c.r), c.center, c.edge, c.alpha);
    else
        band(ring(c.r + 0.5), ring(std::max(0.0, c.r - 0.5)), c.edge, c.alpha);
    geometry(nullptr);
}

void SdlCanvas::do_ellipse(const tb::cmd::Ellipse& c) {
    const double cx = (c.x1 + c.x2) / 2, cy = (c.y1 + c.y2) / 2;
    // The absolute value lets the two corners come in either order.
    const double rx = std::fabs(c.x2 - c.x1) / 2, ry = std::fabs(c.y2 - c.y1) / 2;
    const int seg = segments_for(std::max(rx, ry) * std::max(scale_x(), scale_y()));
    auto ring = [&](double inset) {
        std::vector<SDL_FPoint> pts(static_cast<std::size_t>(seg));
        for (int i = 0; i < seg; ++i) {
            const double t = 2 * pi * i / seg;
            // A positive inset widens the ring and a negative one narrows it. The limit at 0 keeps
            // the inner rim of a very thin ellipse from turning inside out.
            pts[i] = {static_cast<float>(cx + std::cos(t) * std::max(0.0, rx + inset)),
                      static_cast<float>(cy - std::sin(t) * std::max(0.0, ry + inset))};
        }
        return pts;
    };
    if (!c.outline)
        fan(cx, cy, ring(0), c.color, c.color, c.alpha);
    else
        band(ring(0.5), ring(-0.5), c.color, c.alpha);
    geometry(nullptr);
}

void SdlCanvas::do_triangle(const tb::cmd::Triangle& c) {
    if (!c.outline) {
        const int b = static_cast<int>(verts_.size());
        vertex(c.x1, c.y1, c.color, c.alpha);
        vertex(c.x2, c.y2, c.color, c.alpha);
        vertex(c.x3, c.y3, c.color, c.alpha);
        idx_.insert(idx_.end(), {b, b + 1, b + 2});
    } else {
        // The three edges are queued first and drawn by the single submission below.
        line(c.x1, c.y1, c.x2, c.y2, 1, c.color, c.color, c.alpha);
        line(c.x2, c.y2, c.x3, c.y3, 1, c.color, c.color, c.alpha);
        line(c.x3, c.y3, c.x1, c.y1, 1, c.color, c.color, c.alpha);
    }
    geometry(nullptr);
}

SDL_Texture* SdlCanvas::image_texture(const tb::ImageRef& ref, int& w, int& h, int& xo,
                                      int& yo) const {
    if (ref.kind == tb::ImageRef::Kind::Surface) {
        // Covers a surface freed or lost since the command was made; a null texture makes the
        // caller draw nothing.
        if (!surface_exists(ref.id)) return nullptr;
        w = surfaces_[ref.id].w;
        h = surfaces_[ref.id].h;
        xo = yo = 0;
        return surfaces_[ref.id].tex;
    }
    const tb::SpriteInfo* info = sprites().get(ref.id);
    if (!info || static_cast<std::size_t>(ref.id) >= frames_.size() || frames_[ref.id].empty())
        return nullptr;
    const auto& fr = frames_[ref.id];
    const int n = static_cast<int>(fr.size());
    // Wraps in both directions, as the remainder of a negative number is negative in C++. With 4
    // frames, 9 becomes 1 and -1 becomes 3.
    const int sub = ((ref.subimg % n) + n) % n;
    // The size comes from the sprite table, not from the texture, so it does not depend on whether
    // the picture has been rasterised yet.
    w = info->width;
    h = info->height;
    xo = info->xorigin;
    yo = info->yorigin;
    // A null frame is a picture not read yet or one that failed; rasterise tells the two apart and
    // returns null at once for the latter.
    return fr[sub] ? fr[sub] : rasterise(ref.id, sub);
}

void SdlCanvas::do_image(const tb::cmd::Image& c) {
    int w = 0, h = 0, xo = 0, yo = 0;
    SDL_Texture* tex = image_texture(c.image, w, h, xo, yo);
    if (!tex || w <= 0 || h <= 0) return;
    // Local corners around the anchor: the part's top-left, or the frame's origin.
    double lx1 = -xo, ly1 = -yo, lx2 = w - xo, ly2 = h - yo;
    double u1 = 0, v1 = 0, u2 = 1, v2 = 1;
    // Only when both sizes are positive is a part drawn, anchored at its own top left. Otherwise
    // the whole frame is drawn around the sprite's origin.
    if (c.pw > 0 && c.ph > 0) {
        const double px = std::clamp(c.px, 0.0, static_cast<double>(w)),
                     py = std::clamp(c.py, 0.0, static_cast<double>(h));
        // The part is cut at the frame's edge. In a frame 32 wide, a part at 24 of width 16
        // shrinks to 8 and its u runs from 0.75 to 1.
        const double pw = std::min(c.pw, w - px), ph = std::min(c.ph, h - py);
        if (pw <= 0 || ph <= 0) return;
        lx1 = 0;
        ly1 = 0;
        lx2 = pw;
        ly2 = ph;
        u1 = px / w;
        v1 = py / h;
        u2 = (px + pw) / w;
        v2 = (py + ph) / h;
    }
    const double rad = c.angle * pi / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    auto corner = [&](double lx, double ly, double u, double v) {
        // Scaling comes before the rotation, so it acts along the picture's own axes. At 90
        // degrees and scale 1 the local point (10, 0) ends up 10 above the anchor.
        const double sx = lx * c.xscale, sy = ly * c.yscale;
        // Counterclockwise on screen with y down.
        vertex(c.x + sx * cs + sy * sn, c.y - sx * sn + sy * cs, c.color, c.alpha,
               static_cast<float>(u), static_cast<float>(v));
    };
    const int b = static_cast<int>(verts_.size());
    corner(lx1, ly1, u1, v1);
    corner(lx2, ly1, u2, v1);
    corner(lx2, ly2, u2, v2);
    corner(lx1, ly2, u1, v2);
    idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    geometry(tex);
}

void SdlCanvas::do_stretched(const tb::cmd::ImageStretched& c) {
    int w = 0, h = 0, xo = 0, yo = 0;
    SDL_Texture* tex = image_texture(c.image, w, h, xo, yo);
    if (!tex) return;
    // The origin is not used here: x and y are the top left of the stretched picture, whatever the
    // sprite's own anchor.
    const int b = static_cast<int>(verts_.size());
    vertex(c.x, c.y, c.color, c.alpha, 0, 0);
    vertex(c.x + c.w, c.y, c.color, c.alpha, 1, 0);
    vertex(c.x + c.w, c.y + c.h, c.color, c.alpha, 1, 1);
    vertex(c.x, c.y + c.h, c.color, c.alpha, 0, 1);
    idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    geometry(tex);
}

void SdlCanvas::do_tiled(const tb::cmd::Tiled& c) {
    int w = 0, h = 0, xo = 0, yo = 0;
    SDL_Texture* tex = image_texture(c.image, w, h, xo, yo);
    if (!tex || w <= 0 || h <= 0) return;
    // The area to cover, in drawing coordinates: the surface, or the room region in view.
    double ax = 0, ay = 0, aw = screen_width(), ah = screen_height();
    if (target_surface_ != tb::no_surface) {
        aw = surface_get_width(target_surface_);
        ah = surface_get_height(target_surface_);
    } else if (view().w > 0 && view().h > 0) {
        ax = view().x;
        ay = view().y;
        aw = view().w;
        ah = view().h;
    }
    // Finds the first tile at or before the area's edge, on the grid that passes through c.x. With
    // a width of 32, an area from 0 and c.x at 40, the remainder is 8 and the start -24. The
    // second fmod is for negative offsets: -10 becomes 22 and starts at -10.
    const double sx = ax + std::fmod(std::fmod(c.x - ax, w) + w, w) - w;
    const double sy = ay + std::fmod(std::fmod(c.y - ay, h) + h, h) - h;
    for (double y = sy; y < ay + ah; y += h) {
        for (double x = sx; x < ax + aw; x += w) {
            // All tiles share one texture, so they are gathered into a single submission after the
            // loops.
            const int b = static_cast<int>(verts_.size());
            vertex(x, y, c.color, c.alpha, 0, 0);
            vertex(x + w, y, c.color, c.alpha, 1, 0);
            vertex(x + w, y + h, c.color, c.alpha, 1, 1);
            vertex(x, y + h, c.color, c.alpha, 0, 1);
            idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
    }
    geometry(tex);
}

void SdlCanvas::do_target(tb::SurfaceId s) {
    if (s != tb::no_surface && !surface_exists(s))
        s = tb::no_surface; // a lost surface: draw on the screen
    // Must be set before the bind, because target_texture reads it. to_target and the scales look
    // at it too, so later vertices use the coordinates of the new target.
    target_surface_ = s;
    bind_target(target_texture());
}

// ---- text -----------------------------------------------------------------------------------
TTF_Font* SdlCanvas::open_font(tb::FontId f) const {
    if (f < 0 || static_cast<std::size_t>(f) >= fonts_open_.size()) return nullptr;
    const auto id = static_cast<std::size_t>(f);
    // No path left means the font was opened or failed before. The slot then holds the answer,
    // which is null after a failure.
    if (fonts_open_[id] || id >= font_files_.size() || font_files_[id].empty())
        return fonts_open_[id];
    const tb::FontInfo* fi = fonts().get(f);
    TTF_Font* font = fi ? TTF_OpenFont(font_files_[id].c_str(), fi->size) : nullptr;
    if (font && fi->bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Reported once; texts in the font then measure by the fixed metric and draw nothing.
    if (!font && fi)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "font %s: broken font file %s: %s",
                     fi->name.c_str(), font_files_[id].c_str(), TTF_GetError());
    // Cleared on failure too, so a broken file is not opened and reported again for each text.
    font_files_[id].clear();
    fonts_open_[id] = font;
    return font;
}

TTF_Font* SdlCanvas::fallback_font(tb::FontId f) const {
    const tb::FontInfo* fi = fonts().get(f);
    TTF_Font* own = open_font(f);
    if (!fi || !own || fallback_file_.empty()) return nullptr;
    // Shared by size and style: two fonts of the same size and style use one open fallback.
    const std::pair<int, int> key{fi->size, TTF_GetFontStyle(own)};
    auto it = fallbacks_.find(key);
    if (it == fallbacks_.end()) {
        TTF_Font* fb = TTF_OpenFont(fallback_file_.string().c_str(), fi->size);
        if (fb) TTF_SetFontStyle(fb, key.second);
        it = fallbacks_.emplace(key, fb).first; // a failure is kept too: tried once
    }
    return it->second;
}

std::vector<SdlCanvas::Run> SdlCanvas::runs_of(tb::FontId f, const std::string& line) const {
    // The font is passed on to SDL_ttf without a test, so it must have opened. measure and
    // text_entry check that before they get here.
    TTF_Font* own = open_font(f);
    std::vector<Run> runs;
    TTF_Font* fb = nullptr;
    bool fb_tried = false;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t start = pos;
        const char32_t cp = tb::utf8_next(line, pos);
        TTF_Font* use = own;
        // ASCII stays in the font itself, without a lookup. The fallback is opened only at the
        // first character the font lacks, and used only if it has that character; if neither has
        // it, the font's own missing-glyph picture is drawn.
        if (cp > 0x7F && !TTF_GlyphIsProvided32(own, static_cast<Uint32>(cp))) {
            if (!fb_tried) {
                fb = fallback_font(f);
                fb_tried = true;
            }
            if (fb && TTF_GlyphIsProvided32(fb, static_cast<Uint32>(cp))) use = fb;
        }
        // A new run starts when the font changes. If only the fallback has the middle one of five
        // characters, the line becomes three runs: two characters, one, two.
        if (runs.empty() || runs.back().font != use) runs.push_back({use, {}});
        runs.back().text.append(line, start, pos - start);
    }
    return runs;
}

int SdlCanvas::line_width(tb::FontId f, const std::string& line) const {
    int total = 0;
    // Adds up the runs just as render_line places them side by side, so the measured and the drawn
    // width follow the same split.
    for (const Run& r : runs_of(f, line)) {
        int w = 0;
        if (!r.text.empty()) TTF_SizeUTF8(r.font, r.text.c_str(), &w, nullptr);
        total += w;
    }
    return total;
}

SDL_Surface* SdlCanvas::render_line(tb::FontId f, const std::string& line) const {
    const SDL_Color white{255, 255, 255, 255};
    const std::vector<Run> runs = runs_of(f, line);
    // Most lines need one font only and are rendered whole, without the joining below.
    if (runs.size() == 1) return TTF_RenderUTF8_Blended(runs[0].font, line.c_str(), white);
    // Runs in two fonts side by side on one baseline.
    std::vector<SDL_Surface*> parts;
    int w = 0, ascent = 0, descent = 0;
    for (const Run& r : runs) {
        SDL_Surface* p = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), white);
        // A failed part is stored as well, because the second loop pairs parts[i] with runs[i].
        parts.push_back(p);
        if (!p) continue;
        w += p->w;
        // The tallest ascent sets the common baseline. Parts 26 and 30 high with ascents of 20 and
        // 24 both reach 6 below it, so the result is 30 high and the first part is placed at y 4.
        ascent = std::max(ascent, TTF_FontAscent(r.font));
        descent = std::max(descent, p->h - TTF_FontAscent(r.font));
    }
    SDL_Surface* out =
        w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888)
              : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SDL_Surface* p = parts[i];
        if (!p) continue;
        if (out) {
            SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE); // copy the coverage as it is
            SDL_Rect dst{x, ascent - TTF_FontAscent(runs[i].font), p->w, p->h};
            SDL_BlitSurface(p, nullptr, out, &dst);
        }
        x += p->w;
        SDL_FreeSurface(p);
    }
    return out;
}

std::vector<std::string> SdlCanvas::layout_lines(tb::FontId f, std::string_view text,
                                                 double width) const {
    std::vector<std::string> out;
    for (std::string& line : tb::text_lines(text)) {
        // Without a positive width only the text's own line breaks count.
        if (width <= 0) {
            out.push_back(std::move(line));
            continue;
        }
        // Greedy word wrap at `width` pixels.
        std::string cur;
        std::size_t pos = 0;
        // The test includes the end of the line, so an empty line still runs once and a trailing
        // space is kept as a last empty word.
        while (pos <= line.size()) {
            std::size_t sp = line.find(' ', pos);
            if (sp == std::string::npos) sp = line.size();
            const std::string word(line.substr(pos, sp - pos));
            const std::string trial = cur.empty() ? word : cur + " " + word;
            // A word wider than the limit is not cut: with nothing before it, it is taken as it
            // is. If 10 characters of equal width fit, "the quick brown fox" becomes "the quick"
            // and "brown fox".
            if (line_width(f, trial) > width && !cur.empty()) {
                out.push_back(cur);
                cur = word;
            } else
                cur = trial;
            pos = sp + 1;
        }
        out.push_back(cur);
    }
    return out;
}

std::pair<double, double> SdlCanvas::measure(tb::FontId f, std::string_view text) const {
    TTF_Font* font = open_font(f);
    if (!font) return Canvas::measure(f, text);
    // Only the text's own lines are measured, not the wrapping of layout_lines. Empty lines add
    // nothing to the width but do count for the height: three lines at a skip of 20 are 60 high.
    int longest = 0;
    const auto lines = tb::text_lines(text);
    for (const std::string& l : lines)
        longest = std::max(longest, l.empty() ? 0 : line_width(f, l));
    return {static_cast<double>(longest),
            static_cast<double>(lines.size()) * TTF_FontLineSkip(font)};
}

SdlCanvas::TextEntry* SdlCanvas::text_entry(tb::FontId f, const std::string& text, double width) {
    TTF_Font* font = open_font(f);
    if (!font) return nullptr;
    // The key is built in a kept buffer: a text already cached costs no allocation per frame.
    key_.clear();
    // The separators keep neighbouring numbers apart, so font 1 at width 23 and font 12 at width 3
    // get different keys. The width goes in as a whole number, and every value of 0 or less shares
    // the key for unwrapped text.
    key_ += std::to_string(f);
    key_ += '\x1f';
    key_ += std::to_string(width > 0 ? static_cast<int>(width) : 0);
    key_ += '\x1f';
    key_ += text;
    auto it = text_cache_.find(key_);
    if (it == text_cache_.end()) {
        TextEntry e;
        e.line_h = TTF_FontLineSkip(font);
        for (const auto& l : layout_lines(f, text, width)) {
            TextLine tl;
            // An empty line gets no texture but is still stored, so the lines after it keep their
            // height.
            if (!l.empty()) {
                SDL_Surface* s = render_line(f, l);
                if (s) {
                    tl.tex = SDL_CreateTextureFromSurface(r_, s);
                    tl.w = s->w;
                    tl.h = s->h;
                    SDL_FreeSurface(s);
                    if (tl.tex) SDL_SetTextureScaleMode(tl.tex, SDL_ScaleModeLinear);
                }
            }
            e.lines.push_back(tl);
        }
        // Counts the texts actually laid out and rendered, not those found in the cache.
        ++text_renders_;
        it = text_cache_.emplace(key_, std::move(e)).first;
    }
    // Stamped on each use, which is what keeps the entry from being dropped by end_frame.
    it->second.used = frame_no_;
    return &it->second;
}

void SdlCanvas::do_text(const tb::cmd::Text& c) {
    TextEntry* e = text_entry(c.font, c.text, c.width);
    if (!e) return;
    const double lh = c.sep >= 0 ? c.sep : e->line_h;
    const double total = lh * static_cast<double>(e->lines.size());
    double top = 0;
    if (c.valign == tb::VAlign::Middle)
        top = -total / 2;
    else if (c.valign == tb::VAlign::Bottom)
        top = -total;
    const double rad = c.angle * pi / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    for (std::size_t i = 0; i < e->lines.size(); ++i) {
        const TextLine& l = e->lines[i];
        if (!l.tex) continue;
        double left = 0;
        // Each line is aligned by its own width, so centred lines of different lengths share their
        // middle.
        if (c.halign == tb::HAlign::Center)
            left = -l.w / 2.0;
        else if (c.halign == tb::HAlign::Right)
            left = -l.w;
        const double ly = top + lh * static_cast<double>(i);
        auto corner = [&](double lx, double lyy, float u, float v) {
            // The offsets of line and alignment are already in the local point, so the whole block
            // scales and turns around the anchor as one.
            const double sx = lx * c.xscale, sy = lyy * c.yscale;
            vertex(c.x + sx * cs + sy * sn, c.y - sx * sn + sy * cs, c.color, c.alpha, u, v);
        };
        const int b = static_cast<int>(verts_.size());
        corner(left, ly, 0, 0);
        corner(left + l.w, ly, 1, 0);
        corner(left + l.w, ly + l.h, 1, 1);
        corner(left, ly + l.h, 0, 1);
        idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        // Each line has its own texture and needs its own submission.
        geometry(l.tex);
    }
}

// ---- surfaces and pictures ------------------------------------------------------------------
tb::SurfaceId SdlCanvas::surface_create(int w, int h) {
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    Surface s{SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h), w,
              h};
    if (s.tex) {
        SDL_SetTextureScaleMode(s.tex, SDL_ScaleModeLinear);
        // The new texture's contents are undefined until cleared, and clearing needs it as the
        // target. Going through bind_target both times keeps bound_ true and leaves the caller's
        // target as it was.
        SDL_Texture* back = bound_;
        bind_target(s.tex);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        bind_target(back);
    }
    // Stored even if the texture could not be made; surface_exists then answers false for the id.
    // Slots are not used again, so an old id cannot come to mean a newer surface.
    surfaces_.push_back(s);
    return static_cast<tb::SurfaceId>(surfaces_.size() - 1);
}

void SdlCanvas::surface_free(tb::SurfaceId s) {
    // An unknown id or one freed before is ignored.
    if (s < 0 || static_cast<std::size_t>(s) >= surfaces_.size() || !surfaces_[s].tex) return;
    // The target has to move away before the texture is destroyed, or the renderer and bound_
    // would still refer to it.
    if (target_surface_ == s) {
        target_surface_ = tb::no_surface;
        bind_target(app_);
    }
    if (bound_ == surfaces_[s].tex) bind_target(app_);
    SDL_DestroyTexture(surfaces_[s].tex);
    surfaces_[s].tex = nullptr;
}

bool SdlCanvas::surface_exists(tb::SurfaceId s) const {
    return s >= 0 && static_cast<std::size_t>(s) < surfaces_.size() && surfaces_[s].tex != nullptr;
}
int SdlCanvas::surface_get_width(tb::SurfaceId s) const {
    return surface_exists(s) ? surfaces_[s].w : 0;
}
int SdlCanvas::surface_get_height(tb::SurfaceId s) const {
    return surface_exists(s) ? surfaces_[s].h : 0;
}

tb::Image SdlCanvas::read_pixels(SDL_Texture* target, int x, int y, int w, int h) const {
    tb::Image img;
    if (!target || w <= 0 || h <= 0) return img;
    auto* self =
        const_cast<SdlCanvas*>(this); // reading back switches the bound target for a moment
    SDL_Texture* back = bound_;
    self->bind_target(target);
    img.width = w;
    img.height = h;
    // Starts as transparent black, which is what remains where the read delivers nothing. The
    // format requested below puts the bytes in the order red, green, blue, alpha on any machine.
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderReadPixels(r_, &rect, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4);
    self->bind_target(back);
    return img;
}

tb::Color SdlCanvas::draw_getpixel(int x, int y) const {
    // The position is in the target's own pixels and does not pass through the view. Each call
    // reads back from the renderer, which must first carry out the drawing still pending, so
    // calling this in a loop is slow.
    SDL_Texture* t = target_texture();
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    if (x < 0 || y < 0 || x >= tw || y >= th) return tb::c_black;
    const tb::Image px = read_pixels(t, x, y, 1, 1);
    if (px.rgba.size() < 4) return tb::c_black;
    return tb::make_color_rgb(px.rgba[0], px.rgba[1], px.rgba[2]);
}

double SdlCanvas::draw_getpixel_alpha(int x, int y) const {
    SDL_Texture* t = target_texture();
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // Outside the target the alpha is 0, while draw_getpixel gives black there.
    if (x < 0 || y < 0 || x >= tw || y >= th) return 0;
    const tb::Image px = read_pixels(t, x, y, 1, 1);
    return px.rgba.size() < 4 ? 0.0 : px.rgba[3] / 255.0;
}

tb::SpriteId SdlCanvas::sprite_create_from_image(const tb::Image& img, int xorig, int yorig) {
    if (img.empty()) return tb::no_sprite;
    tb::SpriteInfo info;
    info.width = img.width;
    info.height = img.height;
    info.xorigin = xorig;
    info.yorigin = yorig;
    // The box is relative to the origin: a 32 by 32 picture with its origin at (16, 16) covers -16
    // to 16 on both axes.
    info.shape = tb::Shape::box(-xorig, -yorig, img.width - xorig, img.height - yorig);
    const tb::SpriteId id = sprites().add(std::move(info));
    set_sprite_frames(id, {texture_from_image(img)});
    // This list is what marks a sprite as made at run time; sprite_delete and sprite_set_smooth
    // refuse an id that is not on it.
    runtime_sprites_.push_back(id);
    return id;
}

tb::SpriteId SdlCanvas::sprite_create_from_screen(int x, int y, int w, int h, int xorig,
                                                  int yorig) {
    // Reads the app texture even while a surface is the target, in screen pixels rather than room
    // coordinates.
    return sprite_create_from_image(read_pixels(app_, x, y, w, h), xorig, yorig);
}

tb::SpriteId SdlCanvas::sprite_create_from_surface(tb::SurfaceId s, int x, int y, int w, int h,
                                                   int xorig, int yorig) {
    if (!surface_exists(s)) return tb::no_sprite;
    return sprite_create_from_image(read_pixels(surfaces_[s].tex, x, y, w, h), xorig, yorig);
}

void SdlCanvas::sprite_delete(tb::SpriteId s) {
    auto it = std::find(runtime_sprites_.begin(), runtime_sprites_.end(), s);
    if (it == runtime_sprites_.end()) return; // manifest sprites stay
    runtime_sprites_.erase(it);
    // The pictures go before the table entry does, since the id may be given to a new sprite once
    // it is removed.
    set_sprite_frames(s, {});
    sprites().remove(s);
}

void SdlCanvas::sprite_set_smooth(tb::SpriteId s, bool smooth) {
    if (std::find(runtime_sprites_.begin(), runtime_sprites_.end(), s) == runtime_sprites_.end())
        return; // manifest sprites stay smooth
    if (static_cast<std::size_t>(s) >= frames_.size()) return;
    for (SDL_Texture* t : frames_[s]) {
        SDL_ScaleMode now = SDL_ScaleModeLinear;
        // A frame without a texture, or one whose mode cannot be read, is left out.
        if (!t || SDL_GetTextureScaleMode(t, &now) != 0) continue;
        const SDL_ScaleMode want = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        if (now != want) SDL_SetTextureScaleMode(t, want);
    }
}

bool SdlCanvas::sprite_smooth(tb::SpriteId s) const {
    // Frames without a picture yet count as smooth, as texture_from_image creates each texture
    // with linear scaling.
    if (s < 0 || static_cast<std::size_t>(s) >= frames_.size() || frames_[s].empty() ||
        !frames_[s][0])
        return true;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(frames_[s][0], &mode);
    return mode != SDL_ScaleModeNearest;
}

tb::Image SdlCanvas::image_from_surface(tb::SurfaceId s) const {
    if (!surface_exists(s)) return {};
    return read_pixels(surfaces_[s].tex, 0, 0, surfaces_[s].w, surfaces_[s].h);
}

tb::Image SdlCanvas::image_from_sprite(tb::SpriteId s, int sub) const {
    int w = 0, h = 0, xo = 0, yo = 0;
    SDL_Texture* tex = image_texture({tb::ImageRef::Kind::Sprite, s, sub}, w, h, xo, yo);
    if (!tex) return {};
    // Copy the frame unblended into a scratch target and read it back.
    SDL_Texture* tmp =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tmp) return {};
    auto* self = const_cast<SdlCanvas*>(this);
    SDL_Texture* back = bound_;
    self->bind_target(tmp);
    // Without blending the alpha is copied as it is, instead of being mixed with the contents of
    // the scratch target. The usual mode is put back right after the copy.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, tex, nullptr, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    tb::Image img = read_pixels(tmp, 0, 0, w, h);
    // Must come before the destroy, so that bound_ does not keep pointing at the scratch texture.
    self->bind_target(back);
    SDL_DestroyTexture(tmp);
    return img;
}

void SdlCanvas::surface_from_image(tb::SurfaceId s, const tb::Image& img) {
    if (!surface_exists(s)) return;
    SDL_Texture* src = texture_from_image(img);
    SDL_Texture* back = bound_;
    bind_target(surfaces_[s].tex);
    // Cleared first, so whatever a smaller picture does not cover ends up transparent. An empty
    // picture has no texture and leaves the surface fully cleared.
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    if (src) {
        SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
        // Placed at the top left in its own size, not stretched; what reaches beyond the surface
        // is cut off.
        const SDL_Rect dst{0, 0, img.width, img.height};
        SDL_RenderCopy(r_, src, nullptr, &dst);
        SDL_DestroyTexture(src);
    }
    bind_target(back);
}

} // namespace tbsdl
