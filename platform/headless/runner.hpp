#pragma once
// The headless runner: a given room, a given input script, N frames under SDL's offscreen
// video driver (Mesa's software OpenGL draws real frames), chosen frames written as PNG, and
// optionally the per-frame state hash and named values printed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "engine/world/world.hpp"
#include "platform/headless/inspect.hpp"

namespace tbh {

struct RunOptions {
    std::string room;             // empty: the first room the game registered
    std::filesystem::path script; // input script; empty: no input
    int frames = 1;
    std::set<std::uint64_t> png_frames;
    std::filesystem::path out_dir = ".";
    bool print_hash = false;
    std::set<std::uint64_t> dump_frames;
    std::vector<std::string> globals;
    std::string kind;
    std::vector<std::string> fields;
    std::filesystem::path workdir; // empty: stay where we are
    std::uint64_t seed = 1;
    int width = 1072, height = 603;
    /// Logic and draw steps on the null canvas: no window, no GPU work, no PNG frames. Texts are
    /// measured with the null canvas's fixed metric and pixel reads give black, so a screen that
    /// lays out by text width or reads pixels may take other turns than on the real canvas.
    bool null_canvas = false;
    /// Every this many frames (and after the last) a `stats` line: memory now and at its peak,
    /// frames per second since the previous line. 0: none.
    std::uint64_t stats_every = 0;
    std::filesystem::path assets; // empty: the asset folder beside the program
    /// After the last frame is presented, a `clock` line: the wall clock then, in nanoseconds
    /// since the epoch (scripts/startup-bench times the launch to the first picture with it).
    bool print_clock = false;
};

/// Parses the runner's command line; false and a message on a bad one.
bool parse_args(int argc, char** argv, RunOptions& o, std::string& error);
[[nodiscard]] std::string usage();

/// What the runner needs of the game: make it on the given services and register its rooms;
/// the particle system, if any, hangs off the world.
struct GameHooks {
    /// Builds the game; returns the world to run. Called once.
    std::function<tb::World&(tb::Canvas&, tb::Audio&, const tb::SoundTable&,
                             const std::filesystem::path& assets,
                             const std::filesystem::path& work)>
        make;
    /// Registers the game's globals, kinds and fields for printing.
    std::function<void(Inspector&)> inspect;
    /// Ends the game while the canvas it draws with still exists (objects free their
    /// run-time pictures through it).
    std::function<void()> finish;
    /// Runs before each frame, as the app's loop polls its services: replies and network
    /// events it posts reach the objects in that frame. Empty: nothing.
    std::function<void(tb::World&)> before_frame;
};

/// Runs; returns the process exit code. Output lines go to `out`, problems to `err`.
int run(const RunOptions& o, const GameHooks& hooks, std::ostream& out, std::ostream& err);

} // namespace tbh
