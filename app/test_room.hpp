#pragma once
// The platform test room shown until the game's own rooms exist: sprites, shapes, text in
// both languages' letters, a particle burst every second, the menu music; Escape quits.
#include "engine/draw/particles.hpp"
#include "engine/world/world.hpp"

namespace app {

/// Registers `rm_platform_test`; its objects use `particles` for their bursts and it starts
/// `music` looped unless it is already playing.
tb::RoomId add_test_room(tb::World& w, tb::ParticleSystem& particles, tb::SoundId music);

} // namespace app
