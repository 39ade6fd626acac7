// The editor's rules without a screen: colour box drags, zoom, pan, brush pages, secret names.
#include <gtest/gtest.h>

#include "game/characters/editor_modelo.hpp"
#include "game/characters/pinceles.hpp"

namespace {

using game::campos_editor;

constexpr double W = 1072, H = 603;

TEST(Colorbox, GeometryOfTheSquareAndTheBar) {
    // Half the height is rounded down: 603 / 2 gives 301, not 301.5. The square then runs from x =
    // 652 to 1036 with its top at 59, and the bar above it from y = 15 to 47.
    const game::GeometriaColorbox g = game::geometria_colorbox(W, H);
    EXPECT_DOUBLE_EQ(g.left, 1072 - 228 - 192);
    EXPECT_DOUBLE_EQ(g.right - g.left, 384);
    EXPECT_DOUBLE_EQ(g.top, 301 - 50 - 192);
    EXPECT_DOUBLE_EQ(g.bar_top, 301 - 286);
    EXPECT_DOUBLE_EQ(g.top - g.bar_bottom, 12);
}

TEST(Colorbox, DragsClampAtTheEdgesTheyLeave) {
    const game::GeometriaColorbox g = game::geometria_colorbox(W, H);
    campos_editor e;
    // An arbitrary value that must survive the whole drag, even when the pointer crosses the bar.
    e.colorZ = 200;
    game::colorbox_entrada(e, g, g.left + 30, g.top + 60, true); // press in the square
    EXPECT_EQ(e.incolor, 1);
    // The square is 384 pixels wide, 1.5 pixels per unit: 30 / 1.5 = 20 and 60 / 1.5 = 40.
    EXPECT_DOUBLE_EQ(e.colorX, 20);
    EXPECT_DOUBLE_EQ(e.colorY, 40);
    // Each axis is handled by itself: x is outside and clamps to 0 while y still follows, 90 / 1.5
    // = 60.
    game::colorbox_entrada(e, g, g.left - 40, g.top + 90, true); // out to the left
    EXPECT_DOUBLE_EQ(e.colorX, 0);
    EXPECT_DOUBLE_EQ(e.colorY, 60);
    // The tests for inside and outside are both strict, so a pointer on the line matches neither.
    // Y keeps 60 although 120 / 1.5 would give 80.
    game::colorbox_entrada(e, g, g.left, g.top + 120, true); // exactly on the edge line: nothing
    EXPECT_DOUBLE_EQ(e.colorY, 60);
    game::colorbox_entrada(e, g, g.right + 5, g.bottom + 5, true); // past the bottom-right corner
    EXPECT_DOUBLE_EQ(e.colorX, 255);
    EXPECT_DOUBLE_EQ(e.colorY, 255);
    game::colorbox_entrada(e, g, g.left + 15, g.bar_top + 10,
                           true); // over the bar: still the square's drag
    EXPECT_DOUBLE_EQ(e.colorZ, 200);
    EXPECT_DOUBLE_EQ(e.colorX, 10);
    EXPECT_DOUBLE_EQ(e.colorY, 0);
    // Only a release clears incolor. Until then the part where the press began owns the drag,
    // wherever the pointer goes.
    game::colorbox_entrada(e, g, 0, 0, false);
    EXPECT_EQ(e.incolor, 0);
}

TEST(Colorbox, ABarDragAcrossTheSquareChangesOnlyTheValue) {
    const game::GeometriaColorbox g = game::geometria_colorbox(W, H);
    campos_editor e;
    e.colorX = 7;
    e.colorY = 9;
    e.can_move_mouse = 1;
    game::colorbox_entrada(e, g, g.left + 3, g.bar_top + 5, true);
    EXPECT_EQ(e.incolor, 2);
    EXPECT_DOUBLE_EQ(e.colorZ, 2);
    // The press on the bar set incolor to 2, so only x counts here: 150 / 1.5 = 100. The hue and
    // saturation set above stay 7 and 9.
    game::colorbox_entrada(e, g, g.left + 150, g.top + 100, true);
    EXPECT_DOUBLE_EQ(e.colorZ, 100);
    EXPECT_DOUBLE_EQ(e.colorX, 7);
    EXPECT_DOUBLE_EQ(e.colorY, 9);
    EXPECT_EQ(e.can_move_mouse, 0) << "a drag in the colour box ends pan mode";
    // One pixel past an end is enough to snap the value to its limit, 255 on the right and 0 on
    // the left.
    game::colorbox_entrada(e, g, g.right + 1, g.top + 100, true);
    EXPECT_DOUBLE_EQ(e.colorZ, 255);
    game::colorbox_entrada(e, g, g.left - 1, g.bar_top - 10, true);
    EXPECT_DOUBLE_EQ(e.colorZ, 0);
}

TEST(Colorbox, AHeldButtonWritesTheSelectionIntoThePartBeforeMoving) {
    const game::GeometriaColorbox g = game::geometria_colorbox(W, H);
    campos_editor e;
    e.color_camiseta = tb::make_color_rgb(0, 0, 255);
    // Choosing a part loads its colour into the selection. Without that, the next held frame would
    // overwrite the T-shirt with whatever colour was selected before.
    game::elegir_parte(e, 2);
    EXPECT_EQ(e.menu, game::menu_colorear);
    EXPECT_EQ(e.colorX, tb::color_get_hue(e.color_camiseta));
    EXPECT_EQ(e.colorZ, 255);
    const tb::Color antes = game::color_seleccion(e);
    // The write happens even for a press outside the box. It does no harm here because the
    // selection still equals the part's own colour.
    game::colorbox_entrada(e, g, 5, 580, true); // a press far from the box (on Back, say)
    EXPECT_EQ(e.color_camiseta, antes);
    e.absorbiendo_ropa = 1;
    // Within one call the part is written first and the selection moved second, so this frame
    // still stores the old colour.
    game::colorbox_entrada(e, g, g.left + 3, g.top + 3, true);
    EXPECT_EQ(e.absorbiendo_ropa, 0) << "a press in the square disarms the eyedropper";
    EXPECT_EQ(e.color_camiseta, antes)
        << "the new selection reaches the part on the next held frame";
    game::colorbox_entrada(e, g, g.left + 3, g.top + 3, true);
    EXPECT_EQ(e.color_camiseta, game::color_seleccion(e));
}

TEST(Colorbox, SelectionAboveTheTopComponentIsKeptWithinTheColour) {
    campos_editor e;
    // A pointer 383 pixels into the 384 gives 383 / 1.5 = 255.33, just over what a colour
    // component holds, so the selection has to be limited to 255 before conversion.
    e.colorX = 383 / 1.5;
    e.colorY = 255.3;
    e.colorZ = 255.3;
    EXPECT_EQ(game::color_seleccion(e), tb::make_color_hsv(255, 255, 255));
    e.colorZ = 0;
    EXPECT_EQ(game::color_seleccion(e), tb::c_black);
}

TEST(EditorZoom, StepsByHalvesBetweenOneAndEight) {
    campos_editor e;
    // Six half steps end on 5, so the editor starts at scale 2; six more reach the upper limit of
    // 8.
    for (int i = 0; i < 6; ++i)
        game::zoom_mas(e);
    EXPECT_EQ(e.scale, 5);
    for (int i = 0; i < 6; ++i)
        game::zoom_mas(e);
    EXPECT_EQ(e.scale, 8);
    game::zoom_mas(e);
    EXPECT_EQ(e.scale, 8);
    // Fourteen half steps lead from 8 down to 1; the other six must leave the scale there.
    for (int i = 0; i < 20; ++i)
        game::zoom_menos(e);
    EXPECT_EQ(e.scale, 1);
    // Zooming also leaves pan mode and disarms the eyedropper, so both are switched on first to
    // see them go off.
    e.can_move_mouse = 1;
    e.absorbiendo_ropa = 1;
    game::zoom_mas(e);
    EXPECT_EQ(e.can_move_mouse, 0);
    EXPECT_EQ(e.absorbiendo_ropa, 0);
}

TEST(EditorPan, MovesTheFigureByThePointersMovement) {
    campos_editor e;
    game::activar_pan(e);
    game::paso_pan(e, 100, 100, false, true); // the reference point
    // Movement is added call by call against the last position: (+10, -5) here and (+10, 0) next,
    // which makes (+20, -5) from the starting point (231, 253).
    game::paso_pan(e, 110, 95, true, true);
    game::paso_pan(e, 120, 95, true, true);
    EXPECT_DOUBLE_EQ(e.player_x, 231 + 20);
    EXPECT_DOUBLE_EQ(e.player_y, 253 - 5);
    // With the button up the pointer may jump without dragging the figure; the new place only
    // becomes the next reference.
    game::paso_pan(e, 500, 500, false, true);
    EXPECT_EQ(e.moving_mouse, 0);
    game::paso_pan(e, 500, 500, false, false); // phone, no finger: no reference taken
    EXPECT_EQ(e.moving_mouse, 0);
}

TEST(EditorPunto, LayerPointUnderThePointerAndTheRaisedStamp) {
    campos_editor e;
    e.player_x = 231;
    e.player_y = 253;
    e.scale = 3;
    EXPECT_EQ(game::punto_capa(e, 231, 253), (std::pair{64, 128}));
    // The offset from the figure is divided by the scale and added to (64, 128). Here 1.5 / 3
    // gives 64.5 and 127.5, and both round towards the larger number, to 65 and 128.
    EXPECT_EQ(game::punto_capa(e, 232.5, 251.5), (std::pair{65, 128})); // halves go up
    e.ojos_levantados = 16; // a stamp on the phone: 16 layer pixels, 48 screen pixels above
    EXPECT_EQ(game::punto_capa(e, 231, 253 + 48), (std::pair{64, 128}));
}

TEST(Pinceles, PageTable) {
    struct Caso {
        int pagina, hoja, pag;
    };
    // The 17 pages run through seven sheets in order, holding 7, 2, 3, 1, 2, 1 and 1 pages. The
    // cases sit on the sheet boundaries, where the page within the sheet returns to 0.
    const Caso casos[] = {{0, 1, 0},  {6, 1, 6},  {7, 2, 0},  {8, 2, 1},  {9, 3, 0}, {11, 3, 2},
                          {12, 4, 0}, {13, 5, 0}, {14, 5, 1}, {15, 6, 0}, {16, 7, 0}};
    for (const Caso& c : casos) {
        const game::PaginaPinceles p = game::pagina_pinceles(c.pagina);
        EXPECT_EQ(p.brush_sprite, c.hoja) << c.pagina;
        EXPECT_EQ(p.brush_pag, c.pag) << c.pagina;
    }
    // 102 brushes at six to a page fill exactly the 17 pages.
    int total = 0;
    for (const auto& h : game::hojas_de_pinceles)
        total += h.pinceles();
    EXPECT_EQ(total, 102);
    EXPECT_TRUE(game::hoja_pinceles(1).continua);
    EXPECT_TRUE(game::hoja_pinceles(5).tintada);
    EXPECT_FALSE(game::hoja_pinceles(7).tintada);
    // Paging wraps at both ends.
    EXPECT_EQ(game::pagina_pinceles_anterior(0), 16);
    EXPECT_EQ(game::pagina_pinceles_siguiente(16), 0);
    // Labels count from one and pad to two digits, so page 8 reads 09.
    EXPECT_STREQ(game::etiqueta_pagina_pinceles(16).data(), "17/17");
    EXPECT_STREQ(game::etiqueta_pagina_pinceles(8).data(), "09/17");
    EXPECT_STREQ(game::etiqueta_pagina_pinceles(9).data(), "10/17");
}

TEST(Pinceles, PagingKeepsTheSelectedBrush) {
    campos_editor e;
    EXPECT_EQ(e.brush, 1);
    EXPECT_EQ(e.selected_brush, 1);
    e.all_brushes_pag = 2;
    game::sincronizar_pagina(e);
    // The brush number is the page within the sheet times six plus the slot: 2 * 6 + 4 = 16.
    game::elegir_pincel(e, 4);
    EXPECT_EQ(e.brush, 16);
    EXPECT_EQ(e.selected_brush, 1);
    e.all_brushes_pag = 11;
    // Turning the page moves brush_sprite to the new sheet but leaves brush and selected_brush
    // alone. They change together in elegir_pincel, so a brush number is not paired with the wrong
    // sheet.
    game::sincronizar_pagina(e);
    EXPECT_EQ(e.brush_sprite, 3);
    EXPECT_EQ(e.brush, 16);
    EXPECT_EQ(e.selected_brush, 1);
    game::elegir_pincel(e, 0);
    EXPECT_EQ(e.brush, 12);
    EXPECT_EQ(e.selected_brush, 3);
}

TEST(NombreSecreto, WholeTextExactlyAsWritten) {
    for (const char* s : {"Ostrel", "Ostrel Quest", "OV", "ostrel quest", "ostrel"})
        EXPECT_TRUE(game::es_nombre_secreto(s)) << s;
    // Near misses in case, surrounding spaces or extra characters: the text is compared whole,
    // with no trimming or case folding.
    for (const char* s : {"OSTREL", "ov", "Ostrel ", " Ostrel", "Ostrel quest", "OSTREL QUEST",
                          "Ov", "Ostrel2", ""})
        EXPECT_FALSE(game::es_nombre_secreto(s)) << s;
}

} // namespace
