#include "platform/sdl/sdl_window.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/sdl/sdl_canvas.hpp"

namespace tbsdl {

namespace {
/// Keeps freed heap memory for reuse instead of handing it back to the system at once. Software
/// OpenGL (Mesa's llvmpipe) takes a few megabytes of scratch per frame and frees it when the frame
/// is finished; with glibc's default 128 KiB trim threshold that memory was returned at every
/// glFinish and faulted back in (hundreds of zeroed pages) by the next frame, which doubled the
/// cost of a frame with texts depending only on where the heap happened to end.
void keep_freed_heap() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // Setting a threshold stops glibc adapting the mmap threshold; fix it where it would adapt to.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
#endif
}
} // namespace

SdlSession::SdlSession() {
    keep_freed_heap();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error_ = std::string("SDL_image: ") + IMG_GetError();
        return;
    }
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    ok_ = true;
}

SdlSession::~SdlSession() {
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int w, int h, bool hidden,
                                           std::string* error) {
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    self->game_w_ = w;
    self->game_h_ = h;
    // Touches are handled as touches; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    self->win_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, flags);
    if (!self->win_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    self->ren_ =
        SDL_CreateRenderer(self->win_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!self->ren_) {
        // No OpenGL: the software renderer draws everything but the two custom blends.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        self->ren_ =
            SDL_CreateRenderer(self->win_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!self->ren_) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    self->gl_ = self->renderer_name() == "opengl";
    return self;
}

SdlWindow::~SdlWindow() {
    if (arrow_) SDL_FreeCursor(arrow_);
    if (cross_) SDL_FreeCursor(cross_);
    if (ren_) SDL_DestroyRenderer(ren_);
    if (win_) SDL_DestroyWindow(win_);
}

std::string SdlWindow::renderer_name() const {
    SDL_RendererInfo info{};
    if (!ren_ || SDL_GetRendererInfo(ren_, &info) != 0 || !info.name) return {};
    return info.name;
}

int SdlWindow::display_width() const {
    if (override_w_ > 0) return override_w_;
    SDL_DisplayMode m{};
    const int d = std::max(0, SDL_GetWindowDisplayIndex(win_));
    return SDL_GetDesktopDisplayMode(d, &m) == 0 && m.w > 0 ? m.w : game_w_;
}

int SdlWindow::display_height() const {
    if (override_h_ > 0) return override_h_;
    SDL_DisplayMode m{};
    const int d = std::max(0, SDL_GetWindowDisplayIndex(win_));
    return SDL_GetDesktopDisplayMode(d, &m) == 0 && m.h > 0 ? m.h : game_h_;
}

void SdlWindow::set_game_size(int w, int h) {
    game_w_ = std::max(1, w);
    game_h_ = std::max(1, h);
    if (canvas_) canvas_->set_screen_size(game_w_, game_h_);
    if (!fullscreen()) SDL_SetWindowSize(win_, game_w_, game_h_);
}

int SdlWindow::window_width() const {
    int w = 0;
    SDL_GetWindowSize(win_, &w, nullptr);
    return w;
}
int SdlWindow::window_height() const {
    int h = 0;
    SDL_GetWindowSize(win_, nullptr, &h);
    return h;
}

void SdlWindow::set_fullscreen(bool on) {
    SDL_SetWindowFullscreen(win_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on) SDL_SetWindowSize(win_, game_w_, game_h_);
}

void SdlWindow::center_window() {
    if (fullscreen()) return;
    SDL_SetWindowPosition(win_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::set_cursor(Cursor c) {
    cursor_ = c;
    if (c == Cursor::None) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    // Drivers without a pointer (offscreen, phones) give no system cursors: keep what there is.
    SDL_Cursor*& slot = c == Cursor::Crosshair ? cross_ : arrow_;
    if (!slot)
        slot = SDL_CreateSystemCursor(c == Cursor::Crosshair ? SDL_SYSTEM_CURSOR_CROSSHAIR
                                                             : SDL_SYSTEM_CURSOR_ARROW);
    if (slot) SDL_SetCursor(slot);
}

void SdlWindow::window_to_logical(double wx, double wy, double& lx, double& ly) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win_, &ww, &wh);
    const int gw = canvas_ ? canvas_->screen_width() : game_w_,
              gh = canvas_ ? canvas_->screen_height() : game_h_;
    if (ww <= 0 || wh <= 0) {
        lx = wx;
        ly = wy;
        return;
    }
    const double s = std::min(static_cast<double>(ww) / gw, static_cast<double>(wh) / gh);
    const double ox = (ww - gw * s) / 2, oy = (wh - gh * s) / 2;
    lx = (wx - ox) / s;
    ly = (wy - oy) / s;
}

} // namespace tbsdl
