#include "game/characters/personajes_internos.hpp"

#include "engine/io/files.hpp"
#include "game/shell/game.hpp"

namespace game {

namespace {
constexpr tb::Color piel = 11000319; // one skin colour for the heads and hands of all four
} // namespace

// Head, T-shirt, sleeves, trousers, legs, hands, shoes. Dimitri's and Hatman's trousers and
// legs are two near but different values each, as the characters always had.
const std::array<personaje_default, 4> personajes_default{{
    {"Dimitri", {piel, 10146815, 10146815, 3093475, 3817193, piel, 1644825}, 0},
    {"Hatman", {piel, 10329599, 10329599, 12546359, 12546103, piel, 1644825}, 1},
    {"Pepa", {piel, 13022575, 13022575, 10393995, 10393995, piel, 1387598}, 2},
    {"Forta", {piel, 4286350, 4286350, 13871979, 13871979, piel, 1387598}, 3},
}};

// The bathman is all skin but his T-shirt and shoes; the miner wears dark gloves.
const std::array<colores_personaje, 8> personajes_escenario{{
    {8104671, 4074445, 4074445, 11305018, 11305018, 8104671, 1983330},   // farmer
    {9230591, 15132390, 9230591, 9230591, 9230591, 9230591, 3947580},    // bathman
    {10149375, 1720682, 1720682, 8480298, 8480298, 10149375, 2631720},   // mountaineer
    {8965887, 10330879, 10330879, 4086909, 4086909, 8965887, 2631720},   // hungry man
    {9031423, 2565928, 2565928, 2565928, 2565928, 9031423, 1315860},     // businessman
    {8249343, 2837224, 2837224, 2837224, 2837224, 2566184, 463660},      // miner
    {10605311, 15263976, 15263976, 2504001, 2504001, 10605311, 1784855}, // passenger
    {10605311, 6317157, 6317157, 12424794, 12424794, 10605311, 1315860}, // friendly neighbour
}};

bool cargar_personajes_default(Game& game) {
    const auto marker = game.paths.work / archivo_memorin;
    if (tb::io::file_exists(marker)) return true;
    if (!tb::io::write_file_atomic(marker, std::string_view(texto_memorin))) return false;

    tb::Canvas& c = game.canvas();
    const tb::SpriteId doodles = c.sprites().find(spr_garabato_default);
    bool ok = true;
    for (const personaje_default& p : personajes_default) {
        // The doodle's pixels as the backend rasterised the built-in picture.
        const tb::Image garabato = doodles == tb::no_sprite
                                       ? garabato_transparente()
                                       : c.image_from_sprite(doodles, p.garabato);
        ok = save_character(game, p.nombre, p.colores, garabato, "").has_value() && ok;
    }
    return ok;
}

bool load_internal_character(int escenario_skin, const tb::SpriteTable& sprites,
                             aspecto_personaje& out) {
    if (escenario_skin < 0 || escenario_skin >= static_cast<int>(personajes_escenario.size()))
        return false;
    out.colores = personajes_escenario[static_cast<std::size_t>(escenario_skin)];
    out.garabato = {sprites.find(spr_garabato_escenario), escenario_skin};
    return true;
}

} // namespace game
