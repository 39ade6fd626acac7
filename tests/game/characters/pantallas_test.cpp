// The character list and the editor in their rooms, driven by pointer and keys.
#include "tests/game/characters/pantallas_fixture.hpp"

#include "engine/draw/utf8.hpp"
#include "game/characters/character_list.hpp"
#include "game/characters/editor.hpp"
#include "game/characters/lienzo.hpp"
#include "game/characters/lista_modelo.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/fades.hpp"

namespace {

using pantallas::PantallaTest;

// Counts over everything the canvas has recorded since it was last cleared, so a test clears the
// canvas and steps one frame first; otherwise marks from earlier frames add to the number.
int frames_de_recuadro(const tbtest::HarnessCanvas& c, tb::SpriteId s, int frame) {
    int n = 0;
    for (const auto& i : c.all<tb::cmd::Image>())
        if (i.image.id == s && i.image.subimg == frame) ++n;
    return n;
}

/// The centre of slot i on the desktop 1072-wide page.
std::pair<double, double> centro_slot(int i) {
    // The layout is fixed to the desktop at 1072 wide, so the result fits tests that keep the
    // harness's desktop platform and that width; slot 0 is the first on the page.
    const game::CajaSlot b = game::caja_slot(game::disposicion_lista(false, 1072), i);
    return {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
}

// Follows the pick counter turno_elegir_personaje through a two-sided mode: 1 once player 1 has a
// folder, 2 once the CPU's side has one as well. Start then leads out of the room.
TEST_F(PantallaTest, CpuBattlePicksBothSidesThenStartLeadsToTheStageSelect) {
    crear_personaje("Ana");
    crear_personaje("Bea");
    crear_personaje("Cai");
    game::Global& gl = g->global;
    gl.modo_juego_nombre = "2J-Combate-CPU";
    entrar(game::rm_character_list);
    step();
    auto* ps = g->world.first<game::player_select>();
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(ps->total, 3);
    // The CPU mode counts as two players, which is why the first click leaves the list still
    // asking for a second pick.
    EXPECT_EQ(gl.modo_1_or_2_players, 2);
    const auto [x0, y0] = centro_slot(0);
    const auto [x2, y2] = centro_slot(2);
    click(x0, y0);
    EXPECT_EQ(gl.turno_elegir_personaje, 1);
    EXPECT_EQ(gl.archivo_player1, ps->carpetas[0]);
    EXPECT_EQ(ps->header_title, "Select Player 2");
    // The move is queued and takes effect on the next frame. Clearing between the move and the
    // step leaves one frame in the recording, so a count of 1 means one mark drawn, not one mark
    // over several frames.
    mover(x2, y2);
    canvas.clear();
    step();
    const tb::SpriteId recuadro = g->sprite("spr_recuadro_personajes");
    EXPECT_EQ(frames_de_recuadro(canvas, recuadro, game::recuadro_cpu), 1)
        << "the CPU's pointer mark";
    // Press and release are sent by hand, one frame apart, because the pointer already rests on
    // slot 2 from the hover check above.
    pulsar();
    step();
    soltar();
    step();
    EXPECT_EQ(gl.turno_elegir_personaje, 2);
    EXPECT_EQ(gl.archivo_player2, ps->carpetas[2]);
    // Both picks are now made, so the recorded frame must show player 1's mark and the second mark
    // side by side on different slots.
    canvas.clear();
    step();
    EXPECT_EQ(frames_de_recuadro(canvas, recuadro, game::recuadro_p1), 1);
    EXPECT_EQ(frames_de_recuadro(canvas, recuadro, game::recuadro_cpu), 1)
        << "player 2's pick in the CPU's look";
    click(536, 558); // Start!
    // The change of room may take several frames. The limit of 20 lets a Start that does nothing
    // end in the failed room check below instead of an endless loop.
    for (int i = 0; i < 20 && room() == game::rm_character_list; ++i)
        step();
    EXPECT_EQ(room(), "rm_select_level");
}

// In a mode with one pick the counter goes from 0 straight to 2, so the same value means "ready to
// start" here and in the two-sided modes.
TEST_F(PantallaTest, OnePickCampaignStoresTheCampaignCharacter) {
    crear_personaje("Ana");
    game::Global& gl = g->global;
    gl.modo_juego_nombre = "Aventura";
    entrar(game::rm_character_list);
    step();
    const auto [x, y] = centro_slot(0);
    click(x, y);
    EXPECT_EQ(gl.turno_elegir_personaje, 2);
    click(536, 558);
    for (int i = 0; i < 20 && room() == game::rm_character_list; ++i)
        step();
    EXPECT_EQ(room(), "rm_menu_aventura");
    // The campaign keeps its own copy of the choice, which must equal player 1's folder by the
    // time its menu room opens.
    EXPECT_EQ(gl.aventura_personaje_elegido, gl.archivo_player1);
}

// A pick outlives the list room in the globals, so a folder deleted meanwhile could leave a mark
// on whichever character now fills that slot. The restarted room has to notice that the folder is
// gone and drop the pick.
TEST_F(PantallaTest, DeletedPickLeavesNoMarkAndCannotStart) {
    crear_personaje("Ana");
    const std::string bea = crear_personaje("Bea");
    crear_personaje("Cai");
    game::Global& gl = g->global;
    gl.modo_juego_nombre = "1J-Contrareloj";
    entrar(game::rm_character_list);
    step();
    auto* ps = g->world.first<game::player_select>();
    // Bea's slot is looked up by folder id, so the test does not depend on the order in which the
    // list sorts the three characters.
    const int i_bea = static_cast<int>(std::find(ps->carpetas.begin(), ps->carpetas.end(), bea) -
                                       ps->carpetas.begin());
    const auto [x, y] = centro_slot(i_bea);
    click(x, y);
    ASSERT_EQ(gl.archivo_player1, bea);
    // Edit mode deletes Bea (what action code 8 does), and the room starts again.
    ASSERT_TRUE(game::borrar_carpeta_personaje(*g, bea));
    g->world.room_restart();
    step();
    // The pointer is parked above the first row, whose boxes begin at y 84, so a hover mark cannot
    // be counted as a leftover pick.
    mover(1000, 20);
    canvas.clear();
    step();
    // Back to the state before a pick: counter 0, position -1 for "no mark", and the header asking
    // for player 1 again.
    EXPECT_EQ(gl.turno_elegir_personaje, 0);
    EXPECT_EQ(gl.p1x, -1);
    EXPECT_EQ(frames_de_recuadro(canvas, g->sprite("spr_recuadro_personajes"), game::recuadro_p1),
              0);
    EXPECT_EQ(g->world.first<game::player_select>()->header_title, "Select Player 1");
}

// In edit mode a click on a slot opens a question about that character instead of choosing it for
// a battle, so the pick counter must stay at 0.
TEST_F(PantallaTest, EditModeOpensTheEditQuestionAndBackLeavesIt) {
    const std::string ana = crear_personaje("Ana");
    game::Global& gl = g->global;
    gl.modo_juego_nombre = "2J-Combate-Offline";
    entrar(game::rm_character_list);
    step();
    // Buttons are placed from the middle of the page: 1072 / 2 = 536, with Edit 105 to the left of
    // it and Start on the middle itself.
    click(536 - 105, 558); // Edit
    EXPECT_EQ(gl.turno_elegir_editando, 1);
    const auto [x, y] = centro_slot(0);
    click(x, y);
    // Two forms of the same choice: the reduced one is the bare folder id, the other the path that
    // ruta_players builds from it. The editor is opened with the path.
    EXPECT_EQ(gl.archivo_editor_reduced, ana);
    EXPECT_EQ(gl.archivo_editor, game::ruta_players(ana));
    EXPECT_NE(game::ui::find_object_named(g->world, "pregunta_editar_personaje"), nullptr);
    EXPECT_EQ(gl.turno_elegir_personaje, 0) << "nothing picked";
}

// A desktop page at 1072 holds 20 slots, so 21 characters are the smallest number that needs a
// second page, and that page holds a single one.
TEST_F(PantallaTest, EditOnlyRoomStartsInEditModeAndPagesAtTwentyOne) {
    for (int i = 0; i < 21; ++i)
        crear_personaje("P" + std::to_string(i));
    entrar(game::rm_character_list_simple);
    step();
    // This room sets edit mode on entry, without a click on the Edit button.
    EXPECT_EQ(g->global.turno_elegir_editando, 1);
    auto* ps = g->world.first<game::player_select>();
    EXPECT_EQ(ps->fichas.size(), 20U);
    click(1072 - 45, 558); // ">"
    step();
    // The list object is looked up again after the page change, so the check does not rely on the
    // earlier pointer still being the current one. Pages count from 0, so the second page is 1.
    ps = g->world.first<game::player_select>();
    EXPECT_EQ(g->global.pagina_selector_personajes, 1);
    EXPECT_EQ(ps->fichas.size(), 1U);
}

// One row per platform and width: the slot looked at (second column, last row) and its box.
struct FilaSlot {
    // The platform is needed while the fixture is being built; the other values are read inside
    // the test.
    tb::io::Platform plataforma;
    // Width of the game, index of the slot on the page, and how many slots a full page holds at
    // that width.
    int ancho, slot, por_pagina;
    // Top left corner of the slot's box; the frame, figure, doodle and name are all expected at
    // offsets from it.
    double bx, by;
    // Drawing scale of the slot: 1 on the desktop, 2 on Android. It multiplies the offsets within
    // the figure, while the offsets of the origin and the name are given separately for each
    // platform.
    int escala;
};
// GoogleTest finds this overload by argument lookup and uses it to name the row in a failure
// message; without it the struct would be printed as raw bytes.
void PrintTo(const FilaSlot& f, std::ostream* os) {
    *os << (f.plataforma == tb::io::Platform::Android ? "Android " : "Desktop ") << f.ancho
        << " slot " << f.slot;
}

class SlotDeLista : public PantallaTest, public ::testing::WithParamInterface<FilaSlot> {
  protected:
    // The harness takes its platform when it is constructed, so the row has to reach the base
    // class here. GoogleTest sets the parameter before it creates the fixture, which makes
    // GetParam usable in the constructor.
    SlotDeLista() : PantallaTest(GetParam().plataforma) {}
};

// The slot's frame, figure, doodle and name, placed from its box as the list places them; the
// list draws its own figure, whose left shoulder lies 14 x escala left of the origin.
TEST_P(SlotDeLista, PlacesFrameFigureDoodleAndNameFromItsBox) {
    const FilaSlot& f = GetParam();
    // 21 characters fill the first page in every row, since the largest page holds 20. Each gets
    // its own name and colour.
    for (int i = 0; i < 21; ++i)
        crear_personaje("P" + std::to_string(i), static_cast<tb::Color>(i + 1));
    // The width has to be in place before the room is entered, so that the list is laid out for it
    // from the start.
    g->global.game_width = f.ancho;
    g->global.modo_juego_nombre = "2J-Combate-Offline";
    entrar(game::rm_character_list);
    // Drops whatever entering the room has drawn, so the piece count and the indexes below refer
    // to one frame.
    canvas.clear();
    step();
    auto* ps = g->world.first<game::player_select>();
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(static_cast<int>(ps->fichas.size()), f.por_pagina);
    const bool android = f.plataforma == tb::io::Platform::Android;
    const double e = f.escala;
    // The figure's origin, from which its parts and the doodle are placed. For desktop slot 11 at
    // 1072 the box is (123, 302), so the origin is (123 + 50, 302 + 91) = (173, 393).
    const double ox = f.bx + (android ? 100 : 50), oy = f.by + (android ? 202 : 91);

    const tb::SpriteId piezas = g->sprite("spr_character_pieces");
    const tb::SpriteId recuadro = g->sprite("spr_recuadro_personajes");
    const tb::SpriteId garabato = ps->fichas[static_cast<std::size_t>(f.slot)].garabato.sprite;
    std::vector<tb::cmd::Image> figura;
    bool marco = false, capa = false;
    for (const auto& i : canvas.all<tb::cmd::Image>()) {
        // Pieces are collected in drawing order; the checks below rely on that order to find which
        // piece belongs to which slot.
        if (i.image.id == piezas) figura.push_back(i);
        // Frame 0 of this sprite is the plain slot frame, other subimages being the pick marks.
        // Exact comparison of doubles works because the expected positions and scales are whole
        // numbers.
        if (i.image.id == recuadro && i.image.subimg == 0 && i.x == f.bx && i.y == f.by &&
            i.xscale == e)
            marco = true;
        if (i.image.id == garabato && garabato != tb::no_sprite) {
            // The doodle's pixel (64, 128) falls on the figure's origin, so its corner lies that
            // far up and left, times the scale. For desktop slot 11 this gives (173 - 64, 393 -
            // 128) = (109, 265).
            EXPECT_EQ(i.x, ox - 64 * e);
            EXPECT_EQ(i.y, oy - 128 * e);
            EXPECT_EQ(i.xscale, e);
            capa = true;
        }
    }
    EXPECT_TRUE(marco) << "frame 0 at the box";
    EXPECT_TRUE(capa) << "the doodle over the figure";
    // Eleven pieces for each figure on the page. This must hold before the indexing below, which
    // would otherwise read past the end or take pieces of a neighbouring figure.
    ASSERT_EQ(figura.size(), 11U * static_cast<std::size_t>(f.por_pagina));
    // Sleeves and hands at the shoulders, legs and shoes at the hips, then the trunk.
    const std::array<std::pair<double, double>, 11> sitios{{{ox + 10 * e, oy + 10 * e},
                                                            {ox - 14 * e, oy + 10 * e},
                                                            {ox + 10 * e, oy + 10 * e},
                                                            {ox - 14 * e, oy + 10 * e},
                                                            {ox - 15 * e, oy + 40 * e},
                                                            {ox + 12 * e, oy + 40 * e},
                                                            {ox - 15 * e, oy + 40 * e},
                                                            {ox + 12 * e, oy + 40 * e},
                                                            {ox, oy},
                                                            {ox, oy},
                                                            {ox, oy}}};
    // Runs parallel to sitios: index k is the same piece in both. The arms turn 155 degrees to
    // either side, the legs 15 degrees to either side of 180, and the trunk pieces stay upright.
    const std::array<double, 11> angulos{-155, 155, -155, 155, 165, 195, 165, 195, 0, 0, 0};
    for (std::size_t k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        // Skips the figures of the slots before this one: for slot 11 the pieces are 121 to 131.
        const tb::cmd::Image& p = figura[11 * static_cast<std::size_t>(f.slot) + k];
        EXPECT_EQ(p.x, sitios[k].first);
        EXPECT_EQ(p.y, sitios[k].second);
        EXPECT_EQ(p.angle, angulos[k]);
        EXPECT_EQ(p.xscale, e);
    }
    const std::string nombre = ps->fichas[static_cast<std::size_t>(f.slot)].nombre;
    bool texto = false;
    // The names P0 to P20 differ, so matching on the text is enough to single out this slot's
    // label.
    for (const auto& t : canvas.all<tb::cmd::Text>())
        if (t.text == nombre) {
            EXPECT_EQ(t.x, f.bx + (android ? 95 : 48));
            EXPECT_EQ(t.y, f.by + (android ? 368 : 174));
            EXPECT_EQ(t.color, tb::c_black);
            texto = true;
        }
    EXPECT_TRUE(texto) << nombre;
}

// The columns are centred, so the first box moves with the width. On the desktop they are 104
// apart: at 1072 ten take 1040 and leave 16 on each side, at 1000 nine take 936 and leave 32, and
// the box starts 3 further in, at 19 and 35. Android uses steps of 208 and a single row.
INSTANTIATE_TEST_SUITE_P(
    Plataformas, SlotDeLista,
    ::testing::Values(FilaSlot{tb::io::Platform::Desktop, 1072, 11, 20, 19 + 104, 84 + 218, 1},
                      FilaSlot{tb::io::Platform::Desktop, 1000, 10, 18, 35 + 104, 84 + 218, 1},
                      FilaSlot{tb::io::Platform::Desktop, 900, 9, 16, 37 + 104, 84 + 218, 1},
                      FilaSlot{tb::io::Platform::Android, 1072, 1, 5, 23 + 208, 84, 2},
                      FilaSlot{tb::io::Platform::Android, 1000, 1, 4, 91 + 208, 84, 2}),
    [](const ::testing::TestParamInfo<FilaSlot>& i) {
        // GoogleTest requires parameter names that are unique and made of letters, digits or
        // underscores; platform plus width gives names such as Desktop1072.
        return std::string(i.param.plataforma == tb::io::Platform::Android ? "Android"
                                                                           : "Desktop") +
               std::to_string(i.param.ancho);
    });

// ---- the editor ----

class EditorTest : public PantallaTest {
  protected:
    // An empty path opens the editor on a new character, a path from ruta_players on an existing
    // one. The editor object is fetched after the first step, and e stays valid for as long as the
    // editor does.
    void abrir(const std::string& archivo = "") {
        g->global.archivo_editor = archivo;
        entrar(game::rm_character_editor);
        step();
        e = g->world.first<game::CharEditor_CTRL>();
        ASSERT_NE(e, nullptr);
        // A 3 x 3 opaque white pen, its origin at its centre, in place of the sheet's picture.
        tb::Image img = chartest::picture(3, 3);
        // All four channels go to 255, so the pen is solid white and a painted pixel can be
        // recognised by its alpha alone.
        for (std::size_t i = 0; i < img.rgba.size(); ++i)
            img.rgba[i] = 255;
        e->pinceles_cargados[{1, 1}] = {img, 1, 1};
    }
    // Needs abrir first, since it reads e. The tests that paint go through the Draw button so that
    // clicks on the layer are taken as strokes.
    void dibujar() {
        click(1072 - 220, 60); // Draw
        ASSERT_EQ(e->menu, game::menu_dibujo);
    }
    game::CharEditor_CTRL* e = nullptr;
};

// The later tests build on these values: at scale 2 the pointer at (231, 253) touches layer pixel
// (64, 128), the figure's origin.
TEST_F(EditorTest, NewCharacterStartsBlank) {
    abrir();
    EXPECT_EQ(e->namae, "");
    EXPECT_EQ(e->color_zapatos, tb::c_white);
    EXPECT_EQ(e->scale, 2);
    EXPECT_EQ(e->player_x, 231);
    EXPECT_EQ(e->player_y, 253);
    EXPECT_EQ(e->brush, 1);
    EXPECT_EQ(e->selected_brush, 1);
    EXPECT_EQ(game::color_seleccion(*e), tb::c_black);
}

TEST_F(EditorTest, AStrokePaintsTheLayerAndCtrlZUndoesOnceAndRedoes) {
    abrir();
    dibujar();
    // The starting colour is black and colorZ holds the value part of hue, saturation and value,
    // so raising it to 255 turns black into white.
    e->colorZ = 255; // white pen
    mover(231, 253);
    pulsar();
    step(); // opens and paints at (64, 128)
    EXPECT_TRUE(e->lienzo.trazo_abierto());
    // Ten screen pixels at scale 2 are five on the layer: 64 + (241 - 231) / 2 = 69, the second
    // point checked below.
    mover(241, 253);
    step();
    // At scale 2 this would be column 64 + (900 - 231) / 2 = 398.5, far outside the layer, while
    // the button is still held.
    mover(900, 253); // out past the canvas's edge: the line stops there
    step();
    soltar();
    step();
    EXPECT_FALSE(e->lienzo.trazo_abierto());
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 64, 128).a, 255);
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 69, 128).a, 255);
    // Two separate stamps of the 3-wide pen would cover 63 to 65 and 68 to 70. Pixel 66 lies
    // between them, so it is painted because the stroke joins its points.
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 66, 128).a, 255)
        << "a held brush joins its points";
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 64, 131).a, 0);
    tecla(tb::vk_control, true);
    tecla('Z', true);
    step(3); // held: one undo
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 64, 128).a, 0);
    // Ctrl stays down; Z has to be seen released for a frame before pressing it counts as new.
    // There is one step of history, so the second Ctrl+Z swaps the stroke back in.
    tecla('Z', false);
    step();
    tecla('Z', true);
    step();
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 64, 128).a, 255) << "a new press redoes";
}

