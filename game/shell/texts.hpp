#pragma once
// The two text tables, Spanish and English, and their lookup `texto_idioma`.
//
// The tables live in assets/texts/es.txt and en.txt, read once at start-up by
// `cargar_idiomas` and never changed afterwards. Each file holds one entry a line: the text
// id, one tab, then the text up to the end of the line; blank lines and lines starting with
// "//" are skipped. '#' in a text is a line break when it is drawn, and blanks at either end
// belong to the text (some texts are pieces joined with a number or a name).
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/shell/text_ids.hpp"

namespace game {

/// The languages, as `idioma` holds them.
inline constexpr int idioma_spanish = 0;
inline constexpr int idioma_english = 1;
inline constexpr int idioma_count = 2;

/// One language's texts, indexed by text id.
using TextTable = std::array<std::string, txt::count>;

/// How a load went; on failure `error` names the file, the line and the fault.
struct TextLoadResult {
    bool ok = true;
    std::string error{};
};

/// Reads a whole table from the content of its file. `source` names the file in the error.
/// Refuses a line that is not "id<TAB>text", an id outside 0-311 or given twice, a missing
/// id, an empty text, control characters and bytes that are not UTF-8. A leading byte-order
/// mark and CRLF line ends are accepted. On failure `out` is left as it was.
[[nodiscard]] TextLoadResult parse_text_table(std::string_view content, std::string_view source,
                                              TextTable& out);

/// Both text tables. A Game owns one; start-up fills it before anything is drawn.
class TextTables {
  public:
    /// The folder of the table files under the assets folder.
    static std::filesystem::path folder(const std::filesystem::path& assets) {
        return assets / "texts";
    }

    /// Loads Spanish (es.txt), then English (en.txt), from the assets folder. Both are tried
    /// even when the first fails; the result reports every failure. A table that fails to
    /// load keeps what it held before (nothing, at start-up), and its lookups give "".
    [[nodiscard]] TextLoadResult cargar_idiomas(const std::filesystem::path& assets);
    [[nodiscard]] TextLoadResult cargar_spanish(const std::filesystem::path& assets);
    [[nodiscard]] TextLoadResult cargar_english(const std::filesystem::path& assets);

    /// The text `id` in language `idioma` (0 Spanish, 1 English). An id or a language out of
    /// range, or a table that never loaded, gives "": a missing text never stops the game.
    [[nodiscard]] const std::string& texto_idioma(int idioma, int id) const;

    [[nodiscard]] bool loaded(int idioma) const {
        return idioma >= 0 && idioma < idioma_count && loaded_[static_cast<size_t>(idioma)];
    }

  private:
    TextLoadResult load(int idioma, const std::filesystem::path& file);

    std::array<TextTable, idioma_count> tables_{};
    std::array<bool, idioma_count> loaded_{};
};

} // namespace game
