// The bare program the game's start-up is measured against: SDL opens the same window and
// renderer as the game (the OpenGL renderer, hidden under the offscreen driver), clears one
// frame, presents it, prints the wall clock then (`clock` and nanoseconds since the epoch, as
// the game's --frames does) and quits. Run by scripts/startup-bench.
//
// With --picture it also draws the way every game frame reaches the screen: a cleared target
// texture of the window's size copied on to it. On software OpenGL the first textured copy
// costs the shader set-up the bare clear never needs, so this run shows what the least
// picture costs beside the bare program.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool picture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1072,
                                     603, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* r =
        w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
          : nullptr;
    if (!r) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_Texture* target = nullptr;
    if (picture) {
        target =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1072, 603);
        SDL_SetRenderTarget(r, target);
        SDL_RenderClear(r);
        SDL_SetRenderTarget(r, nullptr);
    }
    SDL_RenderClear(r);
    if (target) {
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, target, nullptr, nullptr);
    }
    SDL_RenderPresent(r);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf(
        "clock %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    if (target) SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
