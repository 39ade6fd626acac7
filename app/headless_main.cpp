// tumbolt_headless: runs a room with an input script for N frames under the offscreen video
// driver, writes chosen frames as PNG and prints state hashes and named values.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "app/app_game.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/fight/player_model.hpp"
#include "game/shell/global_fields.hpp"
#include "game/shell/platform_profile.hpp"
#include "game/shell/startup.hpp"
#include "platform/asio/asio_lan.hpp"
#include "platform/curl/curl_http.hpp"
#include "platform/headless/runner.hpp"
#include "platform/sdl/sdl_image.hpp"

namespace {

// The match options, taken out of the command line before the runner reads the rest:
// --mode NAME (one of the six mode strings), --level ID (a level id for get_nivel) and
// --stage N (the stage look 0 to 7 of a battle or time trial, as the stage select sets it) and
// --set NAME=N (a whole-number global set after the level record, to try a level's mechanic).
struct MatchOptions {
    std::string mode, level, stage;
    std::vector<std::pair<std::string, int>> sets;
};

// The network options, test builds only: --lan-port N (the LAN battle's TCP port; 0 takes a
// free one, which the log's listening line names), --web-base1 URL and --web-base2 URL (the
// web service's two bases), --lan-log FILE (see LanLog) and --net-wait MS (see NetWait). Any
// of them gives the run a real LAN and HTTP service, polled before each frame as the app's
// loop does; without them the run stays offline, so its hashes never depend on what listens
// on the machine.
struct NetOptions {
    bool any = false;
    int lan_port = -1;
    std::string web_base1, web_base2;
    std::string lan_log;
    int wait_ms = 0;
};

// A whole number in [lo, hi] filling all of `v`; nullopt otherwise.
[[maybe_unused]] std::optional<int> whole_in(const std::string& v, int lo, int hi) {
    std::size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(v, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != v.size() || n < lo || n > hi) return std::nullopt;
    return n;
}

bool take_net_options(std::vector<char*>& args, [[maybe_unused]] NetOptions& n,
                      std::string& error) {
    for (std::size_t i = 1; i < args.size();) {
        const std::string a = args[i];
        if (a != "--lan-port" && a != "--web-base1" && a != "--web-base2" && a != "--lan-log" &&
            a != "--net-wait") {
            ++i;
            continue;
        }
#ifndef TUMBOLT_TEST_BUILD
        error = a + " is only in test builds";
        return false;
#else
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string v = args[i + 1];
        if (a == "--lan-port") {
            const auto port = whole_in(v, 0, 65535);
            if (!port) {
                error = "--lan-port needs 0 to 65535";
                return false;
            }
            n.lan_port = *port;
        } else if (a == "--net-wait") {
            const auto ms = whole_in(v, 1, 10000);
            if (!ms) {
                error = "--net-wait needs 1 to 10000 milliseconds";
                return false;
            }
            n.wait_ms = *ms;
        } else if (a == "--lan-log") {
            n.lan_log = v;
        } else {
            if (!v.starts_with("http://") && !v.starts_with("https://")) {
                error = a + " needs an http:// or https:// address";
                return false;
            }
            (a == "--web-base1" ? n.web_base1 : n.web_base2) = v;
        }
        n.any = true;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
#endif
    }
    return true;
}

// The LAN log, for tests that watch a LAN battle from outside the process. Lines, each
// written and flushed as it comes, so a run ended by its process id keeps every one:
//   listening PORT                 the lobby's host opened its listener on PORT
//   room NAME frame F stage S      the run entered room NAME in frame F, on stage S
//   warning frame F                a match's WARNING began in frame F
//   RELOJ HASH N                   a match answer: the clock it echoes, its mirror hash (16 hex
//                                  digits) and its N registry entries
// Answers travel in order on one TCP link and the clock they echo counts up, so the answer
// lines come sorted by it.
class LanLog {
  public:
    [[nodiscard]] bool open(const std::filesystem::path& file) {
        out_.open(file, std::ios::trunc);
        return static_cast<bool>(out_);
    }
    void answer(std::uint32_t reloj, std::uint64_t hash, int entradas) {
        out_ << reloj << " " << std::hex << std::setw(16) << std::setfill('0') << hash << std::dec
             << " " << entradas << std::endl;
    }
    /// What the last frame changed that the log names.
    void watch(const app::AppGame& game) {
        const game::Global& g = game.game.global;
        const tb::World& w = game.game.world;
        const std::uint64_t f = w.frame();
        if (g.online_Server != server_ && g.online_Server >= 0 && game.game.services.lan)
            out_ << "listening " << game.game.services.lan->server_port(g.online_Server)
                 << std::endl;
        server_ = g.online_Server;
        const std::string room(w.room_name());
        if (room != room_)
            out_ << "room " << room << " frame " << f << " stage " << g.escenario_skin << std::endl;
        room_ = room;
        const auto* c = w.first<game::CTRL_nivel>();
        const int warning = c ? c->warning : 0;
        if (warning != 0 && warning_ == 0) out_ << "warning frame " << f << std::endl;
        warning_ = warning;
    }

