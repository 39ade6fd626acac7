#pragma once
// The built-in characters: the four written as ordinary folders on the first run, and the
// eight stage characters (CPU opponents of the campaign duels, looks of the bosses), which are
// never stored. Their doodles are SVG sprites (spr_garabato_default, spr_garabato_escenario).
#include <array>

#include "engine/draw/sprites.hpp"
#include "game/characters/carpeta_personaje.hpp"

namespace game {

class Game;

struct personaje_default {
    const char* nombre;
    colores_personaje colores;
    int garabato; // frame of spr_garabato_default
};

/// In the order in which the first run writes them.
extern const std::array<personaje_default, 4> personajes_default;
/// Indexed by the stage `escenario_skin`, 0 to 7: farmer, bathman, mountaineer, hungry man,
/// businessman, miner, passenger, friendly neighbour. The doodle is that frame of
/// spr_garabato_escenario.
extern const std::array<colores_personaje, 8> personajes_escenario;

/// The first-run marker in the work folder, and the word it holds.
constexpr const char* archivo_memorin = "memorin.txt";
constexpr const char* texto_memorin = "MEMORIN";

/// First run: when `memorin.txt` is missing, writes it and then the four default characters
/// as new folders (ids counting down). The marker comes first so that a start cut short never
/// writes the four again; when the marker itself cannot be written nothing else is, so that a
/// read-only folder does not gain four copies every start. Returns false when anything could
/// not be written.
bool cargar_personajes_default(Game& game);

/// The look of stage character `escenario_skin` (0 to 7) into `out`; any other number leaves
/// `out` as it is and returns false.
bool load_internal_character(int escenario_skin, const tb::SpriteTable& sprites,
                             aspecto_personaje& out);

} // namespace game
