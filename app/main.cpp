#include <cstdio>

#include "engine/audio/audio.hpp"
#include "engine/draw/canvas.hpp"
#include "game/shell/game.hpp"

int main() {
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::NullCanvas canvas(sprites, fonts);
    tb::NullAudio audio;
    game::Game g(canvas, audio, {});
    g.world.step_frame();
    std::puts("Tumbolt");
    return 0;
}
