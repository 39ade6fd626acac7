#pragma once
// Which platform's branches run: TUMBOLT_PLATFORM=android makes the phone paths (touch
// steering, on-screen keyboard, adverts, Back key) run on a desktop; anything else is desktop.
#include "engine/io/services.hpp"

namespace game {

[[nodiscard]] tb::io::Platform platform_from_environment();

} // namespace game
