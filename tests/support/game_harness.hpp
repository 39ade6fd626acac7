#pragma once
// A whole game over a recording canvas, in a temporary work folder, with a clock that moves
// with the frames, recording adverts and a headless display. Steps frame by frame with
// scripted input (a script text, or events added frame by frame), polls the game's HTTP and
// LAN services before each frame as the app does, and runs until a condition holds within a
// frame budget. Every whole-game test starts from it.
//
//   tbtest::GameHarness h;            // desktop, 1920 x 1080 display
//   h.start();                        // the shell's rooms, then start-up
//   ASSERT_TRUE(h.run_until(30, [&] { return h.room() == "rm_load_data"; }));
//
//   tbtest::GameOptions o;            // a phone on a 900-wide screen, with assets and texts
//   o.platform = tb::io::Platform::Android;
//   o.screen_w = 900;
//   o.assets = o.texts = true;
//   tbtest::GameHarness p(o);
//   p.stand_in_rooms({"rm_menu"});
//   p.click(450, 300);
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/draw/asset_tables.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/io/services.hpp"
#include "game/shell/game.hpp"
#include "game/shell/rooms.hpp"
#include "tests/support/fake_png.hpp"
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

/// Records what is drawn; its one-pixel readback answers from a table of set pixels (and
/// `elsewhere` for the rest), so a screen that reads the picture back can be steered.
class HarnessCanvas : public tb::RecordingCanvas {
  public:
    using RecordingCanvas::RecordingCanvas;
    [[nodiscard]] tb::Color draw_getpixel(int x, int y) const override {
        read_back.emplace_back(x, y);
        const auto it = pixels.find({x, y});
        return it == pixels.end() ? elsewhere : it->second;
    }
    std::map<std::pair<int, int>, tb::Color> pixels;
    tb::Color elsewhere = tb::c_black;
    mutable std::vector<std::pair<int, int>> read_back;
};

// Input events, for GameHarness::send or a frame of the input snapshot.
namespace ev {
using T = tb::InputEvent::Type;
inline tb::InputEvent make(T t, int code = 0, double x = 0, double y = 0, std::string text = {}) {
    tb::InputEvent e;
    e.type = t;
    e.code = code;
    e.x = x;
    e.y = y;
    e.text = std::move(text);
    return e;
}
inline tb::InputEvent move(double x, double y) {
    return make(T::PointerMove, 0, x, y);
}
inline tb::InputEvent down(int button = 0) {
    return make(T::ButtonDown, button);
}
inline tb::InputEvent up(int button = 0) {
    return make(T::ButtonUp, button);
}
inline tb::InputEvent key_down(int k) {
    return make(T::KeyDown, k);
}
inline tb::InputEvent key_up(int k) {
    return make(T::KeyUp, k);
}
inline tb::InputEvent touch(T t, double x, double y, int finger = 0) {
    return make(t, finger, x, y);
}
inline tb::InputEvent text(std::string s) {
    return make(T::Text, 0, 0, 0, std::move(s));
}
} // namespace ev

struct GameOptions {
    tb::io::Platform platform = tb::io::Platform::Desktop;
    int display_w = 1920, display_h = 1080;
    /// The canvas's logical screen size; 0 leaves the canvas's own.
    int screen_w = 0, screen_h = 603;
    /// Run in this folder instead of a fresh one (a second run of the same player).
    std::optional<std::filesystem::path> work;
    /// Load the game's sprite manifest and font table into the canvas's tables.
    bool assets = false;
    /// Load both text tables and play in this language (start-up loads them itself).
    bool texts = false;
    int idioma = 1;
    /// Decode and encode pictures with the stand-in codec (`png`); otherwise no codec.
    bool stand_in_png = false;
    /// Services the harness does not own; each stays the game's default unless given.
    tb::io::CredentialStore* credentials = nullptr; // the harness's own unless given
    tb::io::Http* http = nullptr;
    tb::io::Lan* lan = nullptr;
    tb::io::MessageBox* message_box = nullptr;
    tb::io::UrlOpener* url_opener = nullptr;
    tb::ImageCodec* images = nullptr; // wins over stand_in_png
    /// Poll `http` and `lan` before each frame, as the app's loop does.
    bool poll_network = true;
};

class GameHarness {
  public:
    explicit GameHarness(GameOptions o = {}) { build(o); }