  private:
    std::ofstream out_;
    int server_ = -1;
    std::string room_;
    int warning_ = 0;
};

// --net-wait MS: before each frame the run waits for what the game waits on over the network,
// so two runs on one machine go through their scripts in step whatever the machine's load:
//   - an HTTP request in flight: until its reply (at most 5 s);
//   - a lobby's host listening without a client: until the network brings anything (at most
//     5 s), so the host's frames stand still until its client comes;
//   - a LAN link open: until the network brings anything, at most MS on the client's socket
//     and twice that on the host's listener with its client.
// A client whose requests the host drops (the two on different screens) goes on every MS, and
// the host, which waits longer, still takes one frame per request: the two keep in step.
class NetWait {
  public:
    static constexpr std::chrono::milliseconds long_wait{5000};
    NetWait(int ms, tb::platform::CurlHttp& http, tb::platform::AsioLan& lan)
        : ms_(ms), http_(http), lan_(lan) {}
    /// Polls both services into `world` (as the app's loop does) and waits as above.
    void before_frame(tb::World& world, const game::Global& g) {
        std::size_t lan_events = 0;
        const auto post = [&world](tb::AsyncEvent e) { world.post_async(std::move(e)); };
        const auto post_lan = [&world, &lan_events](tb::AsyncEvent e) {
            ++lan_events;
            world.post_async(std::move(e));
        };
        http_.poll(post);
        lan_.poll(post_lan);
        if (ms_ <= 0) return;
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        for (;;) {
            const bool host = g.servidor_cliente_online == 0;
            const bool link = host ? g.online_Server >= 0 : g.online_Socket >= 0;
            const bool alone = host && link && g.online_SocketList < 0;
            const bool http_waits = http_.in_flight() > 0;
            const bool lan_waits = link && lan_events == 0;
            if (!http_waits && !lan_waits) return;
            const auto most = http_waits || alone ? long_wait
                              : host              ? std::chrono::milliseconds(2 * ms_)
                                                  : std::chrono::milliseconds(ms_);
            if (clock::now() - start >= most) return;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            http_.poll(post);
            lan_.poll(post_lan);
        }
    }

  private:
    int ms_;
    tb::platform::CurlHttp& http_;
    tb::platform::AsioLan& lan_;
};

// "NAME=N" for a whole-number global; false for anything else.
bool parse_set(const std::string& text, std::pair<std::string, int>& out) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    const std::string name = text.substr(0, eq), value = text.substr(eq + 1);
    bool is_int = false;
    for (const game::GlobalField& f : game::global_fields)
        if (f.name == name) is_int = std::holds_alternative<int game::Global::*>(f.member);
    if (!is_int || value.empty()) return false;
    std::size_t used = 0;
    try {
        out = {name, std::stoi(value, &used)};
    } catch (const std::exception&) {
        return false;
    }
    return used == value.size();
}

