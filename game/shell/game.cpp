#include "game/shell/game.hpp"

namespace game {

Game::Game(tb::Canvas& canvas, tb::Audio& audio, Paths p) : world(canvas, audio), paths(std::move(p)) {
    world.set_user(this);
}

} // namespace game
