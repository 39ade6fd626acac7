/*
 * Keeps each character as a folder holding a text file of name and colours and a PNG of its
 * drawing. Loading turns a path text into a folder, then reads the two files independently, so one
 * that is missing or malformed leaves its defaults without spoiling the other. Saving encodes both
 * in memory first and replaces the folder as a unit, under a newly picked number or over an
 * existing one. Reader and writer share one field table, so the text format is defined in a single
 * place.
 */
#include "game/characters/carpeta_personaje.hpp"

#include <array>
#include <system_error>
#include <vector>

#include "engine/io/files.hpp"
#include "game/shell/game.hpp"

namespace fs = std::filesystem;

namespace game {

namespace {

constexpr const char* linea_magica = "#TUMBOLT CHARACTER#";
constexpr const char* linea_fin = "#END#";
constexpr const char* data_txt = "data.txt";
constexpr const char* surface_png = "surface.png";

// Anything larger is no file of ours: read as malformed rather than held in memory.
constexpr std::uintmax_t max_data_txt = 64 * 1024;
constexpr std::uintmax_t max_surface_png = 8 * 1024 * 1024;
// Bounds the decoded size, which the file limit cannot do: a small, well compressed PNG may
// declare enormous sides.
constexpr std::uint32_t max_png_lado = 4096;

// Lines 3 to 10: prefix and the field it fills (in file order).
struct LineaCampo {
    const char* prefijo;
    tb::Color colores_personaje::*color; // nullptr: the name
};
constexpr std::array<LineaCampo, 8> campos{{
    {"#NAME=", nullptr},
    {"#FACE=", &colores_personaje::color_cabeza},
    {"#BODY=", &colores_personaje::color_camiseta},
    {"#ARMS=", &colores_personaje::color_mangas},
    {"#BOTTOM=", &colores_personaje::color_pantalones},
    {"#LEGS=", &colores_personaje::color_piernas},
    {"#HANDS=", &colores_personaje::color_manos},
    {"#SHOES=", &colores_personaje::color_zapatos},
}};

// A colour's text: an optional sign and decimal digits, clamped to 24 bits; anything else 0.
tb::Color leer_color(std::string_view s) {
    bool negativo = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negativo = s[i++] == '-';
    // Empty text and a lone sign both end up here.
    if (i == s.size()) return 0;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        // Later characters are still checked, so "99999999x" gives 0, while a long run of nines
        // stops at 99999999 and is clamped below. However many digits come, v cannot overflow.
        if (v <= 16777215) v = v * 10 + (s[i] - '0'); // stops growing once past the bound
    }
    return tb::clamp_color(negativo ? -v : v);
}

// The views point into the given text, which must outlive them. A final newline adds no empty
// line: "a\n" gives one line, "a\n\nb" gives three. One carriage return is dropped per line, so
// CRLF files read the same.
std::vector<std::string_view> lineas(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view l = text.substr(0, nl);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        out.push_back(l);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

// A size that cannot be read counts as 0, which passes any upper limit; callers test that the file
// exists first.
std::uintmax_t tamano(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// Looks at the link itself, not its target, so a dangling link still counts as a taken name.
bool existe_entrada(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Width and height from a PNG's header, so that a hostile file is refused before decoding.
bool cabecera_png_aceptable(const std::vector<std::uint8_t>& b) {
    static constexpr std::uint8_t firma[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // chunk type, 4 each of width and height.
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (b[i] != firma[i]) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    // PNG numbers are big-endian: bytes 00 00 01 00 read as 256.
    auto be32 = [&](std::size_t o) {
        return (std::uint32_t{b[o]} << 24) | (std::uint32_t{b[o + 1]} << 16) |
               (std::uint32_t{b[o + 2]} << 8) | std::uint32_t{b[o + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    return w > 0 && h > 0 && w <= max_png_lado && h <= max_png_lado;
}

std::optional<tb::Image> leer_surface_png(const fs::path& file, const tb::ImageCodec* codec) {
    if (!codec || !tb::io::file_exists(file) || tamano(file) > max_surface_png) return std::nullopt;
    auto bytes = tb::io::read_binary_file(file);
    if (!bytes || !cabecera_png_aceptable(*bytes)) return std::nullopt;
    auto img = codec->decode_png(*bytes);
    if (!img || img->empty()) return std::nullopt;
    return normalizar_garabato(*img);
}

} // namespace

std::string ruta_players(std::string_view id) {
    return std::string(prefijo_players) + std::string(id);
}

// Reduces the spellings of a reference to one folder: "./Players/12" becomes ".\Players\12", then
// "Players\12", then "12", the same as a bare "12". The two Temp names resolve directly under work
// instead of under Players.
std::optional<fs::path> carpeta_personaje(const fs::path& work, std::string_view ref) {
    // Accept either separator, so texts written on one platform read on another.
    std::string t(ref);
    for (char& ch : t)
        if (ch == '/') ch = '\\';
    std::string_view v = t;
    if (v.starts_with(".\\")) v.remove_prefix(2);
    if (v == "Temp0" || v == "Temp1") return work / std::string(v);
    if (v.starts_with("Players\\")) v.remove_prefix(8);
    return tb::io::child_by_id(work / carpeta_players, v);
}

std::string limpiar_nombre(std::string_view nombre) {
    std::string out;
    out.reserve(nombre.size());
    for (const char ch : nombre) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative
        // and drop them, breaking UTF-8 names. Dropping newlines keeps a name from adding lines to
        // the data file.
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7f) continue;
        out.push_back(ch);
    }
    return out;
}

datos_personaje leer_data_txt(std::string_view text) {
    const std::vector<std::string_view> l = lineas(text);
    // Reading past the end of a short file gives empty lines.
    auto linea = [&](std::size_t n) { return n <= l.size() ? l[n - 1] : std::string_view{}; };
    // Stays at its defaults and is what each failed check returns, so a half-read file never leaks
    // some of its fields.
    datos_personaje d;
    if (linea(1) != linea_magica || !linea(2).empty()) return d;
    datos_personaje leidos;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const std::string_view s = linea(3 + i);
        // The prefix itself is not compared: only its length is skipped.
        const std::size_t k = std::string_view(campos[i].prefijo).size();
        // For "#NAME=Ana" k is 6 and the value is "Ana". A line no longer than its prefix gives an
        // empty value, hence colour 0 or an empty name.
        const std::string_view valor = s.size() > k ? s.substr(k) : std::string_view{};
        if (campos[i].color)
            leidos.colores.*campos[i].color = leer_color(valor);
        else
            leidos.nombre = limpiar_nombre(valor);
    }
    if (!linea(11).empty() || linea(12) != linea_fin) return d;
    leidos.validos = true;
    return leidos;
}

// Writes the twelve lines that leer_data_txt expects. Colours are clamped and the name cleaned
// here too, so the values read back are the ones written.
std::string escribir_data_txt(std::string_view nombre, const colores_personaje& c) {
    std::string out;
    out += linea_magica;
    out += "\n\n";
    for (const LineaCampo& campo : campos) {
        out += campo.prefijo;
        if (campo.color)
            out += std::to_string(tb::clamp_color(c.*campo.color));
        else
            out += limpiar_nombre(nombre);
        out += '\n';
    }
    out += '\n';
    out += linea_fin;
    out += '\n';
    return out;
}

ficha_personaje load_character(Game& game, std::string_view carpeta) {
    ficha_personaje f;
    f.garabato = {game.canvas().sprites().find(spr_garabato_vacio), 0};
    const auto dir = carpeta_personaje(game.paths.work, carpeta);
    if (!dir) return f;

    const fs::path data = *dir / data_txt;
    if (tb::io::file_exists(data) && tamano(data) <= max_data_txt) {
        if (auto text = tb::io::read_text_file(data)) {
            datos_personaje d = leer_data_txt(*text);
            f.nombre = std::move(d.nombre);
            f.colores = d.colores;
            f.datos_validos = d.validos;
        }
    }

    if (auto img = leer_surface_png(*dir / surface_png, game.services.images)) {
        tb::Canvas& c = game.canvas();
        const tb::SpriteId s = c.sprite_create_from_image(*img, 0, 0);
        if (s != tb::no_sprite) {
            f.garabato_propio = SpriteOwner(c, s);
            f.garabato = {s, 0};
        }
        // Moved only now because creating the sprite reads the image. The pixels are kept and the
        // drawing counts as read even when no sprite could be made; garabato then still shows the
        // empty one.
        f.garabato_pixeles = std::move(*img);
        f.garabato_leido = true;
    }
    return f;
}

namespace {
// Both files, all or nothing: a failure or a kill leaves the old pair (or no folder at all).
bool escribir_personaje(const fs::path& carpeta, std::string_view namae,
                        const colores_personaje& colores, const tb::Image& garabato,
                        const tb::ImageCodec& codec) {
    // Encode first: a picture that cannot be encoded leaves the folder untouched.
    const auto png = codec.encode_png(normalizar_garabato(garabato));
    if (!png || png->empty()) return false;
    const std::string data = escribir_data_txt(namae, colores);
    const std::array<tb::io::FolderFile, 2> files{{
        {data_txt, data},
        {surface_png, std::string_view(reinterpret_cast<const char*>(png->data()), png->size())},
    }};
    return tb::io::replace_folder_atomic(carpeta, files);
}
} // namespace

// Only rewrites: a folder that does not exist is refused, not created.
bool escribir_carpeta_personaje(const fs::path& carpeta, std::string_view namae,
                                const colores_personaje& colores, const tb::Image& garabato,
                                const tb::ImageCodec& codec) {
    if (!tb::io::folder_exists(carpeta)) return false;
    return escribir_personaje(carpeta, namae, colores, garabato, codec);
}

// Counts down and takes the highest free number: were the starting constant 100, it would try 99,
// then 98, and so on to 0. A freed number can therefore be given out again. Empty when all are
// taken.
std::optional<std::string> siguiente_id_personaje(const fs::path& players) {
    for (int n = primera_id_personaje - 1; n >= 0; --n) {
        std::string id = std::to_string(n);
        if (!existe_entrada(players / id)) return id;
    }
    return std::nullopt;
}

std::optional<std::string> save_character(Game& game, std::string_view namae,
                                          const colores_personaje& colores,
                                          const tb::Image& garabato,
                                          std::string_view archivo_editor) {
    if (!game.services.images) return std::nullopt;
    const fs::path players = game.paths.work / carpeta_players;
    if (!tb::io::make_folder(players)) return std::nullopt;

    if (archivo_editor.empty()) {
        const auto id = siguiente_id_personaje(players);
        if (!id) return std::nullopt;
        // The folder appears whole with both files, or not at all.
        if (!escribir_personaje(players / *id, namae, colores, garabato, *game.services.images))
            return std::nullopt;
        return id;
    }

    // An existing folder, named by its path text; only a decimal id under Players is taken.
    const auto dir = carpeta_personaje(game.paths.work, archivo_editor);
    // The parent test turns away the two Temp folders, which carpeta_personaje accepts but which
    // lie directly under work.
    if (!dir || dir->parent_path() != players || !tb::io::folder_exists(*dir)) return std::nullopt;
    if (!escribir_carpeta_personaje(*dir, namae, colores, garabato, *game.services.images))
        return std::nullopt;
    return dir->filename().string();
}

bool borrar_carpeta_personaje(Game& game, std::string_view id) {
    const auto dir = tb::io::child_by_id(game.paths.work / carpeta_players, id);
    if (!dir || !tb::io::folder_exists(*dir)) return false;
    // Both removals run before either result is tested, so a failure on the picture does not keep
    // the data file from being removed. The folder itself goes only if both succeeded.
    const bool png = tb::io::remove_file(*dir / surface_png);
    const bool data = tb::io::remove_file(*dir / data_txt);
    return png && data && tb::io::remove_folder(*dir);
}

} // namespace game