TEST_F(EditorTest, EraserClearsWhatThePenDrew) {
    abrir();
    dibujar();
    click(231, 253);
    ASSERT_EQ(game::pixel_de(e->lienzo.actual(), 64, 128).a, 255);
    // The tool is set directly on the editor, so the test does not depend on where its button
    // lies.
    e->current_part = game::herramienta_goma;
    click(231, 253);
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 64, 128).a, 0);
    // The previous layer is the state before the latest stroke. After the eraser it must still
    // hold the pen's mark, otherwise undo could not bring it back.
    EXPECT_EQ(game::pixel_de(e->lienzo.anterior(), 64, 128).a, 255);
}

TEST_F(EditorTest, EyedropperReadsThePixelUnderThePointer) {
    abrir();
    dibujar();
    e->current_part = game::herramienta_cuentagotas;
    const tb::Color naranja = tb::make_color_rgb(242, 140, 40);
    // One pixel in the readback table is orange and the rest of the screen grey, so reading a
    // neighbouring pixel would give a different hue, saturation and value.
    canvas.pixels[{120, 200}] = naranja;
    // The fractions are dropped, not rounded: 120.6 must read column 120, where rounding would
    // give 121 and the grey around it.
    mover(120.6, 200.2);
    pulsar();
    step();
    EXPECT_EQ(canvas.read_back.back(), (std::pair{120, 200}));
    EXPECT_EQ(e->colorX, tb::color_get_hue(naranja));
    EXPECT_EQ(e->colorY, tb::color_get_saturation(naranja));
    EXPECT_EQ(e->colorZ, tb::color_get_value(naranja));
    soltar();
    step();
    EXPECT_EQ(e->lienzo.actual().rgba, e->lienzo.anterior().rgba)
        << "an undo point that changes nothing";
}

