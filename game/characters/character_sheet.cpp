/*
 * Shows the built-in characters as a grid of figures, one column per pose, turning pages by a
 * frame counter or the arrow keys. The page number alone decides which characters, poses and scale
 * a frame draws, so the page and the counter are the only state kept between frames. For each cell
 * the character's colours and the pose's arm swings go into a new figure, which is drawn first and
 * its doodle after it.
 */
#include "game/characters/character_sheet.hpp"

#if TUMBOLT_TEST_BUILD
#include <array>
#include <string>

#include "game/characters/monigote.hpp"
#include "game/characters/personajes_internos.hpp"

namespace game {

namespace {

struct Fila {
    const char* nombre;
    colores_personaje colores;
    Garabato garabato;
};

// In the order of load_internal_character's numbers: fila uses the same index for both.
constexpr std::array<const char*, 8> nombres_escenario{
    "Farmer",      "Bathman", "Mountaineer", "Hungryman",
    "Businessman", "Miner",   "Passenger",   "Friendly Neighbour"};
// The positions matter: preparar tests for index 3, and the scale 2 pages split the list at index
// 4. The empty text is the plain pose.
constexpr std::array<const char*, 7> poses{
    "", "Levantado", "Hands up", "Telefono", "TelefonoAvion", "Picando", "Picando2"};

// Characters 0 to 3 come from the defaults and 4 to 11 from the internal ones, so i = 6 loads
// internal character 2, "Mountaineer".
Fila fila(const tb::SpriteTable& t, int i) {
    if (i < 4) {
        const personaje_default& p = personajes_default[static_cast<std::size_t>(i)];
        return {p.nombre, p.colores, {t.find(spr_garabato_default), p.garabato}};
    }
    aspecto_personaje a;
    (void)load_internal_character(i - 4, t, a);
    return {nombres_escenario[static_cast<std::size_t>(i - 4)], a.colores, a.garabato};
}

// The swings each pose reads, set the way the cut-scenes use them (hand at the ear, tool up).
void preparar(monigote& m, int pose) {
    m.mov_brazos = 0;
    m.mov_left = pose == 3 ? -140 : 0;
    m.mov_movil = -140;
    m.mov_pico = -98;
}

} // namespace

void character_sheet::on_step() {
    const tb::Input& in = input();
    if (in.keyboard_check_pressed(tb::vk_right)) {
        pagina = (pagina + 1) % paginas;
        contador = 0;
    }
    if (in.keyboard_check_pressed(tb::vk_left)) {
        // Adding paginas first keeps the value from going negative: from page 0 it gives 27 % 28,
        // the last page.
        pagina = (pagina + paginas - 1) % paginas;
        contador = 0;
    }
}

void character_sheet::on_draw(tb::Canvas& c) {
    // The page turns in the draw step so that a headless run shows page n at frame 60n + 1.
    if (++contador > frames_por_pagina) {
        pagina = (pagina + 1) % paginas;
        // Restarts at 1, not 0, because this frame already counts as the new page's first.
        contador = 1;
    }
    const tb::SpriteTable& t = c.sprites();
    const tb::FontId pequena = c.fonts().find("fnt_buttons");
    c.draw_set_font(pequena != tb::no_font ? pequena : c.fonts().find("fnt_title_menus"));
    c.draw_set_color(tb::make_color_rgb(27, 27, 36));

    // Scale 1: three characters a page, all seven poses. Scale 2: one character over two
    // pages, poses 0-3 and then 4-6.
    const bool grande = pagina >= paginas_escala1;
    const double escala = grande ? 2 : 1;
    // Page 3 starts at character 9. Pages 4 and 5 both show character 0, first with poses 0-3 and
    // then 4-6, and page 27 ends with character 11.
    const int primero = grande ? (pagina - paginas_escala1) / 2 : pagina * 3;
    const int cuantos = grande ? 1 : 3;
    const std::size_t pose0 = grande && (pagina - paginas_escala1) % 2 == 1 ? 4 : 0;
    const std::size_t pose_fin = grande && pose0 == 0 ? 4 : poses.size();
    constexpr double margen = 128;
    // At scale 2 a column is 944 / 4 = 236 wide, and the pages with three poses leave the fourth
    // column empty.
    const double col = (1072.0 - margen) / (grande ? 4 : 7);

    c.draw_set_halign(tb::HAlign::Center);
    for (std::size_t p = pose0; p < pose_fin; ++p)
        c.draw_text(margen + col * (static_cast<double>(p - pose0) + 0.5), 4,
                    poses[p][0] ? poses[p] : "(plain)");
    c.draw_set_halign(tb::HAlign::Right);
    c.draw_text(1064, 578,
                "page " + std::to_string(pagina + 1) + "/" + std::to_string(paginas) + ", scale " +
                    std::to_string(static_cast<int>(escala)));
    c.draw_set_halign(tb::HAlign::Left);

    for (int k = 0; k < cuantos; ++k) {
        const Fila f = fila(t, primero + k);
        const double y = grande ? 330 : 118 + 185.0 * k;
        // Wraps at 116 from x = 8, so a long name ends before the pose columns begin at 128.
        c.draw_text_ext(8, y - 10, f.nombre, -1, margen - 12);
        for (std::size_t p = pose0; p < pose_fin; ++p) {
            // A new figure for each cell, so no swing carries over from the pose before.
            monigote m;
            m.set_colores(f.colores);
            m.player_x = margen + col * (static_cast<double>(p - pose0) + 0.5);
            m.player_y = y;
            m.scale = escala;
            preparar(m, static_cast<int>(p));
            draw_monigote(c, m, poses[p]);
            draw_garabato(c, f.garabato, m.player_x, m.player_y, m.scale);
        }
    }
}

tb::RoomId add_character_sheet_room(tb::World& w) {
    tb::RoomDef def;
    def.name = rm_character_sheet;
    def.background_color = tb::make_color_rgb(253, 246, 227);
    def.populate = [](tb::World& world) { world.create<character_sheet>(0, 0); };
    return w.add_room(std::move(def));
}

} // namespace game
#endif