    /// Builds a fresh game with other options in the same work folder (the old one goes first).
    void remake(GameOptions o) {
        if (!o.work) o.work = work_folder();
        game.reset();
        build(o);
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
    /// Enters a registered room at once.
    void enter(std::string_view name) { game->world.enter_room(game->world.room_id(name)); }
    /// Empty rooms of other parts under these names (the ones already registered stay), so a
    /// room change to them lands; 0 keeps a room definition's own size.
    void stand_in_rooms(std::span<const char* const> names, int w = 0, int h = 0) {
        for (const char* n : names) {
            if (game->world.room_id(n) != tb::no_room) continue;
            tb::RoomDef d;
            d.name = n;
            if (w > 0) d.width = w;
            if (h > 0) d.height = h;
            game->world.add_room(std::move(d));
        }
    }
    void stand_in_rooms(std::initializer_list<const char*> names, int w = 0, int h = 0) {
        stand_in_rooms(std::span<const char* const>(names.begin(), names.size()), w, h);
    }

    /// Input for the coming frames, in the script form (frames counted from the world's).
    /// It replaces what was added with `send`.
    void script(std::string_view text) {
        std::string err;
        auto s = tb::ScriptedInput::parse(text, &err);
        if (!s) throw std::runtime_error("bad input script: " + err);
        script_ = std::move(*s);
    }
    /// An event in the coming frame (or `at` frames from now).
    void send(tb::InputEvent e, int at = 1) {
        script_.add(game->world.frame() + static_cast<std::uint64_t>(at), std::move(e));
    }
    /// Moves the pointer there and presses the left button for one frame, then releases it;
    /// steps both frames.
    void click(double x, double y) {
        send(ev::move(x, y));
        send(ev::down());
        send(ev::up(), 2);
        step(2);
    }
    /// Presses a key for one frame and releases it; steps both frames.
    void key_tap(int k) {
        send(ev::key_down(k));
        send(ev::key_up(k), 2);
        step(2);
    }
    /// Types text in the coming frame; steps it.
    void type(std::string text) {
        send(ev::text(std::move(text)));
        step();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The steady clock moves on by one frame at the chosen rate before each frame.
            elapsed_ms_ += 1000.0 / fps;
            clock.ms = static_cast<std::int64_t>(std::llround(elapsed_ms_));
            if (poll_network_) {
                const auto post = [this](tb::AsyncEvent e) {
                    game->world.post_async(std::move(e));
                };
                if (game->services.http) game->services.http->poll(post);
                if (game->services.lan) game->services.lan->poll(post);
            }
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

    /// Steps frames until the condition holds or the wall-clock budget runs out, pausing a
    /// little between frames, for replies that a real server or transport delivers.
    bool wait_until(std::chrono::milliseconds budget, const std::function<bool()>& cond) {
        const auto end = std::chrono::steady_clock::now() + budget;
        while (!cond()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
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
    tb::SoundTable sounds;
    HarnessCanvas canvas{sprites, fonts};
    tb::NullAudio audio{&sounds};
    tb::io::FixedClock clock;
    tb::io::MemoryCredentialStore credentials;
    RecordingAdverts adverts;
    game::HeadlessDisplay display;
    FakePng png;
    std::unique_ptr<game::Game> game;

  private:
    void build(const GameOptions& o) {
        display = game::HeadlessDisplay(o.display_w, o.display_h);
        if (o.screen_w > 0) canvas.set_screen_size(o.screen_w, o.screen_h);
        if (o.assets && sprites.size() == 0) {
            if (auto e = tb::load_sprite_manifest(TUMBOLT_ASSET_DIR, sprites))
                throw std::runtime_error("sprite manifest: " + *e);
            if (auto e = tb::load_font_table(TUMBOLT_ASSET_DIR, fonts))
                throw std::runtime_error("font table: " + *e);
        }
        game::Services s;
        s.clock = &clock;
        s.credentials = o.credentials ? o.credentials : &credentials;
        s.adverts = &adverts;
        s.display = &display;
        s.platform = o.platform;
        s.sounds = &sounds;
        s.http = o.http;
        s.lan = o.lan;
        s.message_box = o.message_box;
        s.url_opener = o.url_opener;
        s.images = o.images ? o.images : o.stand_in_png ? &png : nullptr;
        poll_network_ = o.poll_network;
        game = std::make_unique<game::Game>(
            canvas, audio, game::Paths{TUMBOLT_ASSET_DIR, o.work ? *o.work : work_.path}, s);
        game->world.rng().reseed(12345);
        game->world.set_input_source(&script_);
        if (o.texts) {
            (void)game->texts.cargar_idiomas(TUMBOLT_ASSET_DIR);
            game->global.idioma = o.idioma;
        }
    }
    double elapsed_ms_ = 0;
    bool poll_network_ = true;
    tb::ScriptedInput script_;
};

} // namespace tbtest
