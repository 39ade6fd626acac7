#pragma once
#include <string>

namespace game {

/// Every shared global of the game, with its default. Start-up resets it; the save file
/// restores the saved ones. There are no C++ globals: each Game owns one of these.
struct Global {
};

} // namespace game
