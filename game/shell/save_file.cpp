#include "game/shell/save_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
    // 0 is what a short file gives; it matches no day, so the chest counts as not opened.
    whole(g.fecha_abierto_cofre, -1, 31, -1, OutOfRange::Default);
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
            const bool password = next == 3;
            s = std::string(take());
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

void cargar_partida(Game& game) {
    const auto text = tb::io::read_text_file(game.paths.work / save_file_name);
    if (!text) return; // no file: every global keeps its default
    std::optional<std::string> stored;
    if (tb::io::CredentialStore* store = game.services.credentials)
        stored = store->load(password_entry);
    leer_partida(game.global, *text, stored);
}

void borrar_partida(Game& game) {
    const auto file = game.paths.work / save_file_name;
    (void)tb::io::remove_file(file);
    (void)tb::io::remove_file(file.parent_path() / (file.filename().string() + ".tmp"));
    if (tb::io::CredentialStore* store = game.services.credentials) store->erase(password_entry);
}

} // namespace game
