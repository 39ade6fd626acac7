#pragma once
// Settings fixed when the game is built.
#include <string_view>

namespace game::build {

/// The advert units of the phone build (the advert service on other systems ignores them).
inline constexpr std::string_view banner_unit_id = "tumbolt-banner";
inline constexpr std::string_view interstitial_unit_id = "tumbolt-interstitial";

/// The two base addresses of the web service: our own service on loopback unless the build
/// names others. Any base that is not loopback must be https, since every body carries the
/// account password.
inline constexpr std::string_view base_servicio_1 = "http://127.0.0.1:48731";
inline constexpr std::string_view base_servicio_2 = "http://127.0.0.1:48732";

} // namespace game::build
