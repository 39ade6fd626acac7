/*
 * Draws the picture on a stage card from constant tables. Each picture is an array of elements
 * whose offsets are relative to the card's position, and an 8 by 8 grid assigns one picture to
 * each stage id. draw_icono_nivel turns the id into a grid cell and paints that cell's elements in
 * array order, so later entries cover earlier ones. The order inside a table is therefore part of
 * the picture. Figure elements are drawn with a monigote lent by the caller, which is overwritten
 * on the way.
 */
#include "game/frontend/iconos_nivel.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/characters/personajes_internos.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

using E = ElementoIcono;
using T = TipoElemento;

// ---- element makers -------------------------------------------------------------------------
constexpr E spr(std::string_view n, double dx, double dy, double ang = 0, double esc = 1,
                int sub = 0) {
    // The other sprite makers start from this one. It sets one scale for both axes and leaves the
    // type, tint and opacity at the struct's defaults.
    E e;
    e.nombre = n;
    e.dx = dx;
    e.dy = dy;
    e.angulo = ang;
    e.xs = e.ys = esc;
    e.sub = sub;
    return e;
}
// A negative horizontal scale flips the sprite left to right; the vertical scale stays 1.
constexpr E espejo(std::string_view n, double dx, double dy) {
    E e = spr(n, dx, dy);
    e.xs = -1;
    return e;
}
/// The piece (left, top, w, h) of a sprite with its top-left corner at (dx, dy).
constexpr E parte(std::string_view n, double l, double t, double w, double h, double dx, double dy,
                  double xs = 1, double ys = 1) {
    // Replaces the single scale set by spr with separate ones, so a piece can be mirrored by
    // passing -1 for xs. The angle stays 0, and the drawing of pieces does not use it.
    E e = spr(n, dx, dy);
    e.tipo = T::parte;
    e.left = l;
    e.top = t;
    e.w = w;
    e.h = h;
    e.xs = xs;
    e.ys = ys;
    return e;
}
// Here `nombre` holds the words to print, not a sprite name. A `borde` above 0 selects the
// outlined drawing, which is not given the colour `c`; with 0 the text is plain and tinted.
constexpr E texto(std::string_view s, std::string_view fuente, double dx, double dy, tb::Color c,
                  double alpha, double borde) {
    E e;
    e.tipo = T::texto;
    e.nombre = s;
    e.fuente = fuente;
    e.dx = dx;
    e.dy = dy;
    e.tinte = c;
    e.alpha = alpha;
    e.borde = borde;
    return e;
}
// `nombre` is the sprite laid over the body and `escenario` the index of its colours. The spot is
// the same for all figures, (108, 140), so props around one are placed against x 108.
constexpr E figura(int escenario, std::string_view garabato, GarabatoEn en) {
    E e;
    e.tipo = T::figura;
    e.nombre = garabato;
    e.escenario = escenario;
    e.dx = 108;
    e.dy = 140;
    e.garabato_en = en;
    return e;
}

constexpr tb::Color gris_digitos = tb::make_color_rgb(125, 125, 125);

// clang-format off
// ---- the 39 pictures ------------------------------------------------------------------------
// The coins are the arena's own coin picture.
constexpr E monedas[] = {
    spr("spr_coin", 46, 112), spr("spr_coin", 96, 100), spr("spr_coin", 150, 114),
    spr("spr_coin", 70, 152), spr("spr_coin", 126, 150), spr("spr_coin", 52, 192),
    spr("spr_coin", 160, 188)};
constexpr E pinchos[] = {
    spr("spr_objeto_bola_pinchos", 62, 124), spr("spr_objeto_bola_pinchos", 150, 124),
    spr("spr_objeto_bola_pinchos", 106, 182)};
// The guards keep to x 50 and the guarded thing stands near x 142. The next two tables repeat this
// layout, changing only the last sprite and its height.
constexpr E gallina_vigilada[] = {
    spr("spr_objeto_bola_pinchos", 50, 122), spr("spr_objeto_bola_pinchos", 50, 184),
    spr("spr_gallina_deco", 142, 170)};