TEST_F(EditorTest, SecretNameUnlocksTheSongAndSavesNothing) {
    abrir();
    e->namae = "Ostrel";
    click(1072 - 330, 603 - 60); // Save
    // The name is caught before the save question: the flag is set, an alert opens and the players
    // folder stays empty.
    EXPECT_EQ(g->global.easter_egg_OV, 1);
    EXPECT_NE(game::ui::find_object_named(g->world, "alert_desbloquear_musicaOV"), nullptr);
    EXPECT_TRUE(game::listar_personajes(work / "Players").empty());
    // Ends the alert at once so that the next click reaches the editor's Save button. With the
    // flag already set, the same name then takes the ordinary path to the save question.
    static_cast<game::boton_base*>(
        game::ui::find_object_named(g->world, "alert_desbloquear_musicaOV"))
        ->terminar_ya();
    step();
    click(1072 - 330, 603 - 60); // Save again: the save question
    EXPECT_NE(game::ui::find_object_named(g->world, "pregunta_guardar_pj_editado"), nullptr);
}

// The comparison is case sensitive: the same letters in capitals go straight to the save question
// and leave the flag at 0.
TEST_F(EditorTest, OrdinaryCapitalsOfTheSecretAreJustNames) {
    abrir();
    e->namae = "OSTREL";
    click(1072 - 330, 603 - 60);
    EXPECT_EQ(g->global.easter_egg_OV, 0);
    EXPECT_NE(game::ui::find_object_named(g->world, "pregunta_guardar_pj_editado"), nullptr);
}

