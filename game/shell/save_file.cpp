#include "game/shell/save_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/draw/utf8.hpp"
#include "engine/io/files.hpp"
#include "game/shell/game.hpp"
#include "game/shell/numbers.hpp"

namespace game {

namespace {

// A whole number as plain decimal text, anything else with two decimals (only the touch gain
// can be one): -1, 0, 999, 1.50, 0.37.
std::string number_text(double v) {
    char buf[64];
    if (std::nearbyint(v) == v && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::llround(v)));
    else
        std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// A text value holds no line break: one would shift every later line.
std::string text_line(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\n' && c != '\r') out.push_back(c);
    return out;
}

// Whether a text line read from the file may stand as a text value: valid UTF-8 with no
// control character.
bool texto_limpio(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t cp = tb::utf8_next(s, pos);
        if (cp == 0xFFFD && pos - start == 1) return false; // a broken byte
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
    }
    return true;
}

// What a value out of its range reads as.
enum class OutOfRange { Default, Clamp };

// The file's lines, in order. Writer and reader both walk this one list, so they cannot drift.
template <class G, class Text, class Int, class Real>
void each_line(G& g, Text text, Int whole, Real real) {
    whole(g.idioma, 0, 1, 0, OutOfRange::Default);
    text(g.aventura_personaje_elegido);
    text(g.cuenta_nombre);
    text(g.cuenta_password); // line 4: the password rule (written empty)
    whole(g.cancion_por_defecto, 0, 4, 0, OutOfRange::Default);
    whole(g.easter_egg_OV, 0, 1, 0, OutOfRange::Default);
    whole(g.galeria_first_time, 0, 1, 0, OutOfRange::Default);
    whole(g.first_time_playing_tmb, 0, 1, 0, OutOfRange::Default);
    for (int p = 0; p < part_slots; ++p) {
        for (int l = 0; l < levels_per_part; ++l)
            whole(g.aventura_nivel_superado[p][l], 0, 1, 0, OutOfRange::Default);
        whole(g.first_time_mundo_aventura[p], 0, 1, 0, OutOfRange::Default);
    }
    whole(g.easter_egg_hard_mode_cpu, 0, 1, 0, OutOfRange::Default);
    whole(g.volumen_encendido, 0, 1, 1, OutOfRange::Default);
    whole(g.second_time_sudden_movs, 0, 1, 0, OutOfRange::Default);
    whole(g.dinero, 0, 999, 0, OutOfRange::Clamp); // coins are clamped rather than lost
    for (int p = 5; p <= 7; ++p)
        whole(g.comprado_mundo_aventura[p], 0, 1, 0, OutOfRange::Default);
    // The chest's last opening as YYYYMMDD (an older file's 1-31 is a day of the month). 0 is
    // what a short file gives; it matches no date, so the chest counts as not opened.
    whole(g.fecha_abierto_cofre, -1, 99991231, -1, OutOfRange::Default);
    real(g.sensibilidad_dedo_tactil, 0.0, 4.0, 2.0);
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() < static_cast<std::size_t>(save_file_lines)) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1); // a CR LF file
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

} // namespace

std::string texto_partida(const Global& g) {
    std::string out;
    int line = 0;
    auto end_line = [&] {
        out.push_back('\n');
        ++line;
    };
    each_line(
        g,
        [&](const std::string& s) {
            if (line != 3) out += text_line(s); // line 4 stays empty
            end_line();
        },
        [&](int v, int, int, int, OutOfRange) {
            out += number_text(v);
            end_line();
        },
        [&](double v, double, double, double) {
            out += number_text(v);
            end_line();
        });
    return out;
}

