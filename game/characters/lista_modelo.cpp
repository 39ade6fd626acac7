/*
 * Works out the character list's grid, its paging and the state of the picks, which lives in
 * Global. turno_elegir_personaje drives the picks: 0 waits for player 1, 1 for player 2, and 2
 * means they are complete. A pick is held twice, as a folder id and as a slot and page for its
 * mark. Since positions shift when folders come or go, ajustar_picks works the marks out again
 * from the ids and a fresh listing.
 */
#include "game/characters/lista_modelo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/draw/utf8.hpp"
#include "engine/io/files.hpp"
#include "game/shell/global.hpp"

namespace game {

DisposicionLista disposicion_lista(bool android, int view_width) {
    DisposicionLista d;
    if (android) {
        d.escala = 2;
        d.filas = 1;
        if (view_width >= 1072) {
            d.por_pagina = d.por_fila = 5;
            d.ancho = 1026;
        } else {
            d.por_pagina = d.por_fila = 4;
            d.ancho = 818;
        }
    } else {
        d.escala = 1;
        d.filas = 2;
        if (view_width >= 1072) {
            d.por_fila = 10;
            d.ancho = 1033;
        } else if (view_width >= 992) {
            d.por_fila = 9;
            d.ancho = 929;
        } else {
            d.por_fila = 8;
            d.ancho = 825;
        }
        d.por_pagina = d.por_fila * 2;
    }
    // Floor rather than truncation, so a grid wider than the view rounds outwards too: 1072 - 1033
    // gives 19, and 800 - 825 gives -13.
    d.margen = static_cast<int>(std::floor((view_width - d.ancho) / 2.0));
    return d;
}

CajaSlot caja_slot(const DisposicionLista& d, int i) {
    // Slots fill row by row. With 10 per row, scale 1 and margin 19, slot 13 is column 3 of row 1,
    // so its corner is (19 + 312, 84 + 218) = (331, 302).
    const int c = i % d.por_fila, r = i / d.por_fila;
    CajaSlot b;
    b.x1 = d.margen + 104.0 * c * d.escala;
    b.y1 = 84.0 + 218.0 * r * d.escala;
    b.x2 = b.x1 + 96.0 * d.escala;
    b.y2 = b.y1 + 208.0 * d.escala;
    return b;
}

int slots_en_pagina(int total, int pagina, int por_pagina) {
    // With 45 folders and 20 per page, page 2 has 5 left; page 3 would have -15, which the clamp
    // turns into 0.
    const int resto = total - pagina * por_pagina;
    return std::clamp(resto, 0, por_pagina);
}

bool hay_pagina_siguiente(int total, int pagina, int por_pagina) {
    // Strictly greater, so an exactly full last page offers no empty one after it: 40 folders at
    // 20 per page end on page 1.
    return total - pagina * por_pagina > por_pagina;
}

int picks_por_modo(std::string_view modo, bool galeria, int actual) {
    if (galeria) return 1;
    if (modo == "2J-Combate-Offline" || modo == "2J-Combate-CPU") return 2;
    if (modo == "1J-Contrareloj" || modo == "2J-Contrareloj" || modo == "Aventura" ||
        modo == "2J-Combate-Online")
        return 1;
    return actual;
}

std::string destino_tras_elegir(Global& g) {
    const std::string& m = g.modo_juego_nombre;
    if (m == "Aventura") {
        g.aventura_personaje_elegido = g.archivo_player1;
        return "rm_menu_aventura";
    }
    if (m == "2J-Combate-Online") {
        g.online_waiting_personaje_elegido = g.archivo_player1;
        return "rm_multijugador_online_espera";
    }
    if (m == "2J-Combate-Offline" || m == "2J-Combate-CPU" || m == "1J-Contrareloj" ||
        m == "2J-Contrareloj")
        return "rm_select_level";
    // No mode leads nowhere: back to the main menu rather than a covered, idle list.
    return "rm_menu";
}

void elegir_slot(Global& g, int i, int pagina, const std::string& id) {
    switch (g.turno_elegir_personaje) {
    case 0:
        g.p1x = i;
        g.p1y = pagina;
        g.archivo_player1 = id;
        // With one player the turn jumps from 0 to 2, so 2 means complete in both cases.
        g.turno_elegir_personaje = g.modo_1_or_2_players == 2 ? 1 : 2;
        break;
    case 1:
        if (g.modo_1_or_2_players != 2) break;
        g.p2x = i;
        g.p2y = pagina;
        g.archivo_player2 = id;
        g.turno_elegir_personaje = 2;
        break;
    default:
        break;
    }
}

// Two players step back 2, 1, 0, while a single pick goes from 2 straight to 0. The marks are
// reset to -1 but the chosen ids stay, so the turn, not the id, tells whether a pick counts.
bool back_lista(Global& g) {
    int& turno = g.turno_elegir_personaje;
    if (turno <= 0) return true;
    if (g.modo_1_or_2_players == 2 && turno == 2) {
        turno = 1;
        g.p2x = g.p2y = -1;
    } else {
        turno = 0;
        g.p1x = g.p1y = -1;
    }
    return false;
}

void ajustar_picks(Global& g, const std::vector<std::string>& ids, int por_pagina) {
    auto indice = [&](const std::string& id) -> int {
        const auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
    };
    int& turno = g.turno_elegir_personaje;
    if (turno <= 0) return;
    // Player 1 is checked first because losing that pick also voids player 2's.
    const int i1 = indice(g.archivo_player1);
    if (i1 < 0) {
        turno = 0;
        g.p1x = g.p1y = g.p2x = g.p2y = -1;
        return;
    }
    // Index 27 with 20 per page becomes slot 7 of page 1. por_pagina must be above zero.
    g.p1x = i1 % por_pagina;
    g.p1y = i1 / por_pagina;
    // Player 2 has a pick to check just when two are playing and both turns are done.
    if (turno < 2 || g.modo_1_or_2_players != 2) return;
    const int i2 = indice(g.archivo_player2);
    if (i2 < 0) {
        turno = 1;
        g.p2x = g.p2y = -1;
        return;
    }
    g.p2x = i2 % por_pagina;
    g.p2y = i2 / por_pagina;
}

std::string texto_record(int minutos, int segundos, int frames) {
    auto dos = [](int v) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d", std::max(v, 0));
        return std::string(b);
    };
    // Dividing by 2.5 brings 0-59 frames down to 0-23: 59 / 2.5 = 23.6 gives 23.
    const int ff = static_cast<int>(std::floor(frames / 2.5));
    return "   " + dos(minutos) + ":" + dos(segundos) + ":" + dos(ff);
}

