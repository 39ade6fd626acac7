#pragma once
// Replay files: a scene, a seed, an input script and the state trail the run must produce,
// one line per frame plus one line per instance per frame, so a mismatch names the frame,
// the instance and the field.
//
//   # free comment lines
//   scene <name>
//   seed <n>
//   frames <n>
//   input
//   <input script lines>
//   end
//   trail
//   <frame> room=<name> n=<instances> rng=<hex> hash=<hex>
//   <frame> #<creation index> <kind> x=<x> y=<y> hspeed=... vspeed=... alarm=<i:n,...>
//   [suspended=1] <fields>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/world.hpp"

namespace tbtest {

struct ReplayFile {
    std::vector<std::string> comments; // kept when the file is re-recorded
    std::string scene;
    std::uint64_t seed = 0;
    int frames = 0;
    std::string input;              // script lines, newline-terminated
    std::vector<std::string> trail; // empty when not yet recorded

    /// Parses a replay file; nullopt and a message for a malformed one.
    static std::optional<ReplayFile> parse(std::string_view text, std::string* error = nullptr);
    [[nodiscard]] std::string format() const;
};

/// The trail lines of the world's current frame.
std::vector<std::string> frame_trail(tb::World& w);

/// The first difference between two trails, as "frame F: ..." naming the instance and the
/// field; empty when they agree.
std::string first_difference(const std::vector<std::string>& expected,
                             const std::vector<std::string>& actual);

} // namespace tbtest
