#pragma once
// partida.sav: every setting and every piece of progress that outlives a run, 242 lines of one
// value each, in the working folder. The account password never stands in it: line 4 is always
// written empty and the password lives in the system's credential store.
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/global.hpp"

namespace game {

class Game;

inline constexpr std::string_view save_file_name = "partida.sav";
inline constexpr int save_file_lines = 242;
/// The credential store entry that holds the account password.
inline constexpr std::string_view password_entry = "tumbolt-account";

/// The file's text for these globals: 242 lines, each ended by a line feed.
[[nodiscard]] std::string texto_partida(const Global& g);
/// Restores the saved globals from the file's text. `stored_password` is the credential
/// store's entry, used when line 4 is empty. A short file reads its missing lines as 0 (or ""),
/// a line that holds no number as 0, and a value out of its range as its default; a text line
/// that is not valid UTF-8 or holds a control character (and a campaign character that is no
/// folder id) reads as "".
void leer_partida(Global& g, std::string_view text,
                  const std::optional<std::string>& stored_password);

/// Replaces partida.sav with the current globals (atomically: a failed or interrupted write
/// leaves the previous file whole) and keeps the password entry in step with cuenta_password.
/// Whether the file was written.
bool guardar_partida(Game& game);
/// Restores the saved globals, if the file exists. Only the file's first megabyte is read, so
/// the lines before a junk tail of any size still load. A file that is no save at all (it
/// cannot be read, or its first line is no number) is kept as partida.sav.bad, so the
/// defaults written next do not destroy it.
void cargar_partida(Game& game);
/// Deletes partida.sav and the password entry.
void borrar_partida(Game& game);

} // namespace game
