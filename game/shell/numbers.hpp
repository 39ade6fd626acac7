#pragma once
// Reading numbers from text that comes from outside (the save file, web replies).
#include <optional>
#include <string_view>

namespace game {

/// The finite number that `text` holds, blanks and a trailing CR around it allowed; nullopt
/// when it holds anything else.
[[nodiscard]] std::optional<double> parse_number(std::string_view text);

} // namespace game
