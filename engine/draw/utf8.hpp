#pragma once
// UTF-8 helpers for drawn text, free of any platform library.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

/// Upper-cases a UTF-8 text: ASCII, the Latin-1 letters (á é í ó ú ü ñ ç à ...; ÿ becomes Ÿ)
/// and Latin Extended-A. Other characters, and broken bytes, pass through unchanged. The
/// German ß stays as it is (it has no one-letter capital here).
[[nodiscard]] std::string utf8_upper(std::string_view text);
/// Number of code points in a UTF-8 text (broken bytes count one each).
[[nodiscard]] std::size_t utf8_length(std::string_view text);
/// Decodes the code point at `pos` and moves `pos` past it; a broken byte gives U+FFFD and
/// moves one byte.
char32_t utf8_next(std::string_view text, std::size_t& pos);
void utf8_append(std::string& out, char32_t cp);

/// The lines of a drawn text: '#' (and '\n') break lines, and "\#" stands for a '#' itself.
[[nodiscard]] std::vector<std::string> text_lines(std::string_view text);
/// The text with every '#' kept as a letter ("\#"), for texts from outside (a character's
/// name) that must stay on one line when drawn.
[[nodiscard]] std::string literal_text(std::string_view text);

} // namespace tb
