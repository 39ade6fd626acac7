/*
 * Turns a pose and the caller's swing fields into joint positions and angles, then draws the
 * figure from back to front as rotated frames of one sprite. giros_de picks the swings and a
 * possible prop, and draw_monigote places shoulders and hips around the origin. Drawing also
 * changes the figure: it stores sprite ids the first time and writes the arm swings back, so what
 * a pose shows can depend on the pose drawn before it.
 */
#include "game/characters/monigote.hpp"

#include <array>

namespace game {

namespace {

enum class Prop { ninguno, movil_izquierda, pico_izquierda, pico_derecha };

// Swings in degrees, added to or taken from the rest angles in draw_monigote, so 0 is a limb at
// rest.
struct Giros {
    double r, l, g; // right arm, left arm, legs
    Prop prop;
};

// The plain pose shares mov_brazos between arms and legs; the other poses fix the legs. The
// telefono pose reads mov_left, which drawing overwrites, so after another pose it starts from
// that pose's left swing.
Giros giros_de(Pose p, const monigote& m) {
    switch (p) {
    case Pose::levantado:
        return {-120, -120, -120, Prop::ninguno};
    case Pose::hands_up:
        return {-120, -120, 0, Prop::ninguno};
    case Pose::telefono:
        return {0, m.mov_left, 0, Prop::ninguno}; // the caller draws the handset
    case Pose::telefono_avion:
        return {0, m.mov_movil, 0, Prop::movil_izquierda};
    case Pose::picando:
        return {0, m.mov_pico, 0, Prop::pico_izquierda};
    case Pose::picando2:
        return {m.mov_pico, 0, 0, Prop::pico_derecha};
    case Pose::normal:
        break;
    }
    return {m.mov_brazos, m.mov_brazos, m.mov_brazos, Prop::ninguno};
}

} // namespace

// Names must match exactly, case included; a misspelt one falls back to the plain pose without an
// error.
Pose pose_por_nombre(std::string_view n) {
    if (n == "Levantado") return Pose::levantado;
    if (n == "Hands up") return Pose::hands_up;
    if (n == "Telefono") return Pose::telefono;
    if (n == "TelefonoAvion") return Pose::telefono_avion;
    if (n == "Picando") return Pose::picando;
    if (n == "Picando2") return Pose::picando2;
    return Pose::normal;
}

void draw_monigote(tb::Canvas& c, monigote& m, Pose pose) {
    // The flag, not the ids, marks the search as done, so a sprite that was not found is not
    // looked up again on later draws.
    if (!m.sprites_buscados) {
        const tb::SpriteTable& t = c.sprites();
        m.spr_piezas = t.find(spr_character_pieces);
        m.spr_movil = t.find(spr_movil_pasajero_avion_deco);
        m.spr_pico = t.find(spr_pico_minero_escena);
        m.sprites_buscados = true;
    }
    const Giros g = giros_de(pose, m);
    // A caller that leaves "Levantado" or "Hands up" for the plain pose keeps its limbs at
    // -120 until it sets mov_brazos again: the swings used are written back.
    m.mov_brazos = g.r;
    // Must come after giros_de, which reads these same fields.
    m.mov_left = g.l;

    const double s = m.scale, x = m.player_x, y = m.player_y;
    // The left shoulder's extra pixels (4 unless the caller says otherwise) do not scale.
    const double hombro_d_x = x + 10 * s, hombro_i_x = x - 10 * s - m.hombro_izquierdo_extra,
                 hombro_y = y + 10 * s;
    // The arms mirror each other: a swing of 0 gives -155 and 155, and the raised -120 gives -35
    // and 35.
    const double angulo_d = -155 - g.r, angulo_i = 155 + g.l;
    // The hips are not symmetrical: at scale 2 they lie 30 left and 24 right of the origin.
    const double cadera_i_x = x - 15 * s, cadera_d_x = x + 12 * s, cadera_y = y + 40 * s;
    // At rest the legs stand 15 degrees either side of 180, and a swing moves them in opposite
    // directions.
    const double pierna_i = 165 - g.g, pierna_d = 195 + g.g;

    // The prop goes first, so that it lies behind the arm that holds it.
    switch (g.prop) {
    // A prop takes its arm's shoulder and angle, so it turns with that arm; white leaves its
    // colours unchanged.
    case Prop::movil_izquierda:
        c.draw_sprite_ext(m.spr_movil, 0, hombro_i_x, hombro_y, s, s, angulo_i, tb::c_white, 1);
        break;
    case Prop::pico_izquierda:
        c.draw_sprite_ext(m.spr_pico, 0, hombro_i_x, hombro_y, s, s, angulo_i, tb::c_white, 1);
        break;
    case Prop::pico_derecha:
        c.draw_sprite_ext(m.spr_pico, 0, hombro_d_x, hombro_y, s, s, angulo_d, tb::c_white, 1);
        break;
    case Prop::ninguno:
        break;
    }

    struct Paso {
        Pieza pieza;
        double x, y, angulo;
        tb::Color color;
    };
    // The order is the layering. Hands follow sleeves and shoes follow legs at the same pivot and
    // angle, then torso, trousers and head cover the joints. Moving an entry changes what hides
    // what.
    const std::array<Paso, 11> pasos{{
        {Pieza::miembro, hombro_d_x, hombro_y, angulo_d, m.color_mangas},
        {Pieza::miembro, hombro_i_x, hombro_y, angulo_i, m.color_mangas},
        {Pieza::mano, hombro_d_x, hombro_y, angulo_d, m.color_manos},
        {Pieza::mano, hombro_i_x, hombro_y, angulo_i, m.color_manos},
        {Pieza::miembro, cadera_i_x, cadera_y, pierna_i, m.color_piernas},
        {Pieza::miembro, cadera_d_x, cadera_y, pierna_d, m.color_piernas},
        {Pieza::zapato, cadera_i_x, cadera_y, pierna_i, m.color_zapatos},
        {Pieza::zapato, cadera_d_x, cadera_y, pierna_d, m.color_zapatos},
        {Pieza::torso, x, y, 0, m.color_camiseta},
        {Pieza::pantalones, x, y, 0, m.color_pantalones},
        {Pieza::cabeza, x, y, 0, m.color_cabeza},
    }};
    for (const Paso& p : pasos)
        c.draw_sprite_ext(m.spr_piezas, static_cast<int>(p.pieza), p.x, p.y, s, s, p.angulo,
                          p.color, 1);
}

void draw_monigote(tb::Canvas& c, monigote& m, std::string_view pose) {
    draw_monigote(c, m, pose_por_nombre(pose));
}

} // namespace game
