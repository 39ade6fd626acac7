#pragma once
// The level cards' pictures (`draw_icono_nivel`): which picture each of the 64 levels shows,
// and each of the 39 pictures as a list of elements drawn by one routine. An element is a
// sprite (sub-image, offset, angle, scale, an optional part rectangle, tint, opacity), an
// outlined text, or a stick figure in a stage character's colours with its doodle.
#include <span>
#include <string_view>

#include "engine/draw/canvas.hpp"
#include "game/characters/monigote.hpp"

namespace game {

enum class TipoElemento { sprite, parte, texto, figura };

/// Where a figure's doodle goes: the farmer's hat is centred on the figure's point, the
/// bosses' doodle layers have their corner 64 px left of and 128 px above it.
enum class GarabatoEn { punto, esquina };

struct ElementoIcono {
    TipoElemento tipo = TipoElemento::sprite;
    std::string_view nombre; // sprite name; the text itself for a text
    int sub = 0;
    double dx = 0, dy = 0; // from the card's top-left corner
    double angulo = 0;
    double xs = 1, ys = 1;                  // a negative scale mirrors
    double left = 0, top = 0, w = 0, h = 0; // part rectangle (parte)
    tb::Color tinte = tb::c_white;
    double alpha = 1;
    std::string_view fuente; // text
    double borde = 0;        // text outline, 0 none
    int escenario = 0;       // figure: the stage character whose colours it wears
    GarabatoEn garabato_en = GarabatoEn::punto;
};

/// The elements of the picture of level `id` ("1-1" to "8-8"), in drawing order; empty for any
/// other id.
[[nodiscard]] std::span<const ElementoIcono> elementos_icono(std::string_view id);

/// Draws the picture of level `id` on the card whose top-left corner is (x, y). Figures are
/// drawn through the caller's figure fields `fig`. An id of no level draws nothing.
void draw_icono_nivel(tb::Canvas& c, monigote& fig, std::string_view id, double x, double y);

} // namespace game
