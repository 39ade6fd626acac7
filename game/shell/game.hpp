#pragma once
// The game: the world runtime, the shared globals and the services objects reach.
#include <filesystem>

#include "engine/audio/audio.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/world/world.hpp"
#include "game/shell/global.hpp"

namespace game {

/// Where the game finds its assets and keeps its files.
struct Paths {
    std::filesystem::path assets;  // sprites, sounds, texts, fonts (read only)
    std::filesystem::path work;    // the save file and the character folders
};

class Game {
public:
    Game(tb::Canvas& canvas, tb::Audio& audio, Paths paths);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    tb::World world;
    Global global;
    Paths paths;

    [[nodiscard]] tb::Canvas& canvas() const { return world.canvas(); }
    [[nodiscard]] tb::Audio& audio() const { return world.audio(); }
};

/// Base of every game object: reaches the game, its globals and its services.
class Object : public tb::Instance {
public:
    [[nodiscard]] Game& game() const { return *static_cast<Game*>(world().user()); }
    [[nodiscard]] Global& global() const { return game().global; }
    [[nodiscard]] tb::Input& input() const { return world().input(); }
};

} // namespace game
