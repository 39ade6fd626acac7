#include "platform/headless/runner.hpp"

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/audio/synth.hpp"
#include "engine/draw/asset_tables.hpp"
#include "platform/sdl/sdl_assets.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_image.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace tbh {

namespace {
std::vector<std::string> split_list(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string item; std::getline(ss, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

bool to_u64(const std::string& s, std::uint64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool frame_list(const std::string& s, std::set<std::uint64_t>& out) {
    for (const auto& item : split_list(s)) {
        std::uint64_t v = 0;
        if (!to_u64(item, v) || v == 0) return false;
        out.insert(v);
    }
    return true;
}
} // namespace

std::string usage() {
    return "usage: tumbolt_headless [--room NAME] [--script FILE] [--frames N] [--png F1,F2,...] "
           "[--out DIR]\n"
           "                        [--hash] [--dump F1,F2,...] [--globals a,b] [--kind NAME] "
           "[--fields x,y]\n"
           "                        [--cwd DIR] [--seed N] [--width W]\n";
}

bool parse_args(int argc, char** argv, RunOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (a == "--hash") {
            o.print_hash = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            error = "";
            return false;
        }
        if (!(v = value())) return false;
        std::uint64_t n = 0;
        if (a == "--room")
            o.room = *v;
        else if (a == "--script")
            o.script = *v;
        else if (a == "--frames") {
            if (!to_u64(*v, n) || n == 0 || n > 10'000'000) {
                error = "--frames needs a count of 1 or more";
                return false;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--png") {
            if (!frame_list(*v, o.png_frames)) {
                error = "--png needs frame numbers from 1";
                return false;
            }
        } else if (a == "--dump") {
            if (!frame_list(*v, o.dump_frames)) {
                error = "--dump needs frame numbers from 1";
                return false;
            }
        } else if (a == "--out")
            o.out_dir = *v;
        else if (a == "--globals")
            o.globals = split_list(*v);
        else if (a == "--kind")
            o.kind = *v;
        else if (a == "--fields")
            o.fields = split_list(*v);
        else if (a == "--cwd")
            o.workdir = *v;
        else if (a == "--seed") {
            if (!to_u64(*v, o.seed)) {
                error = "--seed needs a number";
                return false;
            }
        } else if (a == "--width") {
            if (!to_u64(*v, n) || n < 100 || n > 8192) {
                error = "--width needs 100-8192";
                return false;
            }
            o.width = static_cast<int>(n);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

int run(const RunOptions& opt, const GameHooks& hooks, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    RunOptions o = opt;
    // Paths given on the command line are taken from where we were started.
    if (!o.script.empty()) o.script = fs::absolute(o.script, ec);
    o.out_dir = fs::absolute(o.out_dir, ec);
    if (!o.workdir.empty()) {
        fs::create_directories(o.workdir, ec);
        fs::current_path(o.workdir, ec);
        if (ec) {
            err << "cannot enter " << o.workdir.string() << ": " << ec.message() << "\n";
            return 2;
        }
    }
    const fs::path work = fs::current_path(ec);

    std::optional<tb::ScriptedInput> script;
    if (!o.script.empty()) {
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            err << "cannot read input script " << o.script.string() << "\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string why;
        script = tb::ScriptedInput::parse(ss.str(), &why);
        if (!script) {
            err << o.script.string() << ": " << why << "\n";
            return 2;
        }
    }

    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    tbsdl::SdlSession session;
    if (!session.ok()) {
        err << session.error() << "\n";
        return 3;
    }
    std::string why;
    auto window = tbsdl::SdlWindow::open("Tumbolt (headless)", o.width, o.height, true, &why);
    if (!window) {
        err << why << "\n";
        return 3;
    }

    const fs::path assets = tbsdl::find_asset_dir();
    if (assets.empty()) {
        err << "no asset folder found beside the program\n";
        return 4;
    }
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    if (auto e = tb::load_sprite_manifest(assets, sprites)) {
        err << *e << "\n";
        return 4;
    }
    if (auto e = tb::load_font_table(assets, fonts)) {
        err << *e << "\n";
        return 4;
    }
    tbsdl::SdlCanvas canvas(window->renderer(), sprites, fonts, o.width, o.height);
    window->attach_canvas(&canvas);
    if (auto e = tbsdl::load_graphics(assets, canvas)) {
        err << *e << "\n";
        return 4;
    }
    // Sound is kept by frames, as in logic tests, so a run is the same every time.
    tb::SoundTable sounds;
    tb::SoundBank bank;
    if (auto e = tbsdl::load_audio(assets, sounds, bank, 44100)) {
        err << *e << "\n";
        return 4;
    }
    tb::NullAudio audio(&sounds);

    tb::World& world = hooks.make(canvas, audio, sounds, assets, work);
    struct Finish {
        const GameHooks& h;
        ~Finish() {
            if (h.finish) h.finish();
        }
    } finish{hooks};
    world.rng().reseed(o.seed);
    if (script) world.set_input_source(&*script);
    Inspector inspector;
    if (hooks.inspect) hooks.inspect(inspector);

    const tb::RoomId room = o.room.empty() ? 0 : world.room_id(o.room);
    if (!world.room_def(room)) {
        err << "no room " << (o.room.empty() ? "at all" : o.room) << "\n";
        return 5;
    }
    world.enter_room(room);

    if (!o.png_frames.empty()) fs::create_directories(o.out_dir, ec);
    for (int i = 0; i < o.frames; ++i) {
        world.step_frame();
        const std::uint64_t f = world.frame();
        if (o.print_hash) {
            std::ostringstream h;
            h << "frame=" << f << " hash=" << std::hex << std::setw(16) << std::setfill('0')
              << world.state_hash();
            out << h.str() << "\n";
        }
        if (o.dump_frames.count(f)) {
            out << "frame=" << f << "\n";
            for (const auto& line : inspector.report(world, o.globals, o.kind, o.fields))
                out << line << "\n";
        }
        if (o.png_frames.count(f)) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%06llu.png",
                          static_cast<unsigned long long>(f));
            const fs::path file = o.out_dir / name;
            if (!tbsdl::write_png(file, canvas.screen_image())) {
                err << "cannot write " << file.string() << "\n";
                return 6;
            }
            out << "wrote " << file.string() << "\n";
        }
        if (world.quit_requested()) break;
    }
    return 0;
}

} // namespace tbh