void leer_partida(Global& g, std::string_view text,
                  const std::optional<std::string>& stored_password) {
    const std::vector<std::string_view> lines = split_lines(text);
    std::size_t next = 0;
    auto take = [&]() -> std::string_view {
        return next < lines.size() ? lines[next++] : (++next, std::string_view{});
    };
    // A missing line or one that holds no number reads as 0; a value out of its range (or not
    // whole where a whole number belongs) reads as the global's default.
    auto number = [&](std::string_view s) { return parse_number(s).value_or(0); };
    each_line(
        g,
        [&](std::string& s) {
            const std::size_t line = next;
            const bool password = line == 3;
            const std::string_view read = take();
            // A line that is no clean text reads as the default (""); the campaign character
            // must also name a folder id.
            const bool valido =
                texto_limpio(read) && (line != 1 || read.empty() || tb::io::is_decimal_id(read));
            s = valido ? std::string(read) : std::string();
            // A non-empty line 4 is an older file's password: keep it, the next write moves it
            // into the credential store. An empty one means the store's entry, if any.
            if (password && s.empty()) s = stored_password.value_or("");
        },
        [&](int& v, int lo, int hi, int def, OutOfRange rule) {
            const double x = number(take());
            if (rule == OutOfRange::Clamp)
                v = static_cast<int>(std::clamp(std::floor(x), double(lo), double(hi)));
            else
                v = (x == std::floor(x) && x >= lo && x <= hi) ? static_cast<int>(x) : def;
        },
        [&](double& v, double lo, double hi, double def) {
            const double x = number(take());
            v = (x >= lo && x <= hi) ? std::round(x * 100) / 100 : def;
        });
    if (g.cancion_por_defecto == 1) g.cancion_por_defecto = 0; // 1 is no theme
    // A gain of 0 would leave touch steering dead: it reads as the default.
    if (g.sensibilidad_dedo_tactil == 0) g.sensibilidad_dedo_tactil = 2;
    // Above 31 only a real YYYYMMDD date is kept.
    if (const int f = g.fecha_abierto_cofre; f > 31) {
        const int mes = f / 100 % 100, dia = f % 100;
        if (f < 10000101 || mes < 1 || mes > 12 || dia < 1 || dia > 31) g.fecha_abierto_cofre = -1;
    }
}

bool guardar_partida(Game& game) {
    Global& g = game.global;
    // The password first, so that a file written without line 4 never leaves it nowhere.
    if (tb::io::CredentialStore* store = game.services.credentials) {
        if (g.cuenta_password.empty())
            store->erase(password_entry);
        else
            (void)store->store(password_entry,
                               g.cuenta_password); // if refused: kept for this run only
    }
    // Every room's set-up saves; a file that already holds this text is left as it is, which
    // spares start-up and each screen change a write and two flushes to disk.
    const auto file = game.paths.work / save_file_name;
    const std::string text = texto_partida(g);
    if (tb::io::read_text_file(file) == text) return true;
    return tb::io::write_file_atomic(file, text);
}

namespace {

// The file's first bytes: every line a save holds fits well within them, so a junk tail of
// any length is never read in, and the lines before it still load.
constexpr std::size_t max_save_bytes = 1 << 20;

enum class Lectura { NoFile, Read, Unreadable };

Lectura leer_prefijo(const std::filesystem::path& file, std::string& out) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return Lectura::NoFile;
    if (ec || status.type() != std::filesystem::file_type::regular) return Lectura::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in) return Lectura::Unreadable;
    out.resize(max_save_bytes);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    if (in.bad()) return Lectura::Unreadable;
    out.resize(static_cast<std::size_t>(in.gcount()));
    return Lectura::Read;
}

// Whether the text is a save at all: the game's own file starts with the language line, a
// number. Anything else (another file in its place, binary junk) is no save; what follows
// the first line may be damaged and still loads line by line.
bool es_partida(std::string_view text) {
    std::string_view first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    return first.find('\0') == std::string_view::npos && parse_number(first).has_value();
}

} // namespace

void cargar_partida(Game& game) {
    const auto file = game.paths.work / save_file_name;
    std::string text;
    const Lectura r = leer_prefijo(file, text);
    if (r == Lectura::NoFile) return; // no file: every global keeps its default
    if (r == Lectura::Unreadable || !es_partida(text)) {
        // The defaults written at the next room set-up must not destroy it: keep it aside
        // (over an older copy kept the same way) for the player or a tool to recover.
        const auto bad = file.parent_path() / (file.filename().string() + ".bad");
        std::error_code ec;
        std::filesystem::remove_all(bad, ec);
        std::filesystem::rename(file, bad, ec);
        return;
    }
    std::optional<std::string> stored;
    if (tb::io::CredentialStore* store = game.services.credentials)
        stored = store->load(password_entry);
    leer_partida(game.global, text, stored);
}

void borrar_partida(Game& game) {
    const auto file = game.paths.work / save_file_name;
    (void)tb::io::remove_file(file);
    (void)tb::io::remove_file(file.parent_path() / (file.filename().string() + ".tmp"));
    if (tb::io::CredentialStore* store = game.services.credentials) store->erase(password_entry);
}

} // namespace game
