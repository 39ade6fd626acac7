// The doodle layer's pixels: pen strokes, the eraser, undo and redo, marks off the layer.
#include <gtest/gtest.h>

#include "game/characters/lienzo.hpp"

namespace {

using game::lienzo_garabato;
using game::PixelRGBA;

/// A w x h brush of one colour and alpha, its origin at its centre.
struct Pincel {
    // p holds a pointer to this img, so a copied Pincel would still point into the original. The
    // tests keep each one as a named local and pass only p.
    tb::Image img;
    game::PincelPixeles p;
    Pincel(int w, int h, int r, int g, int b, int a) {
        img.width = w;
        img.height = h;
        for (int i = 0; i < w * h; ++i) {
            img.rgba.push_back(static_cast<std::uint8_t>(r));
            img.rgba.push_back(static_cast<std::uint8_t>(g));
            img.rgba.push_back(static_cast<std::uint8_t>(b));
            img.rgba.push_back(static_cast<std::uint8_t>(a));
        }
        // Integer halves: a 3 x 3 brush has its origin at (1, 1) and covers one pixel on each side
        // of the point, while a 4 x 4 one has (2, 2) and reaches two pixels back but one forward.
        p = {&img, w / 2, h / 2};
    }
};

TEST(Lienzo, APenStrokeIsCommittedOnCloseAndUndoneAndRedone) {
    lienzo_garabato l;
    const Pincel blanco(3, 3, 255, 255, 255, 255);
    l.abrir_trazo();
    l.pintar(blanco.p, 10, 20, tb::make_color_rgb(200, 100, 50)); // tinted by the pen colour
    // visible() includes the open stroke, while actual() stays at the last committed picture until
    // cerrar_trazo.
    EXPECT_EQ(game::pixel_de(l.visible(), 10, 20), (PixelRGBA{200, 100, 50, 255}));
    EXPECT_EQ(game::pixel_de(l.actual(), 10, 20).a, 0) << "not committed while the stroke is open";
    l.cerrar_trazo();
    EXPECT_FALSE(l.trazo_abierto());
    // The 3 x 3 brush at (10, 20) covers x 9 to 11 and y 19 to 21, so (11, 21) is its last corner
    // and (12, 20) lies just outside.
    EXPECT_EQ(game::pixel_de(l.actual(), 11, 21), (PixelRGBA{200, 100, 50, 255}));
    EXPECT_EQ(game::pixel_de(l.actual(), 12, 20).a, 0);
    // Undo exchanges the current picture with the previous one, which is why calling it again
    // brings the stroke back.
    l.deshacer();
    EXPECT_EQ(game::pixel_de(l.visible(), 10, 20).a, 0);
    l.deshacer(); // redo
    EXPECT_EQ(game::pixel_de(l.visible(), 10, 20).a, 255);
}

TEST(Lienzo, UntintedBrushKeepsItsColoursAndBlendsOver) {
    lienzo_garabato l;
    const Pincel rojo(1, 1, 255, 0, 0, 255), azul_medio(1, 1, 0, 0, 255, 128);
    l.abrir_trazo();
    l.pintar(rojo.p, 5, 5, std::nullopt);
    // Alpha 128 of 255 leaves 127 of the red and adds 128 of the blue. The checks allow one unit
    // for rounding.
    l.pintar(azul_medio.p, 5, 5, std::nullopt);
    l.pintar(azul_medio.p, 6, 5, std::nullopt); // over transparency: its own colour, half alpha
    const PixelRGBA mezcla = game::pixel_de(l.visible(), 5, 5);
    EXPECT_EQ(mezcla.a, 255);
    EXPECT_NEAR(mezcla.r, 127, 1);
    EXPECT_NEAR(mezcla.b, 128, 1);
    EXPECT_EQ(game::pixel_de(l.visible(), 6, 5), (PixelRGBA{0, 0, 255, 128}));
}

TEST(Lienzo, EraserClearsAlphaAndKeepsColour) {
    lienzo_garabato l;
    const Pincel verde(5, 5, 0, 255, 0, 255), goma(1, 1, 0, 0, 0, 255),
        goma_media(1, 1, 0, 0, 0, 128);
    l.abrir_trazo();
    l.pintar(verde.p, 20, 20, std::nullopt);
    l.cerrar_trazo();
    // Erasing gets a stroke of its own, so the undo below takes back the erasing and not the green
    // paint.
    l.abrir_trazo();
    l.borrar(goma.p, 20, 20);
    // The brush's alpha sets how much is removed: 255 * (255 - 128) / 255 = 127 remains. Its black
    // colour does not reach the layer.
    l.borrar(goma_media.p, 21, 20);
    l.cerrar_trazo();
    EXPECT_EQ(game::pixel_de(l.actual(), 20, 20), (PixelRGBA{0, 255, 0, 0}));
    EXPECT_EQ(game::pixel_de(l.actual(), 21, 20), (PixelRGBA{0, 255, 0, 127}));
    EXPECT_EQ(game::pixel_de(l.actual(), 22, 20).a, 255);
    l.deshacer(); // the erasing stroke is undone, the green comes back
    EXPECT_EQ(game::pixel_de(l.actual(), 20, 20).a, 255);
}

TEST(Lienzo, MarksOffTheLayerAreLostAndEdgesClip) {
    lienzo_garabato l;
    const Pincel p(4, 4, 9, 9, 9, 255);
    l.abrir_trazo();
    l.pintar(p.p, -50, 40, std::nullopt);
    l.pintar(p.p, 300, 300, std::nullopt);
    // The origin (2, 2) puts this brush on x 125 to 128 and y 253 to 256. Column 128 and row 256
    // are off the layer, leaving 3 x 3 = 9 pixels.
    l.pintar(p.p, 127, 255, std::nullopt); // the corner: the 3 x 3 on the layer land
    l.cerrar_trazo();
    int pintados = 0;
    // Starting at byte 3 and stepping by four visits just the alpha bytes.
    for (std::size_t i = 3; i < l.actual().rgba.size(); i += 4)
        pintados += l.actual().rgba[i] != 0;
    EXPECT_EQ(pintados, 9);
    EXPECT_EQ(game::pixel_de(l.actual(), 127, 255).a, 255);
}

TEST(Lienzo, UndoWhileAStrokeIsOpenDropsItsMarks) {
    lienzo_garabato l;
    const Pincel p(1, 1, 1, 2, 3, 255);
    l.abrir_trazo();
    l.pintar(p.p, 1, 1, std::nullopt);
    l.cerrar_trazo(); // stroke A
    l.abrir_trazo();
    l.pintar(p.p, 2, 2, std::nullopt); // stroke B, not closed
    // One call does two things: it throws away the open stroke and also undoes the last committed
    // one.
    l.deshacer();
    EXPECT_FALSE(l.trazo_abierto());
    EXPECT_EQ(game::pixel_de(l.visible(), 1, 1).a, 0) << "A undone";
    EXPECT_EQ(game::pixel_de(l.visible(), 2, 2).a, 0) << "B dropped";
    // Painting goes on from the new current picture.
    l.abrir_trazo();
    l.pintar(p.p, 3, 3, std::nullopt);
    l.cerrar_trazo();
    // The dropped marks do not come back with the next stroke, and neither does A.
    EXPECT_EQ(game::pixel_de(l.actual(), 3, 3).a, 255);
    EXPECT_EQ(game::pixel_de(l.actual(), 1, 1).a, 0);
}

TEST(Lienzo, AnEmptyStrokeIsAnUndoPointThatHidesTheOneBefore) {
    lienzo_garabato l;
    const Pincel p(1, 1, 1, 2, 3, 255);
    l.abrir_trazo();
    l.pintar(p.p, 1, 1, std::nullopt);
    l.cerrar_trazo();
    l.abrir_trazo(); // an eyedropper click in the canvas
    // Closing saves the current picture as the previous one even when nothing was painted. There
    // is one level of history, so both pictures are now the same and swapping them changes
    // nothing.
    l.cerrar_trazo();
    l.deshacer();
    EXPECT_EQ(game::pixel_de(l.actual(), 1, 1).a, 255) << "undo shows no change";
    l.deshacer();
    EXPECT_EQ(game::pixel_de(l.actual(), 1, 1).a, 255)
        << "the stroke before can no longer be undone";
}

TEST(Lienzo, EraseDoodlesClearsTheCurrentPictureOnly) {
    lienzo_garabato l;
    const Pincel p(2, 2, 50, 60, 70, 255);
    l.abrir_trazo();
    l.pintar(p.p, 8, 8, std::nullopt);
    l.cerrar_trazo();
    l.borrar_trazos();
    for (std::size_t i = 3; i < l.actual().rgba.size(); i += 4)
        ASSERT_EQ(l.actual().rgba[i], 0);
    EXPECT_EQ(l.actual().width, 128);
    EXPECT_EQ(l.actual().height, 256);
}

TEST(Lienzo, StartsFromAPictureOfAnySize) {
    tb::Image small;
    small.width = 2;
    small.height = 2;
    // 2 * 2 pixels at four bytes each. The picture is placed unscaled in the top left corner, so
    // (1, 1) is opaque and (2, 2) is empty.
    small.rgba.assign(16, 255);
    const lienzo_garabato l(small);
    EXPECT_EQ(l.actual().width, 128);
    EXPECT_EQ(game::pixel_de(l.actual(), 1, 1).a, 255);
    EXPECT_EQ(game::pixel_de(l.actual(), 2, 2).a, 0);
    // The starting picture also fills the previous one, so an undo before the first stroke does
    // not blank it.
    EXPECT_EQ(game::pixel_de(l.anterior(), 1, 1).a, 255);
    tb::Image broken;
    broken.width = 4;
    broken.height = 4; // no pixels
    // The size promises 64 bytes but rgba is empty; the layer has to come out blank rather than
    // read pixels that do not exist.
    EXPECT_EQ(game::pixel_de(lienzo_garabato(broken).actual(), 0, 0).a, 0);
}

} // namespace