std::vector<std::string> listar_personajes(const std::filesystem::path& players) {
    std::vector<std::string> ids;
    std::error_code ec;
    std::filesystem::directory_iterator it(players, ec);
    if (ec) return ids;
    for (const auto& e : it) {
        const std::string name = e.path().filename().string();
        if (!tb::io::is_decimal_id(name)) continue;
        // The error-code overloads make a failed check count as a missing file instead of
        // throwing.
        std::error_code e1, e2;
        if (std::filesystem::is_regular_file(e.path() / "data.txt", e1) &&
            std::filesystem::is_regular_file(e.path() / "surface.png", e2))
            ids.push_back(name);
    }
    // Directory order is unspecified, so it is fixed here. Shorter names go first because plain
    // text order would put "10" before "9".
    std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return ids;
}

std::string nombre_que_cabe(const tb::Canvas& c, std::string_view nombre, double ancho,
                            std::string_view prefijo) {
    // Where each whole UTF-8 letter ends: the name may be cut only there.
    std::vector<std::size_t> cortes{0};
    // Bytes of the form 10xxxxxx continue a letter, so no cut falls before one. "año" takes four
    // bytes and gives the cuts 0, 1, 3 and 4.
    for (std::size_t i = 1; i <= nombre.size(); ++i)
        if (i == nombre.size() || (static_cast<unsigned char>(nombre[i]) & 0xC0U) != 0x80U)
            cortes.push_back(i);
    std::string linea;
    const auto cabe = [&](std::size_t letras) {
        linea.assign(prefijo);
        linea += tb::literal_text(nombre.substr(0, cortes[letras]));
        return c.string_width(linea) <= ancho;
    };
    // The most letters that fit, found by halving (a name read from a file can be long).
    std::size_t lo = 0, hi = cortes.size() - 1;
    // The whole name is tried first. After that hi is a length known not to fit and lo the longest
    // found to fit, or 0, which is not measured: if even one letter is too wide, the result is
    // empty.
    if (!cabe(hi)) {
        while (lo + 1 < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (cabe(mid) ? lo : hi) = mid;
        }
        hi = lo;
    }
    // The prefix counts in the measured width but is not part of the result.
    return tb::literal_text(nombre.substr(0, cortes[hi]));
}

} // namespace game