TEST_F(EditorTest, SaveWritesTheLayerAndColours) {
    abrir();
    dibujar();
    click(231, 253);
    e->namae = "Dana";
    e->color_cabeza = 255;
    // Saves without the dialog. The return value is the new folder's id, or empty on failure, and
    // the record is then read back from disk to show that name, colour and drawing were all
    // written.
    const std::string id = e->guardar();
    ASSERT_FALSE(id.empty());
    const game::ficha_personaje f = game::load_character(*g, id);
    EXPECT_EQ(f.nombre, "Dana");
    EXPECT_EQ(f.colores.color_cabeza, 255U);
    EXPECT_EQ(game::pixel_de(f.garabato_pixeles, 64, 128).a, 255);
}

TEST_F(EditorTest, AFailingSaveKeepsTheEditorOpenWithItsDrawingAndSaysSo) {
    abrir();
    dibujar();
    click(231, 253);
    e->namae = "Dana";
    // Makes the PNG encoder fail, which is how the save is made to go wrong after a valid name and
    // drawing.
    png.fail_encoding = true;
    // What action code 3 does: save, then go back to the list.
    EXPECT_EQ(g->hooks.save_character(), "");
    // The dialog asks for the list room whether or not the save worked, so the failed save has to
    // stop this change of room for the drawing to survive.
    g->world.room_goto(g->global.previous_room_character_list);
    step();
    EXPECT_EQ(room(), game::rm_character_editor);
    EXPECT_EQ(g->world.first<game::CharEditor_CTRL>(), nullptr) << "suspended under the alert";
    EXPECT_NE(game::ui::find_object_named(g->world, "alert_error_inesperado"), nullptr);
    // The world's lookup skips the suspended editor, but the object is still alive, so its layer
    // can be read through e and must be unchanged.
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 64, 128).a, 255);
    EXPECT_TRUE(e->guardado_fallido);
    EXPECT_TRUE(game::listar_personajes(work / "Players").empty());
}