constexpr E mierda_vigilada[] = {
    spr("spr_objeto_bola_pinchos", 50, 122), spr("spr_objeto_bola_pinchos", 50, 184),
    spr("spr_mierda_deco", 142, 172)};
constexpr E rata_vigilada[] = {
    spr("spr_objeto_bola_pinchos", 50, 122), spr("spr_objeto_bola_pinchos", 50, 184),
    spr("spr_rata_deco", 142, 176)};
// Each flame follows its animal so that it burns in front, and sits 28 px above it: 160 - 28 = 132
// and 166 - 28 = 138. ratas_ardiendo keeps the same gap.
constexpr E gallinas_ardiendo[] = {
    spr("spr_gallina_deco", 66, 160, 300), spr("spr_fuego_icono", 66, 132),
    spr("spr_gallina_deco", 146, 166, 30), spr("spr_fuego_icono", 146, 138)};
constexpr E ratas_ardiendo[] = {
    spr("spr_rata_deco", 66, 164, 300), spr("spr_fuego_icono", 66, 136),
    spr("spr_rata_deco", 146, 170, 30), spr("spr_fuego_icono", 146, 142)};
constexpr E cubo_y_bombilla[] = {
    spr("spr_cubo_de_agua", 70, 156, 30), spr("spr_bombilla_lluvia_deco", 142, 148, -30)};
constexpr E cubo_y_moviles[] = {
    spr("spr_cubo_de_agua", 52, 160, 30), spr("spr_smartphone_deco2", 108, 148, -30),
    spr("spr_movil_antiguo_deco", 164, 156, 70)};
constexpr E porteria[] = {
    spr("spr_porteria", 150, 152, 0, 0.7), spr("spr_objeto_rebotador", 66, 160)};
// The two fuse sprites and the bomb share one position and angle and must be moved together. The
// bomb comes last, so it covers whatever part of the fuses it overlaps.
constexpr E ladrillos_y_bomba[] = {
    spr("spr_bloque_ladrillos", 82, 152, 0, 0.7, 2), spr("spr_objeto_bomba_mecha", 158, 170, -30, 1), spr("spr_objeto_bomba_mecha2", 158, 170, -30, 1),
    spr("spr_objeto_bomba", 158, 170, -30, 1)};
constexpr E ladrillos_y_moviles[] = {
    spr("spr_bloque_ladrillos", 78, 152, 0, 0.7, 2), spr("spr_smartphone_deco2", 140, 140, -30),
    spr("spr_movil_antiguo_deco2", 172, 178, -30)};
constexpr E estanteria[] = {spr("spr_estanteria", 106, 152, 0, 0.75)};
constexpr E ojo[] = {spr("spr_eye_object", 106, 152, 135)};
// Each digit repeats the position of its block and comes after both blocks, otherwise the blocks
// would hide it.
constexpr E digitos[] = {
    spr("spr_bloque_numeros", 70, 152), spr("spr_bloque_numeros", 142, 152),
    texto("4", "fnt_buttonsXL", 70, 152, gris_digitos, 0.7, 0),
    texto("7", "fnt_buttonsXL", 142, 152, gris_digitos, 0.7, 0)};
constexpr E jaula[] = {spr("spr_jaula", 106, 152)};
constexpr E interrogantes[] = {texto("???", "fnt_ready_go", 106, 150, tb::c_white, 0.9, 2)};
constexpr E rubi_y_diamante[] = {spr("spr_rubi_deco", 64, 152), spr("spr_diamante_deco", 148, 152)};
constexpr E limon_y_naranja[] = {
    spr("spr_lemon_ascensor_deco", 64, 152), spr("spr_orange_ascensor_deco", 148, 152)};
