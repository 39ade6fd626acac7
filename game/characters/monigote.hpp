#pragma once
// The stick-figure renderer: eleven tinted pieces of spr_character_pieces around the figure's
// origin, in one of seven named poses; two poses hold a prop. The doodle layer is not drawn
// here: callers draw it right after with draw_garabato at the same origin and scale.
#include <string_view>

#include "engine/draw/canvas.hpp"
#include "game/characters/carpeta_personaje.hpp"

namespace game {

constexpr const char* spr_character_pieces = "spr_character_pieces";
constexpr const char* spr_movil_pasajero_avion_deco = "spr_movil_pasajero_avion_deco";
constexpr const char* spr_pico_minero_escena = "spr_pico_minero_escena";

/// Frames of spr_character_pieces.
enum class Pieza { cabeza = 0, torso = 1, miembro = 2, mano = 3, pantalones = 4, zapato = 5 };

enum class Pose { normal, levantado, hands_up, telefono, telefono_avion, picando, picando2 };
/// "Levantado", "Hands up", "Telefono", "TelefonoAvion", "Picando", "Picando2"; any other
/// name (such as "") is the plain pose.
[[nodiscard]] Pose pose_por_nombre(std::string_view nombre);

/// The caller's figure: origin, scale, the seven colours and the swings the poses read.
struct monigote : colores_personaje {
    double player_x = 0, player_y = 0;
    double scale = 1;
    double mov_brazos = 0; // arm swing, degrees (read and written)
    double mov_left = 0;   // left-arm swing (read and written)
    double mov_movil = 0;  // left-arm swing of "TelefonoAvion"
    double mov_pico = 0;   // pickaxe swing of "Picando" and "Picando2"
    /// Unscaled pixels the left shoulder lies beyond 10 x scale left of the origin. The
    /// character list sets it to 4 x its scale, so its slots keep the left shoulder at
    /// 14 x scale on every platform.
    double hombro_izquierdo_extra = 4;

    void set_colores(const colores_personaje& c) { static_cast<colores_personaje&>(*this) = c; }

    // Sprite ids, looked up once on the first draw.
    tb::SpriteId spr_piezas = tb::no_sprite, spr_movil = tb::no_sprite, spr_pico = tb::no_sprite;
    bool sprites_buscados = false;
};

/// Draws the figure now, in the caller's draw step, and leaves the right-arm swing it used in
/// `mov_brazos` and the left-arm swing in `mov_left`.
void draw_monigote(tb::Canvas& c, monigote& m, Pose pose);
void draw_monigote(tb::Canvas& c, monigote& m, std::string_view pose);

} // namespace game