TEST_F(EditorTest, EditingAFolderLoadsItsRecordAndLayer) {
    // Seven different values, so two colours swapped between saving and loading would show up.
    game::colores_personaje c{1, 2, 3, 4, 5, 6, 7};
    tb::Image capa = game::garabato_transparente();
    chartest::set_pixel(capa, 10, 20, 200);
    const auto id = game::save_character(*g, "Eli", c, capa, "");
    ASSERT_TRUE(id);
    abrir(game::ruta_players(*id));
    EXPECT_EQ(e->namae, "Eli");
    EXPECT_EQ(e->color_cabeza, 1U);
    EXPECT_EQ(e->color_manos, 6U);      // HANDS, the sixth in the file
    EXPECT_EQ(e->color_pantalones, 4U); // BOTTOM
    EXPECT_EQ(game::pixel_de(e->lienzo.actual(), 10, 20).a, 255);
}

// The hooks let dialogs reach the open editor. They have to be empty once it is gone, so that a
// dialog in another room cannot call into an editor that no longer exists.
TEST_F(EditorTest, HooksLeaveWithTheEditor) {
    abrir();
    EXPECT_TRUE(g->hooks.save_character);
    g->world.room_goto("rm_menu");
    step();
    EXPECT_FALSE(g->hooks.save_character);
    EXPECT_FALSE(g->hooks.editor_namae);
}

} // namespace