constexpr E pizarra[] = {
    spr("spr_pizarra_matematicas", 106, 152, 0, 0.75),
    texto("3 + 2 =#\xC2\xBF\xC2\xBF\xC2\xBF???", "fnt_buttons", 106, 152, tb::c_white, 1, 0)};
constexpr E cruz_de_fuego[] = {spr("spr_fuego_en_equis_icono", 106, 152)};
// Six fireballs at 60-degree steps on an ellipse 48 px across and 64 px up and down.
constexpr E rueda_de_fuego[] = {
    spr("spr_bola_fuego", 106 + 48, 150), spr("spr_bola_fuego", 106 + 24, 150 - 55.4256),
    spr("spr_bola_fuego", 106 - 24, 150 - 55.4256), spr("spr_bola_fuego", 106 - 48, 150),
    spr("spr_bola_fuego", 106 - 24, 150 + 55.4256), spr("spr_bola_fuego", 106 + 24, 150 + 55.4256)};
// The juice's lower half inside the gauge, the gauge, then the juicer and its intake on top.
constexpr E exprimidor[] = {
    parte("spr_exprimidor_4", 0, 48, 80, 48, 106 - 30, 148 + 36, 0.75, 0.75),
    spr("spr_exprimidor_3", 106, 148, 0, 0.75), spr("spr_exprimidor_1", 106, 148 - 16, 0, 0.75),
    spr("spr_exprimidor_2", 106, 148 - 16, 0, 0.75)};
constexpr E granjero[] = {figura(0, "spr_granjero_deco", GarabatoEn::punto)};
constexpr E vater[] = {
    spr("spr_vater_lavabo_deco", 100, 110, 0, 0.8), spr("spr_caganer", 62, 160, 0, 0.8)};
constexpr E montanyero[] = {spr("spr_montanyero_deco_scene", 106, 150)};
// The chair behind the eating man, and the table's top (its left part, then the same part
// mirrored beside it).
constexpr E restaurante[] = {
    parte("spr_silla_restaurante", 0, 0, 96, 104, 16, 92),
    spr("spr_hombre_comiendo_deco", 84, 150),
    parte("spr_mesa_restaurante", 0, 0, 256, 76, 16, 146),
    parte("spr_mesa_restaurante", 0, 0, 256, 76, 196, 146, -1, 1)};
// The same sprite is drawn twice at one point, frame 3 underneath and frame 0 on top.
// telefono_moviles repeats the pair 14 px further left, beside its two phones.
constexpr E hombre_telefono[] = {
    spr("spr_hombre_telefono_scene", 106, 150, 0, 1, 3), spr("spr_hombre_telefono_scene", 106, 150)};
constexpr E minero[] = {figura(5, "spr_parche_102_boss6", GarabatoEn::esquina)};
constexpr E pasajero[] = {figura(6, "spr_parche_102_boss7", GarabatoEn::esquina)};
constexpr E vecino[] = {figura(7, "spr_parche_102_boss8", GarabatoEn::esquina)};
// The tridents stand 74 px to either side of the figure's x 108 and are listed first, so the
// figure overlaps them.
constexpr E granjero_tridentes[] = {
    spr("spr_tridente", 34, 150), spr("spr_tridente", 182, 150),
    figura(0, "spr_granjero_deco", GarabatoEn::punto)};
// The paper strips come first and pass behind the rest. The first runs from x 8 to 136 and the
// second from 138 to 202.
constexpr E vater_papel[] = {
    parte("spr_cinta_papel", 0, 0, 128, 48, 8, 96), parte("spr_cinta_papel", 0, 0, 64, 48, 138, 96),
    spr("spr_papel_de_vater", 174, 190),
    spr("spr_vater_lavabo_deco", 100, 110, 0, 0.8), spr("spr_caganer", 62, 160, 0, 0.8)};
// The picks stand 70 px to either side of x 106, the left one mirrored so the two face opposite
// ways.
constexpr E montanyero_picos[] = {
    espejo("spr_pickaxe", 36, 150), spr("spr_pickaxe", 176, 150),
    spr("spr_montanyero_deco_scene", 106, 150)};
