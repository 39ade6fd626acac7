#pragma once
// Small scenes for the replay files: movers, collisions with solids, timers that spawn and
// suspend, and a player driven by scripted keys.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/world.hpp"

namespace tbtest {

using ReplayScene = std::function<void(tb::World&)>;

/// The scene's populate step, or nullptr for an unknown name.
const ReplayScene* replay_scene(std::string_view name);
std::vector<std::string> replay_scene_names();

} // namespace tbtest