namespace {

TEST_F(EditorTest, PointerIsACrosshairOnlyWhereTheBrushShows) {
    // The headless display remembers the last pointer shape it was given, which is what the checks
    // below read.
    auto* d = dynamic_cast<game::HeadlessDisplay*>(g->services.display);
    ASSERT_NE(d, nullptr);
    abrir();
    dibujar();
    mover(231, 253); // over the layer
    step(2);
    EXPECT_EQ(d->pointer, game::PointerShape::Crosshair);
    mover(700, 253); // over the menu
    step(2);
    EXPECT_EQ(d->pointer, game::PointerShape::Arrow);
    // Back over the layer before leaving, so the pointer is a crosshair again; otherwise the last
    // check would see the arrow left from the menu.
    mover(231, 253);
    step(2);
    g->world.enter_room(g->world.room_id("rm_menu")); // leaving the editor puts the arrow back
    EXPECT_EQ(d->pointer, game::PointerShape::Arrow);
}

} // namespace

namespace {

// Each dark dialog exit into a character room: the room opens from black through its fade,
// 1.0 down to 0.1 over ten frames, instead of snapping from black to the full picture.
TEST_F(PantallaTest, EveryDarkExitIntoACharacterRoomOpensFromBlack) {
    const std::string ana = crear_personaje("Ana");
    // One exit: the room it starts in, the dialog's number, the option pressed (counted from 1),
    // the action code, which just labels failures, the remembered list room and the room that must
    // open.
    struct Salida {
        const char* desde;
        int dialogo, opcion, codigo;
        const char* lista_previa;
        const char* hacia;
    };
    // Dialog 211 appears twice because its exit returns to the remembered list, and there are two
    // list rooms to return to.
    const Salida salidas[] = {
        {game::rm_character_list, 212, 1, 5, "", game::rm_character_editor},
        {game::rm_character_list, 213, 1, 7, "", game::rm_character_editor},
        {game::rm_character_editor, 211, 1, 4, game::rm_character_list, game::rm_character_list},
        {game::rm_character_editor, 211, 1, 4, game::rm_character_list_simple,
         game::rm_character_list_simple},
    };
    for (const Salida& s : salidas) {
        SCOPED_TRACE(testing::Message() << "code " << s.codigo << " to " << s.hacia);
        g->global.archivo_editor = game::ruta_players(ana);
        g->global.modo_juego_nombre = "2J-Combate-Offline";
        entrar(s.desde);
        step(2);
        // Written after the starting room has run, so the row's value is the one in force when the
        // option is pressed.
        g->global.previous_room_character_list = s.lista_previa;
        auto* d = g->world.get<game::boton_base>(game::crear_por_numero(*g, s.dialogo, 0, 0));
        ASSERT_NE(d, nullptr);
        // The option is pressed once the dialog has finished opening, which is state 4; the limit
        // of 80 frames keeps a stuck dialog from hanging the test.
        for (int i = 0; i < 80 && d->animation != 4; ++i)
            step();
        ASSERT_EQ(d->animation, 4) << "the dialog opens";
        d->event_user(s.opcion - 1); // user events 0-3 press options 1-4
        for (int i = 0; i < 80 && room() != s.hacia; ++i)
            step();
        ASSERT_EQ(room(), s.hacia);
        std::vector<double> alfas;
        // Samples before stepping, so the first value belongs to the frame on which the room was
        // reached. -1 stands for "no fade object": ten frames from 1.0 to 0.1, then two without
        // one.
        for (int i = 0; i < 12; ++i) {
            const auto* f = g->world.first<game::ctrl_fade_out>();
            alfas.push_back(f ? f->alpha : -1);
            step();
        }
        const std::vector<double> esperado{1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, -1, -1};
        ASSERT_EQ(alfas.size(), esperado.size());
        for (std::size_t i = 0; i < alfas.size(); ++i)
            EXPECT_NEAR(alfas[i], esperado[i], 1e-9) << "frame " << i;
        // The request for the fade must be used up, or a later room could open from black as well.
        EXPECT_EQ(g->global.transicion_fade_out, 0);
    }
}

} // namespace