// The bomb and the cheese share the x of their plates, 54 and 158, and are listed after them so
// that they appear on top.
constexpr E comilon_platos[] = {
    spr("spr_hombre_comiendo_deco", 106, 144),
    spr("spr_platos_comida", 54, 190), spr("spr_platos_comida", 158, 190),
    spr("spr_objeto_bomba_mecha", 54, 172, 0, 0.75), spr("spr_objeto_bomba", 54, 172, 0, 0.75),
    spr("spr_queso_deco", 158, 178)};
constexpr E telefono_moviles[] = {
    spr("spr_hombre_telefono_scene", 92, 150, 0, 1, 3), spr("spr_hombre_telefono_scene", 92, 150),
    spr("spr_movil_antiguo_deco2", 150, 180, 0, 1, 1), spr("spr_movil_antiguo_deco2", 150 + 34, 180, 0, 1, 1)};
// The cage goes last so that it is drawn in front of the figure.
constexpr E minero_enjaulado[] = {
    figura(5, "spr_parche_102_boss6", GarabatoEn::esquina), spr("spr_jaula", 106, 152)};
constexpr E pasajero_bomba[] = {
    figura(6, "spr_parche_102_boss7", GarabatoEn::esquina), spr("spr_objeto_bomba_mecha", 40, 176, -30, 1), spr("spr_objeto_bomba_mecha2", 40, 176, -30, 1),
    spr("spr_objeto_bomba", 40, 176, -30, 1),
    spr("spr_ropa_interior_deco", 170, 130, 30, 1, 0), spr("spr_ropa_interior_deco", 172, 180, 15, 1, 1)};
constexpr E vecino_enjaulado[] = {
    figura(7, "spr_parche_102_boss8", GarabatoEn::esquina), spr("spr_jaula", 106, 152),
    spr("spr_cartel_peligro_rayo", 106, 152)};

using Dibujo = std::span<const E>;

// Which picture each card shows: rows are parts, columns levels.
constexpr std::array<std::array<Dibujo, 8>, 8> dibujos_por_nivel{{
    {monedas, gallina_vigilada, pinchos, granjero, gallinas_ardiendo, monedas, porteria, granjero_tridentes},
    {monedas, ladrillos_y_bomba, pinchos, vater, mierda_vigilada, estanteria, jaula, vater_papel},
    {cubo_y_bombilla, pinchos, porteria, montanyero, ladrillos_y_bomba, monedas, estanteria, montanyero_picos},
    {jaula, ladrillos_y_bomba, ojo, restaurante, rata_vigilada, ratas_ardiendo, pinchos, comilon_platos},
    {digitos, cubo_y_moviles, porteria, hombre_telefono, ojo, estanteria, interrogantes, telefono_moviles},
    {rubi_y_diamante, ojo, cruz_de_fuego, minero, monedas, rueda_de_fuego, pinchos, minero_enjaulado},
    {rueda_de_fuego, digitos, ladrillos_y_moviles, pasajero, pizarra, rueda_de_fuego, digitos, pasajero_bomba},
    {exprimidor, cruz_de_fuego, pinchos, vecino, limon_y_naranja, exprimidor, interrogantes, vecino_enjaulado},
}};
// clang-format on

/// "p-n" with p and n single digits 1 to 8, else -1.
int indice_de(std::string_view id) {
    // The length test comes first, so the reads of id[1] and id[2] stay inside the view. Other
    // characters fall out of the range test below: '0' gives -1 and '9' gives 8.
    if (id.size() != 3 || id[1] != '-') return -1;
    const int p = id[0] - '1', n = id[2] - '1';
    if (p < 0 || p > 7 || n < 0 || n > 7) return -1;
    // Row by row numbering: "3-5" gives p = 2 and n = 4, hence 20.
    return p * 8 + n;
}

