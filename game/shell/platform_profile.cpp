/*
 * Selects Android only when TUMBOLT_PLATFORM is exactly "android", in lower case; an unset
 * variable gives Desktop.
 */
#include "game/shell/platform_profile.hpp"

#include <cstdlib>
#include <string_view>

namespace game {

tb::io::Platform platform_from_environment() {
    const char* v = std::getenv("TUMBOLT_PLATFORM");
    return (v && std::string_view(v) == "android") ? tb::io::Platform::Android
                                                   : tb::io::Platform::Desktop;
}

} // namespace game