namespace {

// The doodle layer shows crisp pixels from zoom 2 up, as a pixel editor does, and stays
// smooth below.
TEST_F(EditorTest, TheLayerIsCrispFromZoomTwoAndSmoothBelow) {
    abrir();
    // 2.0 is the boundary and already counts as crisp. Ending on 1.0 again shows that smoothing
    // comes back after zooming out.
    for (const double zoom : {1.0, 1.5, 2.0, 3.5, 1.0}) {
        SCOPED_TRACE(zoom);
        e->scale = zoom;
        canvas.clear();
        step();
        int capas = 0;
        for (const auto& im : canvas.all<tb::cmd::Image>()) {
            // The layer is recognised by scale and corner, with pixel (64, 128) on the figure's
            // origin: at zoom 2 the corner is (231 - 128, 253 - 256) = (103, -3).
            if (im.xscale != zoom || std::abs(im.x - (e->player_x - 64 * zoom)) > 1e-9 ||
                std::abs(im.y - (e->player_y - 128 * zoom)) > 1e-9)
                continue;
            ++capas;
            EXPECT_EQ(canvas.sprite_smooth(im.image.id), zoom < 2);
        }
        // Also proves that the smoothing check inside the loop ran, since no match would leave it
        // untested.
        EXPECT_EQ(capas, 1) << "the layer is drawn once";
    }
}

} // namespace

