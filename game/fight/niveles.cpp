/*
 * Holds the settings of the 64 campaign levels and copies the chosen one into the game's level
 * record. get_nivel works in a fixed order: it sets the campaign song and the second character,
 * resets the whole record, copies the row found by fila_nivel and finally derives two counts from
 * the bouncer count. The table keeps text numbers instead of texts, so the summary and the
 * opponent's name are looked up at the time of the call. A versus match passes "X_X", which has no
 * row and so ends with a default record plus the derived counts.
 */
#include "game/fight/niveles.hpp"

#include "game/shell/game.hpp"

namespace game {

// clang-format off
constexpr std::array<FilaNivel, niveles_total> tabla_niveles{{
    {.id = "1-1", .resumen = 161, .tiempo = 10, .monedas = 15},
    {.id = "1-2", .resumen = 162, .tiempo = 20, .bueno = true, .proteger = 1, .ITpinchos = 1},
    {.id = "1-3", .resumen = 163, .tiempo = 20, .bueno = true, .ITpinchos = 6, .objetos_inmediatos = 1},
    {.id = "1-4", .resumen = 164, .tiempo = 0, .nplayers = 2, .vidasP1 = 2, .vidasP2 = 2, .proximo_nombre = 156, .ITcajas = 1, .ITrandom = 1, .cancion = 2},
    {.id = "1-5", .resumen = 165, .tiempo = 25, .ITrebotadores = 6, .incendio = 1},
    {.id = "1-6", .resumen = 166, .tiempo = 15, .monedas = 15, .ITpinchos = 4, .objetos_inmediatos = 1},
    {.id = "1-7", .resumen = 167, .tiempo = 30, .ITrebotadores = 4, .futbol = 1},
    {.id = "1-8", .resumen = 168, .tiempo = 0, .vidasP1 = 5, .vidasP2 = 2, .boss = 1, .cancion = 2},
    {.id = "2-1", .resumen = 169, .tiempo = 10, .monedas = 15, .oscuridad = 1},
    {.id = "2-2", .resumen = 170, .tiempo = 30, .ITbombas = 5, .ladrillos = 1, .ladrillo_vidas = 1},
    {.id = "2-3", .resumen = 171, .tiempo = 20, .bueno = true, .ITpinchos = 10, .objetos_inmediatos = 1},
    {.id = "2-4", .resumen = 164, .tiempo = 0, .nplayers = 2, .vidasP1 = 2, .vidasP2 = 2, .proximo_nombre = 157, .ITcajas = 1, .ITrandom = 1, .cancion = 2},
    {.id = "2-5", .resumen = 172, .tiempo = 20, .bueno = true, .proteger = 1, .ITpinchos = 2},
    {.id = "2-6", .resumen = 173, .tiempo = 30, .estanteria = 1},
    {.id = "2-7", .resumen = 174, .tiempo = 40, .jaulas = 1},
    {.id = "2-8", .resumen = 175, .tiempo = 0, .vidasP1 = 5, .vidasP2 = 2, .boss = 2, .cancion = 2},
    {.id = "3-1", .resumen = 176, .tiempo = 15, .ITrebotadores = 6, .incendio = 1},
    {.id = "3-2", .resumen = 177, .tiempo = 15, .bueno = true, .ITpinchos = 6, .oscuridad = 1},
    {.id = "3-3", .resumen = 178, .tiempo = 17, .ITrebotadores = 4, .futbol = 1},
    {.id = "3-4", .resumen = 164, .tiempo = 0, .nplayers = 2, .vidasP1 = 2, .vidasP2 = 2, .proximo_nombre = 158, .ITcajas = 1, .ITrandom = 1, .cancion = 2},
    {.id = "3-5", .resumen = 179, .tiempo = 20, .ITpinchos = 1, .ITbombas = 5, .ladrillos = 1, .ladrillo_vidas = 1},
    {.id = "3-6", .resumen = 180, .tiempo = 30, .monedas = 15, .ITpinchos = 1, .oscuridad = 1},
    {.id = "3-7", .resumen = 181, .tiempo = 30, .ITpinchos = 4, .objetos_inmediatos = 1, .estanteria = 1},
    {.id = "3-8", .resumen = 182, .tiempo = 0, .vidasP1 = 5, .vidasP2 = 2, .boss = 3, .cancion = 2},
    {.id = "4-1", .resumen = 183, .tiempo = 30, .ITpinchos = 3, .jaulas = 1},
    {.id = "4-2", .resumen = 184, .tiempo = 40, .ITpinchos = 1, .ITbombas = 5, .ladrillos = 1, .ladrillo_vidas = 4},
    {.id = "4-3", .resumen = 185, .tiempo = 20, .ITpinchos = 2, .ojo = 1},
    {.id = "4-4", .resumen = 164, .tiempo = 0, .nplayers = 2, .vidasP1 = 2, .vidasP2 = 2, .proximo_nombre = 159, .ITcajas = 1, .ITrandom = 1, .cancion = 2},
    {.id = "4-5", .resumen = 186, .tiempo = 15, .bueno = true, .proteger = 1, .ITpinchos = 3},
    {.id = "4-6", .resumen = 187, .tiempo = 15, .ITrebotadores = 6, .incendio = 1},
    {.id = "4-7", .resumen = 188, .tiempo = 10, .bueno = true, .ITpinchos = 20, .objetos_inmediatos = 1},
    {.id = "4-8", .resumen = 189, .tiempo = 0, .vidasP1 = 4, .vidasP2 = 2, .boss = 4, .cancion = 2},
    {.id = "5-1", .resumen = 190, .tiempo = 20, .ITpinchos = 2, .objetos_inmediatos = 1, .tel_number = 1},
    {.id = "5-2", .resumen = 191, .tiempo = 15, .ITpinchos = 2, .ITrebotadores = 6, .incendio = 1},
    {.id = "5-3", .resumen = 192, .tiempo = 20, .ITpinchos = 2, .ITrebotadores = 4, .futbol = 1},
    {.id = "5-4", .resumen = 164, .tiempo = 0, .nplayers = 2, .vidasP1 = 2, .vidasP2 = 2, .proximo_nombre = 160, .ITcajas = 1, .ITrandom = 1, .cancion = 2},
    {.id = "5-5", .resumen = 193, .tiempo = 20, .ITpinchos = 4, .ojo = 1},
    {.id = "5-6", .resumen = 194, .tiempo = 20, .oscuridad = 1, .estanteria = 1},
    {.id = "5-7", .resumen = 195, .tiempo = 25, .ITpinchos = 3, .ITbombas = 3, .ITrebotadores = 3, .contar_loops = 1},
    {.id = "5-8", .resumen = 196, .tiempo = 0, .vidasP1 = 2, .vidasP2 = 2, .boss = 5, .cancion = 2},
    {.id = "6-1", .resumen = 280, .tiempo = 15, .separar = 1},
    {.id = "6-2", .resumen = 281, .tiempo = 25, .ITpinchos = 1, .oscuridad = 1, .ojo = 1},
    {.id = "6-3", .resumen = 282, .tiempo = 12, .bueno = true, .XdeFuego = 1},
    {.id = "6-4", .resumen = 283, .tiempo = 0, .nplayers = 2, .vidasP1 = 1, .vidasP2 = 2, .proximo_nombre = 268, .ITcajas = 1, .ITrandom = 1, .cancion = 2},
    {.id = "6-5", .resumen = 284, .tiempo = 30, .monedas = 15, .ITpinchos = 9, .objetos_inmediatos = 1},
    {.id = "6-6", .resumen = 285, .tiempo = 20, .bueno = true, .ITbombas = 6, .crear_powerup = 1},
    {.id = "6-7", .resumen = 286, .tiempo = 20, .bueno = true, .ITpinchos = 5, .doble_invertido = 1},
    {.id = "6-8", .resumen = 287, .tiempo = 0, .vidasP1 = 2, .vidasP2 = 2, .boss = 6, .cancion = 2},
    {.id = "7-1", .resumen = 288, .tiempo = 20, .bueno = true, .crear_powerup = 1, .crear_maletas_inflamables = 1},
    {.id = "7-2", .resumen = 289, .tiempo = 30, .ITpinchos = 3, .objetos_inmediatos = 1, .tel_number = 1},
    {.id = "7-3", .resumen = 290, .tiempo = 30, .ITpinchos = 2, .ladrillos = 1, .ladrillo_vidas = 4, .spawn_moviles = 1},
    {.id = "7-4", .resumen = 291, .tiempo = 0, .nplayers = 2, .vidasP1 = 1, .vidasP2 = 2, .proximo_nombre = 269, .ITcajas = 1, .ITrandom = 1, .cancion = 2},
    {.id = "7-5", .resumen = 292, .tiempo = 12, .bueno = true, .ITpinchos = 6, .objetos_inmediatos = 1, .spawn_pizarra_matematica = 1},
    {.id = "7-6", .resumen = 293, .tiempo = 20, .bueno = true, .ITbombas = 1, .crear_powerup = 1, .crear_maletas_inflamables = 1},
    {.id = "7-7", .resumen = 294, .tiempo = 30, .ITpinchos = 4, .objetos_inmediatos = 1, .tel_number = 1},
    {.id = "7-8", .resumen = 295, .tiempo = 0, .vidasP1 = 2, .vidasP2 = 2, .boss = 7, .cancion = 2},
    {.id = "8-1", .resumen = 296, .tiempo = 35, .objetos_inmediatos = 1, .ITrebotadores = 5, .exprimidor = 1},
    {.id = "8-2", .resumen = 297, .tiempo = 10, .bueno = true, .ITpinchos = 2, .XdeFuego = 1},
    {.id = "8-3", .resumen = 298, .tiempo = 20, .bueno = true, .ITpinchos = 7, .doble_invertido = 1},
    {.id = "8-4", .resumen = 299, .tiempo = 0, .nplayers = 2, .vidasP1 = 0, .vidasP2 = 2, .proximo_nombre = 270, .ITcajas = 1, .ITrandom = 1, .cancion = 2},
    {.id = "8-5", .resumen = 300, .tiempo = 15, .ITpinchos = 4, .separar = 1},
    {.id = "8-6", .resumen = 301, .tiempo = 35, .ITpinchos = 2, .objetos_inmediatos = 1, .ITrebotadores = 5, .exprimidor = 1},
    {.id = "8-7", .resumen = 195, .tiempo = 25, .ITpinchos = 3, .ITbombas = 3, .ITrebotadores = 3, .contar_loops = 2},
    {.id = "8-8", .resumen = 302, .tiempo = 0, .vidasP1 = 2, .vidasP2 = 2, .boss = 8, .cancion = 2},
}};
// clang-format on

const FilaNivel* fila_nivel(std::string_view id) {
    // A plain scan comparing the whole id. The ids in the table are all different, so the first
    // match is the only one and the order of the rows has no effect on the result.
    for (const FilaNivel& f : tabla_niveles)
        if (f.id == id) return &f;
    // Ids such as "X_X" or "9-1" end here, so callers have to check for null. A pointer that is
    // returned refers to the constant table and stays valid for the whole run.
    return nullptr;
}

void get_nivel(Game& game, std::string_view id) {
    Global& g = game.global;
    // 1. Outside the versus set-up, the campaign theme and player 1's character for both sides.
    if (id != "X_X") {
        // The test above looks only for "X_X", so an id with no row in the table also gets the
        // campaign song and a matching second character. A row with its own song replaces this
        // value in step 3.
        g.cancion_sonando_actual = 4;
        // Overwrites the second pick that preparar_partida made. That pick survives only for
        // "X_X", where the two sides may be different characters.
        g.archivo_player2 = g.archivo_player1;
    }
    // 2. Every field back to its default.
    RegistroNivel& r = g.registro_nivel();
    // The whole record is replaced because it outlives a match. Without this, going from a level
    // to a versus match would keep the old level's values, since no row is copied for "X_X" and
    // the steps below would not touch them.
    r = RegistroNivel{};
    // 3. The row's values; texts in the language of this call.
    if (const FilaNivel* f = fila_nivel(id)) {
        // The language is read as each text is fetched and the result is stored as text. Changing
        // the language later leaves the record in the old one until get_nivel runs again.
        const auto texto = [&](int t) { return game.texts.texto_idioma(g.idioma, t); };
        r.aventura_resumen = texto(f->resumen);
        r.aventura_tiempo = f->tiempo;
        // The flag becomes one of two fixed words that do not pass through the text table, so they
        // are the same in every language. Row "1-2" sets bueno and gets "Bueno". Code that
        // compares this field depends on the exact spelling.
        r.aventura_reglas_tiempo = f->bueno ? "Bueno" : "Malo";
        r.aventura_nplayers = f->nplayers;
        r.aventura_vidasP1 = f->vidasP1;
        r.aventura_vidasP2 = f->vidasP2;
        // A negative number means the row names no opponent, and the name then keeps the default
        // from the reset. The rows that set it are the two-player duels, the fourth level of each
        // part: "1-4" takes text 156.
        if (f->proximo_nombre >= 0) r.aventura_proximo_nombre = texto(f->proximo_nombre);
        r.aventura_monedas = f->monedas;
        r.aventura_proteger = f->proteger;
        r.aventura_ITpinchos = f->ITpinchos;
        r.aventura_objetos_inmediatos = f->objetos_inmediatos;
        r.aventura_ITbombas = f->ITbombas;
        r.aventura_ITrebotadores = f->ITrebotadores;
        r.aventura_ITcajas = f->ITcajas;
        r.aventura_ITrandom = f->ITrandom;
        r.aventura_oscuridad = f->oscuridad;
        r.aventura_incendio = f->incendio;
        r.aventura_futbol = f->futbol;
        r.aventura_ladrillos = f->ladrillos;
        // Kept apart from the switch for the bricks themselves: "2-2" and "4-2" both turn
        // ladrillos on, but with a value of 1 in the first and 4 in the second.
        r.aventura_ladrillo_vidas = f->ladrillo_vidas;
        r.aventura_estanteria = f->estanteria;
        r.aventura_jaulas = f->jaulas;
        r.aventura_ojo = f->ojo;
        r.aventura_tel_number = f->tel_number;
        r.aventura_contar_loops = f->contar_loops;
        r.aventura_separar = f->separar;
        r.aventura_XdeFuego = f->XdeFuego;
        r.aventura_crear_powerup = f->crear_powerup;
        r.aventura_doble_invertido = f->doble_invertido;
        r.aventura_crear_maletas_inflamables = f->crear_maletas_inflamables;
        r.aventura_spawn_moviles = f->spawn_moviles;
        r.aventura_spawn_pizarra_matematica = f->spawn_pizarra_matematica;
        r.aventura_exprimidor = f->exprimidor;
        r.aventura_boss = f->boss;
        // A row value of 4 leaves the song from step 1 in place. Duels and boss levels carry 2, so
        // for "1-4" the song is first set to 4 and then to 2. A versus match finds no row and
        // keeps the song that was chosen before the call.
        if (f->cancion != 4) g.cancion_sonando_actual = f->cancion;
    }
    // 4. The derived counts, whatever the id (real division for the fires).
    r.aventura_cosas_quemandose = r.aventura_ITrebotadores / 2.0;
    // Both counts come from the record and not from the row, so they are also set when no row was
    // found. Four bouncers, as in "1-7", give 3 here and 2 fires above; five, as in "8-1", give 4
    // and 2.5, where whole-number division would give 2. A count of 0 gives -1 here. These two
    // lines have to stay after the copy, or they would work from the reset value.
    r.aventura_goles_entrados = r.aventura_ITrebotadores - 1;
}

} // namespace game
