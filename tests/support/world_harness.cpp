/*
 * Drives a world one frame at a time from a fixed random seed, so that runs set up alike can be
 * compared. start puts the world in a room, script replaces its input, and the stepping methods
 * all advance it through step_frame.
 */
#include "tests/support/world_harness.hpp"

#include <stdexcept>
#include <string>

namespace tbtest {

WorldHarness::WorldHarness() {
    world.rng().reseed(12345);
}

tb::SpriteId WorldHarness::add_sprite(const char* name, int w, int h, int xo, int yo,
                                      tb::Shape shape) {
    tb::SpriteInfo s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.xorigin = xo;
    s.yorigin = yo;
    s.shape = std::move(shape);
    return sprites.add(std::move(s));
}

tb::RoomId WorldHarness::start(tb::RoomDef def) {
    const tb::RoomId r = world.add_room(std::move(def));
    world.enter_room(r);
    return r;
}

void WorldHarness::script(std::string_view text) {
    std::string err;
    script_ = tb::ScriptedInput::parse(text, &err);
    if (!script_) throw std::runtime_error("bad input script: " + err);
    // The world gets the script's address, so the script is kept in a member that outlives this
    // call.
    world.set_input_source(&*script_);
}

void WorldHarness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        world.step_frame();
}

bool WorldHarness::run_until(int max_frames, const std::function<bool()>& cond) {
    for (int i = 0; i < max_frames; ++i) {
        // Checking before stepping means a condition that already holds costs no frame; with
        // max_frames 3, it is tested up to four times.
        if (cond()) return true;
        world.step_frame();
    }
    return cond();
}

std::vector<std::uint64_t> WorldHarness::hash_trail(int frames) {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < frames; ++i) {
        world.step_frame();
        out.push_back(world.state_hash());
    }
    return out;
}

} // namespace tbtest
