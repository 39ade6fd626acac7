#pragma once
// Settings fixed when the game is built.
#include <string_view>

namespace game::build {

/// The advert units of the phone build (the advert service on other systems ignores them).
inline constexpr std::string_view banner_unit_id = "tumbolt-banner";
inline constexpr std::string_view interstitial_unit_id = "tumbolt-interstitial";

} // namespace game::build
