/*
 * Runs the game without a visible window for a set number of frames and prints or saves what was
 * asked for about them. parse_args turns the command line into RunOptions; run then settles paths,
 * loads the input script and asset tables, and builds either a null canvas or an SDL one. Both
 * paths end in run_frames, which has the hooks make the world, steps it and writes hashes, dumps,
 * pictures and statistics. A CanvasEnd carries the few things that differ between the canvases.
 * Failures are told apart by exit code: 2 for the working folder or script, 3 for SDL or the
 * window, 4 for assets, 5 for the room and 6 for a picture.
 */
#include "platform/headless/runner.hpp"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
// Empty items are dropped, so "a,,b," gives a and b, and an empty string gives an empty list.
std::vector<std::string> split_list(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string item; std::getline(ss, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// The whole text has to be a number: from_chars stops at the first character it cannot use, so
// "12x" fails the pointer test, while "", "-1" and values beyond 64 bits fail with an error code.
// v keeps its old value on those errors.
bool to_u64(const std::string& s, std::uint64_t& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// Frame numbers start at 1, so 0 is refused. Duplicates collapse in the set, and numbers read
// before a bad item stay in out, which is harmless because parse_args then gives up.
bool frame_list(const std::string& s, std::set<std::uint64_t>& out) {
    for (const auto& item : split_list(s)) {
        std::uint64_t v = 0;
        if (!to_u64(item, v) || v == 0) return false;
        out.insert(v);
    }
    return true;
}
} // namespace

// Written by hand beside parse_args, so an option added there needs its text here too.
std::string usage() {
    return "usage: tumbolt_headless [--room NAME] [--script FILE] [--frames N] [--png F1,F2,...] "
           "[--out DIR]\n"
           "                        [--hash] [--dump F1,F2,...] [--globals a,b] [--kind NAME] "
           "[--fields x,y]\n"
           "                        [--cwd DIR] [--seed N] [--width W] [--null-canvas] "
           "[--stats N]\n"
           "                        [--assets DIR] [--clock]\n"
           "  --null-canvas  logic and draw steps without a window or GPU work (long runs)\n"
           "  --stats N      every N frames: memory now and at its peak, frames per second\n"
           "  --fields       engine fields, or any field the kind hashes, by name; * lists those\n"
           "  --clock        after the last frame: the wall clock in nanoseconds since the epoch\n";
}

// False means the program should not run: error then holds the reason, or is empty when help was
// asked for, which lets the caller tell the two apart. Options are applied as they are met, so o
// may be partly filled on failure. A repeated single-value option keeps the last value, while
// repeated --png and --dump lists add up.
bool parse_args(int argc, char** argv, RunOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        // Options without a value must be handled and left with continue before value() is called
        // below; otherwise they would swallow the argument after them.
        if (a == "--hash") {
            o.print_hash = true;
            continue;
        }
        if (a == "--null-canvas") {
            o.null_canvas = true;
            continue;
        }
        if (a == "--clock") {
            o.print_clock = true;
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
            // The upper bound also keeps the cast to int below in range.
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
        } else if (a == "--stats") {
            // Zero is refused because Stats takes an interval of 0 to mean that no lines are
            // wanted.
            if (!to_u64(*v, o.stats_every) || o.stats_every == 0) {
                error = "--stats needs a count of 1 or more";
                return false;
            }
        } else if (a == "--assets")
            o.assets = *v;
        else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Checked after the loop so that the order of the two options does not matter. The null canvas
    // has no screen pixels to save, and the run would otherwise stop at the first requested
    // picture.
    if (o.null_canvas && !o.png_frames.empty()) {
        error = "--png needs the real canvas (leave out --null-canvas)";
        return false;
    }
    return true;
}

namespace {

/// Resident memory now and at its peak, in KiB, as the kernel counts them.
struct Memory {
    // Both stay 0 when the status file cannot be read or lacks the lines.
    long now_kib = 0, peak_kib = 0;
};
Memory memory() {
    Memory m;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        // Both prefixes are six characters long, which is the offset used below. For "VmRSS:
        // 5120 kB" strtol skips the blanks, reads 5120 and stops at the unit.
        long* into = line.rfind("VmRSS:", 0) == 0   ? &m.now_kib
                     : line.rfind("VmHWM:", 0) == 0 ? &m.peak_kib
                                                    : nullptr;
        if (into) *into = std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return m;
}

/// The `stats` lines: memory and the frame rate since the previous line, by the wall clock.
class Stats {
  public:
    explicit Stats(std::uint64_t every) : every_(every) {}
    // Prints at each multiple of the interval and at the last frame. With an interval of 100 and
    // 250 frames, lines come at 100, 200 and 250, and the last rate covers only the 50 frames
    // since the line before. A frame number already reported is skipped, so the rate is never
    // worked out over zero frames.
    void after_frame(std::uint64_t frame, bool last, std::ostream& out) {
        if (every_ == 0 || (frame % every_ != 0 && !last) || frame == reported_) return;
        // The steady clock does not jump when the system time is set, which would spoil the rate.
        const auto now = std::chrono::steady_clock::now();
        const double secs = std::chrono::duration<double>(now - since_).count();
        const Memory m = memory();
        out << "stats frame=" << frame << " rss_kib=" << m.now_kib << " peak_kib=" << m.peak_kib
            << " fps=" << std::fixed << std::setprecision(1)
            << (secs > 0 ? static_cast<double>(frame - reported_) / secs : 0.0) << std::defaultfloat
            << "\n";
        // The next interval starts from the time taken before the memory was read and the line
        // printed, so that work counts towards the next rate.
        since_ = now;
        reported_ = frame;
    }

  private:
    std::uint64_t every_;
    std::uint64_t reported_ = 0;
    // The first interval starts when the object is made, which run_frames does after the room is
    // entered, so loading is not counted in the first rate.
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

/// The wall clock in nanoseconds since the epoch, comparable with `date +%s%N`.
long long wall_clock_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// How often the runner waits for OpenGL to finish drawing (see run).
constexpr std::uint64_t finish_every = 4;

/// The null canvas with one thing more: a manifest sprite's pixels, when asked for, are its
/// SVG rasterised in memory, so what a run saves from them (the built-in characters' doodles
/// written on a first run) is the same as on the real canvas.
class NullCanvasWithPictures : public tb::NullCanvas {
  public:
    NullCanvasWithPictures(tb::SpriteTable& s, const tb::FontTable& f, std::filesystem::path dir)
        : NullCanvas(s, f), dir_(std::move(dir)) {}
    [[nodiscard]] tb::Image image_from_sprite(tb::SpriteId s, int sub) const override {
        // An unknown sprite, one without a name or one without frames has no file to look for, and
        // the frame check also keeps the modulo below from dividing by zero.
        const tb::SpriteInfo* info = sprites().get(s);
        if (!info || info->name.empty() || info->frames <= 0)
            return NullCanvas::image_from_sprite(s, sub);
        // Wraps any index into range, negative ones included: with 4 frames, -1 gives (-1 + 4) % 4
        // = 3 and 5 gives 1.
        sub = ((sub % info->frames) + info->frames) % info->frames;
        std::filesystem::path file = dir_ / (info->name + "_" + std::to_string(sub) + ".svg");
        // A sprite with one frame may be stored with or without the "_0" ending; the numbered file
        // is preferred. The error code form of exists keeps a file system error from throwing.
        std::error_code ec;
        if (info->frames == 1 && !std::filesystem::exists(file, ec))
            file = dir_ / (info->name + ".svg");
        auto img = tbsdl::load_svg(file, info->width, info->height);
        return img ? *img : NullCanvas::image_from_sprite(s, sub);
    }

  private:
    std::filesystem::path dir_;
};

/// What the frame loop needs of the canvas it runs on beyond tb::Canvas.
struct CanvasEnd {
    // Either function may be empty, as on the null canvas, so run_frames tests each before calling
    // it.
    std::function<void()> end_frame;                  // ends the frame (present or nothing)
    std::function<std::optional<tb::Image>()> screen; // the frame's pixels, if there are any
};

// Shared by both canvases. The canvas, script and paths belong to run and outlive this call; the
// sound table and audio live here and must last as long as the world uses them.
int run_frames(const RunOptions& o, const GameHooks& hooks, tb::Canvas& canvas,
               const CanvasEnd& end, const std::filesystem::path& assets,
               const std::filesystem::path& work, std::optional<tb::ScriptedInput>& script,
               std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    // Sound is kept by frames, as in logic tests, so a run is the same every time; nothing is
    // heard, so nothing is rendered, only each sound's length is worked out.
    tb::SoundTable sounds;
    if (auto e = tb::load_sound_table(assets, sounds, 44100)) {
        err << *e << "\n";
        return 4;
    }
    tb::NullAudio audio(&sounds);

    tb::World& world = hooks.make(canvas, audio, sounds, assets, work);
    // Calls the finish hook on every way out from here on, early error returns included. It is
    // declared after the sound table and audio, so the hook runs while both still exist.
    struct Finish {
        const GameHooks& h;
        ~Finish() {
            if (h.finish) h.finish();
        }
    } finish{hooks};
    // Seed and input are set before the room is entered, so any random numbers drawn on entering
    // it already follow --seed.
    world.rng().reseed(o.seed);
    if (script) world.set_input_source(&*script);
    Inspector inspector;
    if (hooks.inspect) hooks.inspect(inspector);

    // Without a name the run starts in room 0. The definition is checked before entering because
    // the name may be unknown or the game may have no rooms.
    const tb::RoomId room = o.room.empty() ? 0 : world.room_id(o.room);
    if (!world.room_def(room)) {
        err << "no room " << (o.room.empty() ? "at all" : o.room) << "\n";
        return 5;
    }
    world.enter_room(room);

    std::error_code ec;
    // The error code is not looked at here: if the folder cannot be made, writing the first
    // picture fails and ends the run with 6.
    if (!o.png_frames.empty()) fs::create_directories(o.out_dir, ec);
    Stats stats(o.stats_every);
    for (int i = 0; i < o.frames; ++i) {
        if (hooks.before_frame) hooks.before_frame(world);
        world.step_frame();
        if (end.end_frame) end.end_frame();
        // Read after the step, so the hash, dump and picture of one pass all carry the same number
        // and show the state that step left behind.
        const std::uint64_t f = world.frame();
        if (o.print_hash) {
            // Formatted in a stream of its own so that hex and the zero fill do not stick to out
            // and change later numbers. A hash of 0xab prints as 00000000000000ab.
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
            // Six digits keep the files in order by name up to frame 999999; longer numbers simply
            // widen. Even a 20-digit number needs 31 bytes with the ending null, so 32 are enough.
            char name[32];
            std::snprintf(name, sizeof name, "frame_%06llu.png",
                          static_cast<unsigned long long>(f));
            const fs::path file = o.out_dir / name;
            const std::optional<tb::Image> img = end.screen ? end.screen() : std::nullopt;
            if (!img || !tbsdl::write_png(file, *img)) {
                err << "cannot write " << file.string() << "\n";
                return 6;
            }
            out << "wrote " << file.string() << "\n";
        }
        // A quit request makes this the last frame whatever the requested count. It is looked at
        // after the outputs above, so the frame in which the game quits is still hashed, dumped
        // and saved.
        const bool last = i + 1 == o.frames || world.quit_requested();
        // The clock comes before the statistics so that reading memory is not part of the time,
        // and endl flushes it at once for a program waiting on the output.
        if (last && o.print_clock) out << "clock " << wall_clock_ns() << std::endl;
        stats.after_frame(f, last, out);
        if (world.quit_requested()) break;
    }
    return 0;
}

} // namespace

// The order of the steps matters: paths are made absolute before the working folder changes, and
// the script and assets are checked before a canvas is built, so bad input ends the run without
// starting SDL.
int run(const RunOptions& opt, const GameHooks& hooks, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    RunOptions o = opt;
    // Paths given on the command line are taken from where we were started.
    if (!o.script.empty()) o.script = fs::absolute(o.script, ec);
    if (!o.assets.empty()) o.assets = fs::absolute(o.assets, ec);
    o.out_dir = fs::absolute(o.out_dir, ec);
    if (!o.workdir.empty()) {
        // A failure here is not reported by itself: current_path sets the same error code again,
        // and a folder that could not be made shows up as one that cannot be entered.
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
        // Binary mode hands the parser the bytes as they are in the file, without line ending
        // conversion.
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

    // A given folder is used as it is, with no search if it turns out wrong. The sprite manifest
    // serves as the sign that this really is an asset folder.
    const fs::path assets = o.assets.empty() ? tbsdl::find_asset_dir() : o.assets;
    if (assets.empty() || !fs::exists(assets / "sprites" / "manifest", ec)) {
        err << (o.assets.empty() ? std::string("no asset folder found beside the program")
                                 : "no sprite manifest in " + assets.string())
            << "\n";
        return 4;
    }
    // Both tables are declared before either canvas, which is built from them, so they are
    // destroyed after it.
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

    // Returns before anything of SDL is started. The empty CanvasEnd means there is nothing to
    // present and no screen to read.
    if (o.null_canvas) {
        NullCanvasWithPictures canvas(sprites, fonts, assets / "sprites");
        canvas.set_screen_size(o.width, o.height);
        return run_frames(o, hooks, canvas, {}, assets, work, script, out, err);
    }

    // A driver chosen in the environment wins. The hint has to be set before the session below,
    // because SDL picks its video driver when video starts.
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
    // The canvas draws through the window's renderer, so it is declared after the window and
    // destroyed before it.
    tbsdl::SdlCanvas canvas(window->renderer(), sprites, fonts, o.width, o.height);
    window->attach_canvas(&canvas);
    if (auto e = tbsdl::load_graphics(assets, canvas)) {
        err << *e << "\n";
        return 4;
    }
    // Ending each frame hands SDL's queued draw commands to OpenGL and lets both reuse their
    // buffers; a frame never ended keeps its commands, and memory grows with the run. Every few
    // frames the runner also waits for the drawing to be done, so frames cannot pile up in the
    // software OpenGL's queue when its threads fall behind (each holds its scene's memory),
    // while the frames between still overlap with the drawing.
    std::uint64_t ended = 0;
    // The lambdas hold references to canvas and ended, which both outlast run_frames. Counting
    // before the test makes the waits fall on the 4th, 8th and 12th ended frame and so on.
    const CanvasEnd end{[&canvas, &ended] {
                            canvas.present();
                            if (++ended % finish_every == 0) canvas.finish();
                        },
                        [&canvas]() -> std::optional<tb::Image> { return canvas.screen_image(); }};
    return run_frames(o, hooks, canvas, end, assets, work, script, out, err);
}

} // namespace tbh