namespace {

// Both players on one character: player 1's mark stays whole and player 2's takes the slot's
// left half, so neither hides the other.
TEST_F(PantallaTest, BothMarksShowWhenBothPlayersPickTheSameCharacter) {
    for (const char* modo : {"2J-Combate-Offline", "2J-Combate-CPU"}) {
        SCOPED_TRACE(modo);
        crear_personaje("Ana");
        game::Global& gl = g->global;
        gl.modo_juego_nombre = modo;
        // The globals survive from one mode to the next, so the picks of the first pass are
        // cleared before the room opens again.
        gl.p1x = gl.p2x = -1;
        gl.turno_elegir_personaje = 0;
        entrar(game::rm_character_list);
        step();
        const auto [x, y] = centro_slot(0);
        click(x, y);
        // The second click falls on the slot already taken by player 1 and must still count as the
        // other side's pick.
        click(x, y);
        ASSERT_EQ(gl.turno_elegir_personaje, 2);
        ASSERT_EQ(gl.p1x, gl.p2x);
        mover(1000, 20); // no pointer mark
        canvas.clear();
        step();
        const tb::SpriteId recuadro = g->sprite("spr_recuadro_personajes");
        // The second mark uses a different subimage when the CPU plays that side, but its placing
        // must be the same in both modes.
        const int marca_p2 =
            std::string_view(modo) == "2J-Combate-CPU" ? game::recuadro_cpu : game::recuadro_p2;
        const game::CajaSlot b = game::caja_slot(game::disposicion_lista(false, 1072), 0);
        int p1 = 0, p2 = 0;
        for (const auto& im : canvas.all<tb::cmd::Image>()) {
            if (im.image.id != recuadro) continue;
            if (im.image.subimg == game::recuadro_p1) {
                ++p1;
                // A part width of 0 means the whole picture was drawn, not a strip of it.
                EXPECT_EQ(im.pw, 0) << "player 1's mark whole";
            } else if (im.image.subimg == marca_p2) {
                ++p2;
                EXPECT_EQ(im.pw, 48) << "half a frame";
                EXPECT_LT(im.xscale, 0) << "mirrored, so its badge lands on the left";
                // A negative scale draws leftwards from x, so starting 48 in covers the left half
                // of the slot: with the box at 19, from 67 back to 19.
                EXPECT_EQ(im.x, b.x1 + 48);
            }
        }
        EXPECT_EQ(p1, 1);
        EXPECT_EQ(p2, 1);
    }
}

} // namespace

namespace {

// Names wider than their plate are cut from the end a whole letter at a time, in the list
// (81 x escala) and in the editor's name line (inside the drawing panel); a '#' in a name read
// from a file stays a letter on one line.
TEST_F(EditorTest, NamesStayInsideTheirPlateAndOnOneLine) {
    // Longer than both plates, with accented letters that take several bytes in UTF-8 and a '#',
    // which in drawn text would start a new line unless escaped.
    const std::string largo = "Árbol#ñandú Wolfeschlegelsteinhausen Bergerdorff der Überlange Name";
    const std::string id = crear_personaje(largo);
    g->global.modo_juego_nombre = "2J-Combate-Offline";
    entrar(game::rm_character_list);
    canvas.clear();
    step();
    auto* ps = g->world.first<game::player_select>();
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(ps->nombres.size(), 1U);
    const std::string& en_lista = ps->nombres[0];
    // string_width measures in the current font, so the list's own font has to be set before
    // comparing.
    canvas.draw_set_font(g->font("fnt_descriptions"));
    EXPECT_LE(canvas.string_width(en_lista), 81.0);
    EXPECT_GT(canvas.string_width(en_lista + "x"), 81.0 - 9) << "cut no more than it must";
    EXPECT_EQ(tb::text_lines(en_lista).size(), 1U);
    EXPECT_EQ(tb::text_lines(en_lista)[0], largo.substr(0, tb::text_lines(en_lista)[0].size()))
        << "the name's own start, whole letters only";
    bool dibujado = false;
    for (const auto& t : canvas.all<tb::cmd::Text>())
        dibujado = dibujado || t.text == en_lista;
    EXPECT_TRUE(dibujado);

    abrir(game::ruta_players(id));
    canvas.clear();
    step();
    ASSERT_EQ(e->namae, largo) << "the name itself is kept whole";
    const std::string prefijo = g->texts.texto_idioma(g->global.idioma, 32);
    std::string linea;
    // The name line is found by its prefix and its place near the top left corner, since the cut
    // text is not known beforehand.
    for (const auto& t : canvas.all<tb::cmd::Text>())
        if (t.text.rfind(prefijo, 0) == 0 && t.x >= 18 && t.x <= 22 && t.y >= 12 && t.y <= 16)
            linea = t.text;
    ASSERT_FALSE(linea.empty());
    canvas.draw_set_font(g->font("fnt_buttonsL"));
    EXPECT_LE(canvas.string_width(linea) + 4, game::ancho_linea_nombre);
    // An uncut line would be the prefix, the name and one backslash escaping its '#', hence the +
    // 1; anything shorter has been cut.
    EXPECT_LT(linea.size(), prefijo.size() + largo.size() + 1) << "cut";
    EXPECT_EQ(tb::text_lines(linea).size(), 1U);
    // A short name is drawn whole.
    e->namae = "A#B";
    canvas.clear();
    step();
    bool corto = false;
    // What is drawn carries the escaped '#', while namae keeps the plain one.
    for (const auto& t : canvas.all<tb::cmd::Text>())
        corto = corto || t.text == prefijo + "A\\#B";
    EXPECT_TRUE(corto);
}

} // namespace
