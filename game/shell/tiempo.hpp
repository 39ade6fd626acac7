#pragma once
// The text form of a duration in frames (60 a second): minutes, two-digit seconds and ff, the
// sixtieths of a second counted in steps of 2.5 frames (00 to 23): 0:00:00, 0:00:23, 1:00:00.
#include <string>
#include <string_view>

namespace game {

/// The longest duration shown, 99999999:59:23; a longer one (or infinity) is shown as this.
constexpr double max_tiempo_frames = 3600.0 * 1e8 - 1;

[[nodiscard]] std::string normalizar_tiempo(double frames);
/// The same for a duration given as decimal text (a web reply); text that holds no number,
/// or a negative one, counts as 0 frames.
[[nodiscard]] std::string normalizar_tiempo(std::string_view frames);

} // namespace game
