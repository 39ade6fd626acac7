#pragma once
// A whole game over a recording canvas, in a temporary work folder, with a clock that moves
// with the frames, recording adverts and a headless display. Steps frame by frame with
// scripted input and runs until a condition holds within a frame budget.
//
//   tbtest::GameHarness h;            // desktop, 1920 x 1080 display
//   h.start();                        // the shell's rooms, then start-up
//   ASSERT_TRUE(h.run_until(30, [&] { return h.room() == "rm_load_data"; }));
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/io/services.hpp"
#include "game/shell/game.hpp"
#include "game/shell/rooms.hpp"
#include "tests/support/recording_adverts.hpp"

namespace tbtest {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tumbolt-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
        path = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

struct GameOptions {
    tb::io::Platform platform = tb::io::Platform::Desktop;
    int display_w = 1920, display_h = 1080;
    /// Run in this folder instead of a fresh one (a second run of the same player).
    std::optional<std::filesystem::path> work;
    tb::io::CredentialStore* credentials = nullptr; // the harness's own unless given
    /// The web service the game talks to, polled before every frame (none: no HTTP service).
    tb::io::Http* http = nullptr;
};

class GameHarness {
  public:
    explicit GameHarness(GameOptions o = {})
        : display(o.display_w, o.display_h),
          game(std::make_unique<game::Game>(
              canvas, audio, game::Paths{TUMBOLT_ASSET_DIR, o.work ? *o.work : work_.path},
              services_for(o))) {
        game->world.rng().reseed(12345);
    }

    /// Registers the shell's rooms and enters the first one (start-up runs there).
    void start() {
        game::register_shell_rooms(*game);
        game::start_game(*game);
    }
    /// Registers a room and enters it at once.
    tb::RoomId enter(tb::RoomDef def) {
        const tb::RoomId r = game->world.add_room(std::move(def));
        game->world.enter_room(r);
        return r;
    }
    /// Input for the coming frames, in the script form (frames counted from the world's).
    void script(std::string_view text) {
        std::string err;
        script_ = tb::ScriptedInput::parse(text, &err);
        if (!script_) throw std::runtime_error("bad input script: " + err);
        game->world.set_input_source(&*script_);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The steady clock moves on by one frame at the chosen rate before each frame.
            elapsed_ms_ += 1000.0 / fps;
            clock.ms = static_cast<std::int64_t>(std::llround(elapsed_ms_));
            // Replies reach the objects at the start of the frame, as in the game's own loop.
            if (game->services.http)
                game->services.http->poll(
                    [this](tb::AsyncEvent e) { game->world.post_async(std::move(e)); });
            game->world.step_frame();
        }
    }
    bool run_until(int max_frames, const std::function<bool()>& cond) {
        for (int i = 0; i < max_frames; ++i) {
            if (cond()) return true;
            step();
        }
        return cond();
    }

    [[nodiscard]] std::string room() const { return std::string(game->world.room_name()); }
    [[nodiscard]] std::uint64_t frame() const { return game->world.frame(); }
    [[nodiscard]] game::Global& global() const { return game->global; }
    [[nodiscard]] tb::World& world() const { return game->world; }
    [[nodiscard]] const std::filesystem::path& work_folder() const { return game->paths.work; }
    [[nodiscard]] std::filesystem::path save_path() const {
        return game->paths.work / "partida.sav";
    }

    /// The rate the clock moves at: frames a second. Lower it to make a slow room.
    double fps = 60;

  private:
    TempFolder work_; // first: the game may write into it while it lives

  public:
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::RecordingCanvas canvas{sprites, fonts};
    tb::NullAudio audio;
    tb::io::FixedClock clock;
    tb::io::MemoryCredentialStore credentials;
    RecordingAdverts adverts;
    game::HeadlessDisplay display;
    std::unique_ptr<game::Game> game;

  private:
    game::Services services_for(const GameOptions& o) {
        game::Services s;
        s.clock = &clock;
        s.credentials = o.credentials ? o.credentials : &credentials;
        s.adverts = &adverts;
        s.display = &display;
        s.platform = o.platform;
        s.http = o.http;
        return s;
    }
    double elapsed_ms_ = 0;
    std::optional<tb::ScriptedInput> script_;
};

} // namespace tbtest