// Overwrites the position, scale, movement and colours of the caller's figure and does not restore
// them.
void dibujar_figura(tb::Canvas& c, monigote& fig, const E& e, double x, double y) {
    fig.player_x = x + e.dx;
    fig.player_y = y + e.dy;
    fig.scale = 1;
    // A figure reused from an earlier drawing may still hold movement values; zeroing them keeps
    // them out of this one.
    fig.mov_brazos = 0;
    fig.mov_left = 0;
    // The index is not checked here. The tables use 0, 5, 6 and 7, and a new entry must also be a
    // valid index of personajes_escenario.
    fig.set_colores(personajes_escenario[static_cast<std::size_t>(e.escenario)]);
    draw_monigote(c, fig, Pose::normal);
    const tb::SpriteId g = c.sprites().id(e.nombre);
    // With `punto` the sprite goes to the figure's own point. Otherwise it is shifted 64 px left
    // and 128 px up, which for (108, 140) means (44, 12) on the card.
    const double gx = e.garabato_en == GarabatoEn::punto ? fig.player_x : fig.player_x - 64;
    const double gy = e.garabato_en == GarabatoEn::punto ? fig.player_y : fig.player_y - 128;
    c.draw_sprite_ext(g, 0, gx, gy, 1, 1, 0, tb::c_white, 1);
}

} // namespace

// Undoes the numbering of indice_de: 20 gives row 2, column 4, the picture ladrillos_y_bomba. A
// malformed id gives an empty span, so nothing is drawn. The spans refer to constants that live as
// long as the program, so callers may keep them.
std::span<const ElementoIcono> elementos_icono(std::string_view id) {
    const int k = indice_de(id);
    if (k < 0) return {};
    return dibujos_por_nivel[static_cast<std::size_t>(k / 8)][static_cast<std::size_t>(k % 8)];
}

void draw_icono_nivel(tb::Canvas& c, monigote& fig, std::string_view id, double x, double y) {
    for (const E& e : elementos_icono(id)) {
        switch (e.tipo) {
        case T::sprite:
            c.draw_sprite_ext(c.sprites().id(e.nombre), e.sub, x + e.dx, y + e.dy, e.xs, e.ys,
                              e.angulo, e.tinte, e.alpha);
            break;
        case T::parte: {
            // A piece never reaches past the picture's own edges.
            const tb::SpriteId s = c.sprites().id(e.nombre);
            // Tables may ask for more than the sprite has: 256 px from left 0 on a sprite 200 px
            // wide becomes 200. A piece starting at or past an edge ends up with a size of 0 or
            // less and is skipped below.
            const double w = std::min(e.w, c.sprite_get_width(s) - e.left);
            const double h = std::min(e.h, c.sprite_get_height(s) - e.top);
            if (w > 0 && h > 0)
                c.draw_sprite_part_ext(s, e.sub, e.left, e.top, w, h, x + e.dx, y + e.dy, e.xs,
                                       e.ys, e.tinte, e.alpha);
            break;
        }
        case T::texto: {
            c.draw_set_font(c.fonts().find(e.fuente));
            // Centred both ways, so the offsets name the middle of the text.
            c.draw_set_halign(tb::HAlign::Center);
            c.draw_set_valign(tb::VAlign::Middle);
            // The outlined drawing takes no opacity argument, so the canvas's own opacity has to
            // carry it.
            c.draw_set_alpha(e.alpha);
            if (e.borde > 0)
                draw_text_border(c, x + e.dx, y + e.dy, e.nombre, e.borde);
            else
                c.draw_text_color(x + e.dx, y + e.dy, e.nombre, e.tinte, e.alpha);
            // Opacity and alignment go back to fixed defaults, not to what the caller had set, so
            // that later drawing does not inherit them. The font stays changed.
            c.draw_set_alpha(1);
            c.draw_set_halign(tb::HAlign::Left);
            c.draw_set_valign(tb::VAlign::Top);
            break;
        }
        case T::figura:
            dibujar_figura(c, fig, e, x, y);
            break;
        }
    }
}

} // namespace game
