/*
 * Reads a whole asset file into memory and hands it to the table's parser; an empty optional means
 * success, and a parse error comes back with the file path in front.
 */
#include "engine/draw/asset_tables.hpp"

#include <fstream>
#include <sstream>

namespace tb {

namespace {
// Binary mode keeps line endings as stored. If the file can't be opened, `out` is left untouched
// and the message is returned.
std::optional<std::string> read_all(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "missing file " + file.string();
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return std::nullopt;
}
} // namespace

std::optional<std::string> load_sprite_manifest(const std::filesystem::path& assets,
                                                SpriteTable& t) {
    const auto file = assets / "sprites" / "manifest";
    std::string text;
    if (auto e = read_all(file, text)) return e;
    if (auto e = t.parse(text)) return file.string() + ": " + *e;
    return std::nullopt;
}

std::optional<std::string> load_font_table(const std::filesystem::path& assets, FontTable& t) {
    const auto file = assets / "fonts" / "fonts";
    std::string text;
    if (auto e = read_all(file, text)) return e;
    if (auto e = t.parse(text)) return file.string() + ": " + *e;
    return std::nullopt;
}

} // namespace tb
