#pragma once
// The campaign level table: eight parts of eight levels, one row each, and `get_nivel`, which
// copies a row into the level record. Level 4 of every part is a duel against the CPU, level 8
// a boss fight.
#include <array>
#include <string_view>

namespace game {

class Game;

/// One level. A field a row does not name keeps the default written here, which is also the
/// record's default. Texts are text ids, read in the current language when the row is copied.
struct FilaNivel {
    std::string_view id;
    int resumen = 0;    // text id of the goal
    int tiempo = 0;     // seconds on the clock, 0 none
    bool bueno = false; // "Bueno": surviving the clock wins; otherwise "Malo"
    int nplayers = 1;
    int vidasP1 = 0, vidasP2 = 0;
    int proximo_nombre = -1; // text id of the duel opponent's name, -1 none
    int monedas = 0;
    int proteger = 0;
    int ITpinchos = 0;
    int objetos_inmediatos = 0;
    int ITbombas = 0;
    int ITrebotadores = 0;
    int ITcajas = 0;
    int ITrandom = 0;
    int oscuridad = 0;
    int incendio = 0;
    int futbol = 0;
    int ladrillos = 0;
    int ladrillo_vidas = 0;
    int estanteria = 0;
    int jaulas = 0;
    int ojo = 0;
    int tel_number = 0;
    int contar_loops = 0;
    int separar = 0;
    int XdeFuego = 0;
    int crear_powerup = 0;
    int doble_invertido = 0;
    int crear_maletas_inflamables = 0;
    int spawn_moviles = 0;
    int spawn_pizarra_matematica = 0;
    int exprimidor = 0;
    int boss = 0;
    int cancion = 4; // the match music: the campaign theme, or 2 (the boss theme)
};

inline constexpr int niveles_total = 64;

/// Every level, "1-1" to "8-8" in order. Level 6-3 keeps both its goal text (15 seconds) and
/// its 12-second clock, as the level was designed.
extern const std::array<FilaNivel, niveles_total> tabla_niveles;

/// The row of a level id, compared as exact text; nullptr for any other id.
[[nodiscard]] const FilaNivel* fila_nivel(std::string_view id);

/// Fills the level record for a level id. Every id but "X_X" also sets the match music to the
/// campaign theme and gives player 2 player 1's character. An id without a row leaves every
/// field at its default; it never fails.
void get_nivel(Game& game, std::string_view id);

} // namespace game
