#pragma once
// The game: the world runtime, the shared globals and the services objects reach.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/draw/image_codec.hpp"
#include "engine/draw/particles.hpp"
#include "engine/io/http.hpp"
#include "engine/io/lan.hpp"
#include "engine/io/services.hpp"
#include "engine/world/world.hpp"
#include "game/shell/build_settings.hpp"
#include "game/shell/display.hpp"
#include "game/shell/frame_rate.hpp"
#include "game/shell/global.hpp"
#include "game/shell/hooks.hpp"
#include "game/shell/texts.hpp"

namespace game {

/// Where the game finds its assets and keeps its files.
struct Paths {
    std::filesystem::path assets; // sprites, sounds, texts, fonts (read only)
    std::filesystem::path work;   // the save file and the character folders
};

/// The system services objects reach. Each defaults to a harmless stand-in (no network, no
/// adverts, a fixed clock, a run-only credential store); the app and the tests plug in theirs.
struct Services {
    tb::io::Http* http = nullptr;
    tb::io::Lan* lan = nullptr;
    tb::io::CredentialStore* credentials = nullptr;
    tb::io::Clock* clock = nullptr;
    tb::io::Adverts* adverts = nullptr;
    tb::io::MessageBox* message_box = nullptr;
    tb::io::UrlOpener* url_opener = nullptr;
    tb::ImageCodec* images = nullptr;
    const tb::SoundTable* sounds = nullptr;
    Display* display = nullptr; // window and display size; headless unless the app plugs one in
    tb::io::Platform platform = tb::io::Platform::Desktop;
    /// The web service's two bases; requests are made to a base plus a path. The game never
    /// changes them; tests point them at their own servers.
    std::string base_servicio_1{build::base_servicio_1};
    std::string base_servicio_2{build::base_servicio_2};
};

class Game {
  public:
    Game(tb::Canvas& canvas, tb::Audio& audio, Paths paths, Services services = {});
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    /// Releases the room's objects first: their destructors still reach the game's members.
    ~Game() { world.release_room(); }

    /// Frames completed in the last second (the performance gate reads it). Declared before the
    /// world, which tells its systems when it empties its room on the way out.
    FrameRateMeter frame_rate{*this};
    tb::World world;
    tb::ParticleSystem particles{world}; // bursts drawn above every object; cleared with the room
    Global global;
    Paths paths;
    Services services;
    TextTables texts; // both languages; start-up loads them with cargar_idiomas
    ShellHooks hooks; // routines of other parts that the shell calls, plugged in as they are built

    /// Routines of later subsystems that start-up calls, plugged in by those subsystems. The
    /// defaults do the least start-up needs: `get_nivel` clears the level record as an id
    /// without a row does; `cargar_personajes_default` does nothing.
    std::function<void(Game&, std::string_view id)> get_nivel;
    std::function<void(Game&)> cargar_personajes_default;
    [[nodiscard]] bool is_android() const { return services.platform == tb::io::Platform::Android; }

    // Assets by name (look them up once, at creation, and keep the id).
    [[nodiscard]] tb::SpriteId sprite(std::string_view name) const {
        return canvas().sprites().id(name);
    }
    [[nodiscard]] tb::FontId font(std::string_view name) const {
        return canvas().fonts().find(name);
    }
    [[nodiscard]] tb::SoundId sound(std::string_view name) const {
        return services.sounds ? services.sounds->find(name) : tb::no_sound;
    }
    void play(tb::SoundId s, bool loop = false) const { audio().play(s, loop); }

    [[nodiscard]] tb::Canvas& canvas() const { return world.canvas(); }
    [[nodiscard]] tb::Audio& audio() const { return world.audio(); }

  private:
    std::shared_ptr<void> fallbacks_;
};

/// Base of every game object: reaches the game, its globals and its services.
class Object : public tb::Instance {
  public:
    [[nodiscard]] Game& game() const { return *static_cast<Game*>(world().user()); }
    [[nodiscard]] Global& global() const { return game().global; }
    [[nodiscard]] tb::Input& input() const { return world().input(); }
    [[nodiscard]] Services& services() const { return game().services; }
};

} // namespace game
