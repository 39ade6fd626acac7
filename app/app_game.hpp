#pragma once
// The game as the two programs build it: the Game, its particle system and its rooms.
#include <filesystem>
#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/draw/particles.hpp"
#include "game/shell/game.hpp"

namespace app {

struct AppGame {
    AppGame(tb::Canvas& canvas, tb::Audio& audio, const tb::SoundTable& sounds, game::Paths paths);
    game::Game game;
    tb::ParticleSystem particles{game.world};
};

/// Width of the logical screen for a display: max(900, round(603 x aspect)).
int game_width_for(int display_w, int display_h);
constexpr int game_height = 603;

} // namespace app
