/*
 * Turns a tab-separated text file into an array of strings indexed by text id, and answers lookups
 * from two such arrays, one per language. A load checks the file's size, reads it whole and hands
 * it to the parser, which builds a local table and moves it out only once every line and every id
 * has passed. Success then sets the language's loaded flag, which a lookup tests before it
 * indexes. Failures come back as a result with a message, not as a log entry or a default text.
 */
#include "game/shell/texts.hpp"

#include <cstdint>
#include <optional>

#include "engine/io/files.hpp"

namespace game {

namespace {

// Lookups return a reference, so the empty answer has to be an object that outlives the call.
const std::string no_text{};

// The tables are a few kilobytes; anything far larger is not a text table.
constexpr std::uintmax_t max_file_size = 1 << 20;

std::string at_line(std::string_view source, size_t line, std::string_view what) {
    return std::string(source) + ":" + std::to_string(line) + ": " + std::string(what);
}

// Checks that `s` is well-formed UTF-8 with no control characters (C0, DEL or C1): a text
// is drawn as it stands, so a stray byte would show as a wrong glyph or none.
// Returns "" when the text is sound, else what is wrong with it.
std::string check_text(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // A lead byte starts at C2 because C0 and C1 could only begin overlong forms of ASCII.
            // For C3 B1, 0xC3 & 0x1F leaves 3, and the loop below makes (3 << 6) | 0x31 = 0xF1.
            cp = b & 0x1Fu;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0Fu;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07u;
            len = 4;
        } else {
            return "is not valid UTF-8";
        }
        // Refuses a sequence cut short by the end of the text, before the loop below could read
        // past it.
        if (i + len > s.size()) return "is not valid UTF-8";
        for (size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0u) != 0x80u) return "is not valid UTF-8";
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Two-byte overlongs are already out through the C2 limit. The longer ones show only after
        // decoding: E0 80 80 gives 0, far below 0x800. The upper limit is still needed, since F4
        // 90 80 80 decodes to 0x110000.
        const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return "is not valid UTF-8";
        }
        // Tests the decoded value, not the bytes, since a C1 control takes two of them: C2 85 is
        // 0x85. A tab counts as a control character as well, so a second tab on a line is refused
        // here.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return "holds a control character";
        i += len;
    }
    return {};
}

} // namespace

TextLoadResult parse_text_table(std::string_view content, std::string_view source, TextTable& out) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first line and spoil its id or its "//".
    if (content.starts_with(bom)) content.remove_prefix(bom.size());

    TextTable table{};
    std::array<bool, txt::count> seen{};
    size_t line_no = 0;
    while (!content.empty()) {
        ++line_no;
        const size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // A last line with no newline gives npos and takes all that remains, so the loop still
        // ends.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        // A CRLF checkout: no text holds a CR, so one at the end is the line end's.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with("//")) continue;

        const size_t tab = line.find('\t');
        const std::string_view id_text = line.substr(0, tab);
        // Three digits at most keep the sum below from overflowing an int. Leading zeros pass, so
        // "007" and "7" are the same id and count as a repeat.
        if (tab == std::string_view::npos || id_text.empty() || id_text.size() > 3 ||
            id_text.find_first_not_of("0123456789") != std::string_view::npos) {
            return {false, at_line(source, line_no, "expected a text id, a tab and the text")};
        }
        int id = 0;
        for (const char c : id_text)
            id = id * 10 + (c - '0');
        if (id >= txt::count) {
            return {false, at_line(source, line_no,
                                   "text id " + std::string(id_text) + " is out of range (0-" +
                                       std::to_string(txt::count - 1) + ")")};
        }
        const auto slot = static_cast<size_t>(id);
        if (seen[slot]) {
            return {false,
                    at_line(source, line_no, "text id " + std::to_string(id) + " appears twice")};
        }
        const std::string_view text = line.substr(tab + 1);
        if (text.empty()) {
            return {false, at_line(source, line_no, "text " + std::to_string(id) + " is empty")};
        }
        if (const std::string fault = check_text(text); !fault.empty()) {
            return {false, at_line(source, line_no, "text " + std::to_string(id) + " " + fault)};
        }
        seen[slot] = true;
        table[slot] = std::string(text);
    }
    // Runs after the whole file is read because the entries may come in any order.
    for (int id = 0; id < txt::count; ++id) {
        if (!seen[static_cast<size_t>(id)]) {
            return {false, std::string(source) + ": text id " + std::to_string(id) +
                               " is missing (every id from 0 to " + std::to_string(txt::count - 1) +
                               " needs a text)"};
        }
    }
    out = std::move(table);
    return {};
}

// `idioma` indexes both arrays unchecked, so callers must pass one of the language constants.
TextLoadResult TextTables::load(int idioma, const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // Asked before reading, so an oversized file is never pulled into memory. The error_code form
    // reports a missing file through `ec` instead of throwing.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return {false, name + ": cannot read the text table (" + ec.message() + ")"};
    if (size > max_file_size) return {false, name + ": too large for a text table"};

    const std::optional<std::string> content = tb::io::read_text_file(file);
    if (!content) return {false, name + ": cannot read the text table"};

    TextLoadResult r = parse_text_table(*content, name, tables_[static_cast<size_t>(idioma)]);
    if (r.ok) loaded_[static_cast<size_t>(idioma)] = true;
    return r;
}

TextLoadResult TextTables::cargar_spanish(const std::filesystem::path& assets) {
    return load(idioma_spanish, folder(assets) / "es.txt");
}

TextLoadResult TextTables::cargar_english(const std::filesystem::path& assets) {
    return load(idioma_english, folder(assets) / "en.txt");
}

TextLoadResult TextTables::cargar_idiomas(const std::filesystem::path& assets) {
    TextLoadResult es = cargar_spanish(assets);
    TextLoadResult en = cargar_english(assets);
    // With Spanish loaded, the English result is the whole answer, good or bad. With both failed,
    // the two messages are joined by a newline, Spanish first.
    if (es.ok) return en;
    if (!en.ok) es.error += "\n" + en.error;
    return es;
}

const std::string& TextTables::texto_idioma(int idioma, int id) const {
    // The checks must come before the casts, as a negative id would turn into a huge index.
    if (!loaded(idioma) || id < 0 || id >= txt::count) return no_text;
    return tables_[static_cast<size_t>(idioma)][static_cast<size_t>(id)];
}

} // namespace game