bool take_match_options(std::vector<char*>& args, MatchOptions& m, std::string& error) {
    for (std::size_t i = 1; i < args.size();) {
        const std::string a = args[i];
        if (a != "--mode" && a != "--level" && a != "--stage" && a != "--set") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        if (a == "--set") {
            std::pair<std::string, int> set;
            if (!parse_set(args[i + 1], set)) {
                error =
                    std::string("--set needs NAME=N for a whole-number global, not ") + args[i + 1];
                return false;
            }
            m.sets.push_back(std::move(set));
        } else {
            (a == "--mode" ? m.mode : a == "--level" ? m.level : m.stage) = args[i + 1];
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    if (!m.stage.empty() && (m.stage.size() != 1 || m.stage[0] < '0' || m.stage[0] > '7')) {
        error = "--stage needs 0 to 7";
        return false;
    }
    if (!m.level.empty() && m.mode.empty()) m.mode = "Aventura";
    if (!m.mode.empty() && !game::es_modo_de_juego(m.mode)) {
        error = "no such mode " + m.mode;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    tbh::RunOptions opt;
    std::string error;
    std::vector<char*> args(argv, argv + argc);
    MatchOptions match;
    NetOptions net;
    if (!take_net_options(args, net, error) || !take_match_options(args, match, error) ||
        !tbh::parse_args(static_cast<int>(args.size()), args.data(), opt, error)) {
        if (!error.empty()) std::cerr << "tumbolt_headless: " << error << "\n";
        std::cerr << tbh::usage()
                  << "                        [--mode NAME] [--level ID] [--stage N]\n"
                  << "                        [--set NAME=N ...]\n"
#ifdef TUMBOLT_TEST_BUILD
                  << "                        [--lan-port N] [--web-base1 URL] [--web-base2 URL]\n"
                  << "                        [--lan-log FILE] [--net-wait MS]\n"
#endif
            ;
        return error.empty() ? 0 : 2;
    }
    // A match starts in the play room, set up as the way into it would leave it.
    if (!match.mode.empty() && opt.room.empty()) opt.room = "rm_play";
    // The services outlive the game, which holds their ids until it ends.
    std::optional<tb::platform::CurlHttp> http;
    std::optional<tb::platform::AsioLan> lan;
    if (net.any) {
        http.emplace();
        lan.emplace();
    }
    LanLog log;
    if (!net.lan_log.empty() && !log.open(std::filesystem::absolute(net.lan_log))) {
        std::cerr << "tumbolt_headless: cannot write " << net.lan_log << "\n";
        return 2;
    }
    std::unique_ptr<app::AppGame> game;
    tbsdl::SdlImageCodec codec;
    // A display whose shape gives exactly the asked width, so start-up computes that width.
    game::HeadlessDisplay display(opt.width, opt.height);
    tbh::GameHooks hooks;
    hooks.make = [&](tb::Canvas& canvas, tb::Audio& audio, const tb::SoundTable& sounds,
                     const std::filesystem::path& assets,
                     const std::filesystem::path& work) -> tb::World& {
        game::Services services;
        services.display = &display;
        services.images = &codec;
        services.sounds = &sounds;
        services.platform = game::platform_from_environment(); // TUMBOLT_PLATFORM=android
        if (http) services.http = &*http;
        if (lan) services.lan = &*lan;
        if (!net.web_base1.empty()) services.base_servicio_1 = net.web_base1;
        if (!net.web_base2.empty()) services.base_servicio_2 = net.web_base2;
        game = std::make_unique<app::AppGame>(canvas, audio, game::Paths{assets, work}, services);
        if (!opt.room.empty() && opt.room != game::rm_inicio) {
            // A room entered directly gets what start-up would have given it (the texts, the
            // built-in characters on a first run, the save file restored) and the asked size;
            // start-up's own way on to the first screen is dropped. The save is loaded before
            // any room can write it, so a run never writes defaults over it.
            game::iniciar_juego(game->game);
            game->game.world.room_goto_cancel();
            game::Global& g = game->game.global;
            g.game_width = opt.width;
            g.game_height = opt.height;
        }
        if (net.lan_port >= 0) game->game.global.online_ipaddressport = net.lan_port;
        if (!net.lan_log.empty())
            game->game.hooks.registro_respuesta = [&log](std::uint32_t reloj, std::uint64_t hash,
                                                         int entradas) {
                log.answer(reloj, hash, entradas);
            };
        if (!match.mode.empty()) (void)game::preparar_partida(game->game, match.mode, match.level);
        if (!match.stage.empty()) game->game.global.escenario_skin = match.stage[0] - '0';
        for (const auto& [name, value] : match.sets)
            for (const game::GlobalField& f : game::global_fields)
                if (f.name == name)
                    game->game.global.*std::get<int game::Global::*>(f.member) = value;
        return game->game.world;
    };
    // Every shared global by its name, read from the game the world belongs to.
    hooks.inspect = [&](tbh::Inspector& in) {
        for (const game::GlobalField& f : game::global_fields)
            in.add_global(std::string(f.name), [&game, &f](const tb::World&) {
                return game::global_text(game->game.global, f);
            });
    };
    // The match's fields that a run is checked by.
    hooks.inspect = [inspect = hooks.inspect](tbh::Inspector& in) {
        inspect(in);
        const auto ctrl = [&in](const char* name, auto member) {
            in.add_field(name, [member](const tb::Instance& i) -> std::optional<std::string> {
                const auto* c = dynamic_cast<const game::CTRL_nivel*>(&i);
                if (!c) return std::nullopt;
                return tbh::format_value(c->*member);
            });
        };
        ctrl("vidas1", &game::CTRL_nivel::vidas1);
        ctrl("vidas2", &game::CTRL_nivel::vidas2);
        ctrl("ready", &game::CTRL_nivel::ready);
        ctrl("warning", &game::CTRL_nivel::warning);
        const auto body = [&in](const char* name, auto member) {
            in.add_field(name, [member](const tb::Instance& i) -> std::optional<std::string> {
                const auto* p = dynamic_cast<const game::player_model*>(&i);
                if (!p) return std::nullopt;
                return tbh::format_value(p->*member);
            });
        };
        body("despedazarse", &game::player_model::despedazarse);
        body("powerup", &game::player_model::powerup);
        body("ahorros", &game::player_model::ahorros);
    };
    hooks.finish = [&] { game.reset(); };
    std::optional<NetWait> net_wait;
    if (net.any) {
        net_wait.emplace(net.wait_ms, *http, *lan);
        // The log names what the previous frame changed, before this frame's network news.
        hooks.before_frame = [&](tb::World& world) {
            if (!net.lan_log.empty()) log.watch(*game);
            net_wait->before_frame(world, game->game.global);
        };
    }
    return tbh::run(opt, hooks, std::cout, std::cerr);
}
