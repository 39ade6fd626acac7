// The stage select and the cut-scenes: get_intro, the hand-over of each scene, the Skip box,
// the view shake, the actors, and the rules each of the four scenes is built on.
#include <map>
#include <set>

#include "game/characters/personajes_internos.hpp"
#include "game/frontend/escenas.hpp"
#include "game/frontend/escenas_granja.hpp"
#include "game/frontend/escenas_lavabo.hpp"
#include "game/frontend/escenas_puente.hpp"
#include "game/frontend/escenas_restaurante.hpp"
#include "game/frontend/select_level.hpp"
#include "game/shell/fades.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"

namespace {

using namespace game;

// Shared fixture for the cut-scene tests and, through Seleccion, the stage select tests. It
// supplies a sound table, so a test can start a sound by name and check that a scene stops it, and
// it measures scene length by stepping until the room name changes.
class Escenas : public fe::FrontendTest {
  protected:
    Escenas() {
        // A sound has to be registered here before a test can look it up with find; add's return
        // value is not needed.
        for (const char* n : {"snd_menu", "snd_temblor", "snd_chicken", "snd_rat", "snd_explosion",
                              "sfx_fart1", "sfx_fart2", "sfx_fart3", "sfx_click", "snd_loop",
                              "sfx_plane_interior", "snd_movil1", "snd_movil2"})
            (void)sonidos.add(n);
        // The services keep a pointer to the table, so the table is a fixture member and lives for
        // the whole test.
        h.game->services.sounds = &sonidos;
    }
    /// Steps until the room changes; the number of frames stepped, or -1 within `max`.
    int hasta_cambio(int max = 2000) {
        // A copy of the name, taken before the first step: after the change room() gives only the
        // new one.
        const std::string antes = room();
        for (int n = 1; n <= max; ++n) {
            step();
            if (room() != antes) return n;
        }
        // Counts start at 1, so -1 cannot be mistaken for a frame number.
        return -1;
    }
    // The vertical offset of the first view, which is what the shakes move; 0 means at rest.
    [[nodiscard]] double vista_y() { return h.world().views[0].y; }
    tb::SoundTable sonidos;
};

// Indices 0 to 7 go through salas_escena. Those outside it, tried on both sides with -1, 8 and 9,
// fall back to the farm instead of indexing the table.
TEST_F(Escenas, GetIntroGivesTheSceneRoomOrTheFarm) {
    EXPECT_EQ(get_intro(*h.game, -1), rm_escena_granja);
    EXPECT_EQ(get_intro(*h.game, 8), rm_escena_granja);
    // Every stage look has its own scene now; the dialogs reach the same routine by the hook.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(get_intro(*h.game, k), salas_escena[static_cast<std::size_t>(k)]) << k;
    ASSERT_TRUE(h.game->hooks.get_intro);
    EXPECT_EQ(h.game->hooks.get_intro(7), rm_escena_ascensor);
    EXPECT_EQ(h.game->hooks.get_intro(9), rm_escena_granja);
}

// Plays all eight scenes twice, once for each value of the intro flag. Scenes with a fixed length
// are checked to the frame. The mine, the aeroplane and the lift depend on their own events, so
// they only need to fade and then finish below a budget.
TEST_F(Escenas, EachSceneHandsOverOnItsFrameWithTheSoundStopped) {
    struct Caso {
        const char* sala;
        int relevo;  // frame of the hand-over (the restaurant: after the swarm starts)
        bool exacto; // otherwise `relevo` is the budget, and the loop starts with the fade
    };
    const Caso casos[] = {{rm_escena_granja, 610, true},   {rm_escena_lavabo, 880, true},
                          {rm_escena_puente, 610, true},   {rm_escena_restaurante, 610, true},
                          {rm_escena_moviles, 1144, true}, {rm_escena_mina, 900, false},
                          {rm_escena_avion, 1400, false},  {rm_escena_ascensor, 1000, false}};
    for (const Caso& c : casos) {
        for (const int intro : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.sala << " intro " << intro);
            // The same seed for each pass, so a scene's random choices do not depend on how many
            // numbers the scenes before it drew.
            h.world().rng().reseed(777);
            // The hand-over reads this flag to choose the next room and then clears it, so it is
            // set again for each pass.
            h.global().intro_niveles_combate_o_menu = intro;
            // Music is started before the room is entered, so that the check after entrar has
            // something that must have been stopped.
            h.game->play(sonidos.find("snd_menu"), true);
            entrar(c.sala);
            EXPECT_FALSE(h.audio.is_playing(sonidos.find("snd_menu")));
            int enjambre = 0, n = 0, fundido = 0;
            const std::string sala = c.sala;
            // The limit of 2000 frames ends the loop if a scene never hands over; the frame checks
            // below then fail.
            while (room() == sala && n < 2000) {
                step();
                ++n;
                // Keeps the first frame in which the swarm is on. Rooms without a cheese give null
                // here and leave the value at 0.
                if (const auto* q = h.world().first<queso_deco>(); q && q->enjambre && !enjambre)
                    enjambre = n;
                // True in one frame only, the first with a fade in the world, because fundido is
                // set straight after.
                const bool empieza_fundido = !fundido && h.world().any<ctrl_fade_in>();
                if (empieza_fundido) fundido = n;
                // A loop playing in the last frames must be stopped by the hand-over.
                if (c.exacto ? n == (sala == rm_escena_restaurante ? enjambre + 605 : c.relevo - 5)
                             : empieza_fundido)
                    h.game->play(sonidos.find("snd_loop"), true);
            }
            // The restaurant is timed from the start of its swarm: if that came in frame 300, the
            // room would have to change in frame 910.
            const int fotograma = sala == rm_escena_restaurante ? n - enjambre : n;
            if (sala == rm_escena_restaurante) {
                EXPECT_GT(enjambre, 0);
            }
            if (c.exacto) {
                EXPECT_EQ(fotograma, c.relevo);
            } else {
                // Without a fixed frame, the fade must have been seen; otherwise the loop sound
                // was never started and the check that it stopped would prove nothing.
                EXPECT_GT(fundido, 0);
                EXPECT_LT(fotograma, c.relevo);
            }
            // A flag of 1 leads to the adventure menu, 0 straight to the match.
            EXPECT_EQ(room(), intro ? rm_menu_aventura2 : rm_play);
            EXPECT_EQ(h.global().intro_niveles_combate_o_menu, 0);
            EXPECT_FALSE(h.audio.is_playing(sonidos.find("snd_loop")));
            EXPECT_FALSE(h.audio.is_playing(sonidos.find("snd_chicken")));
            EXPECT_FALSE(h.audio.is_playing(sonidos.find("sfx_plane_interior")));
        }
    }
}

// Follows the box through its opacities (0, then 0.4 idle and 0.9 under the pointer) and through a
// single use. The button counts as held, not as newly pressed, so a press begun elsewhere still
// triggers it once the pointer arrives.
TEST_F(Escenas, SkipBoxOpacityHeldButtonAndOnePress) {
    entrar(rm_escena_puente);
    auto* caja = h.world().first<saltar_escena>();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->activo, 0); // drawn invisible in its first frame
    // The box's edge follows the view, 128 px in from its right side, so the pointer at (1000, 20)
    // is over it and (500, 300) is not.
    EXPECT_DOUBLE_EQ(caja->borde_x, h.world().views[0].x + h.world().views[0].w - 128);
    step();
    EXPECT_DOUBLE_EQ(caja->activo, 0.4);
    add(tb::InputEvent::Type::PointerMove, 1000, 20);
    step();
    EXPECT_DOUBLE_EQ(caja->activo, 0.9);
    // Hovering alone brightens the box but does not skip.
    EXPECT_EQ(caja->can, 0);
    // Pressed outside, then dragged in while held: that is Skip.
    add(tb::InputEvent::Type::PointerMove, 500, 300);
    add(tb::InputEvent::Type::ButtonDown);
    step();
    // The button is down but the pointer is outside, so nothing has been used yet.
    EXPECT_EQ(caja->can, 0);
    add(tb::InputEvent::Type::PointerMove, 1000, 20);
    step();
    EXPECT_EQ(caja->can, 1);
    // The skip starts the same kind of fade as a scene's own ending, and exactly one.
    EXPECT_EQ(h.world().count<ctrl_fade_in>(), 1);
    // Later presses do nothing, and the box stays dim.
    add(tb::InputEvent::Type::ButtonUp);
    // A frame with the button up, so that the next ButtonDown is a fresh press and not the old one
    // still held. The pointer stays over the box throughout.
    step();
    add(tb::InputEvent::Type::ButtonDown);
    step();
    EXPECT_EQ(h.world().count<ctrl_fade_in>(), 1);
    EXPECT_DOUBLE_EQ(caja->activo, 0.4);
    // Two frames were already stepped after the skip, so the room changes 10 frames after it: 2 +
    // 8.
    EXPECT_EQ(hasta_cambio(20), 8);
    EXPECT_EQ(room(), rm_play);
}

// The farm starts its own fade in frame 600 and hands over in 610. A skip in frame 600 puts a
// second fade beside it, and both run out together, so the hand-over must take effect once.
TEST_F(Escenas, SkipInTheFrameOfTheScenesOwnFadeHandsOverOnce) {
    h.global().intro_niveles_combate_o_menu = 1;
    entrar(rm_escena_granja);
    add(tb::InputEvent::Type::PointerMove, 1000, 20);
    // The pointer rests on the box all this time; without the button that changes nothing.
    step(599);
    add(tb::InputEvent::Type::ButtonDown); // seen held in frame 600
    step();
    // Both fades exist at once: the scene's own and the one from the box.
    EXPECT_EQ(h.world().count<ctrl_fade_in>(), 2);
    // 600 + 10 = 610, the same frame as without a skip.
    EXPECT_EQ(hasta_cambio(), 10);
    // A second hand-over would have cleared the flag and asked for the match after the menu.
    EXPECT_EQ(room(), rm_menu_aventura2);
    EXPECT_EQ(h.global().intro_niveles_combate_o_menu, 0);
}

// Two shakes share one view, and each must take back exactly what it added, whatever the order of
// starts, stops and amplitude changes. Random operations are thrown at both, then both are stopped
// and the view must be at 0 with no rounding left over.
TEST_F(Escenas, StackedShakesEndExactlyAtRest) {
    tb::World& w = h.world();
    // Set once, outside the rounds: a small drift left by one round would carry into the next and
    // be caught there.
    w.views.assign(1, tb::View{});
    w.backgrounds.assign(1, tb::BackgroundLayer{});
    // A generator of its own with a fixed seed, so the sequence repeats on each run and does not
    // touch the world's random numbers.
    tb::Random r(4242, 7);
    for (int ronda = 0; ronda < 40; ++ronda) {
        ViewShake a, b;
        // Only the first shake also moves background layer 0, so the layer must come back to rest
        // independently of the second.
        a.con_fondo(0);
        for (int f = 0; f < 400; ++f) {
            for (ViewShake* s : {&a, &b}) {
                // Cases 0 to 2 start, stop or resize the shake; any other draw just lets it run
                // on, so that it often changes in mid-swing.
                switch (r.irandom(12)) {
                case 0:
                    s->iniciar(r.random(20) - 10, 1 + r.irandom(5),
                               static_cast<ViewShake::Modo>(r.irandom(3)), 0.1, 8);
                    break;
                case 1:
                    s->parar();
                    break;
                case 2:
                    // Fractional amplitudes of either sign, which would leave a residue if moves
                    // were simply added and subtracted.
                    s->set_amplitud(r.random(17.3) - 8);
                    break;
                default:
                    break;
                }
                s->paso(w);
            }
        }
        // Stopping is followed by more calls to paso, since paso is what moves the view; 20 frames
        // are allowed for both to settle.
        a.parar();
        b.parar();
        for (int f = 0; f < 20; ++f) {
            a.paso(w);
            b.paso(w);
        }
        // An exact comparison with 0, not a near one.
        ASSERT_EQ(w.views[0].y, 0) << "round " << ronda;
        ASSERT_EQ(w.backgrounds[0].y, 0) << "round " << ronda;
        ASSERT_TRUE(a.en_reposo() && b.en_reposo());
    }
}

// Pins the rhythm of two modes frame by frame: crece starts at the given amplitude and gains a
// step on each swing, while baja loses one on each swing until it switches itself off.
TEST_F(Escenas, ShakePatternGrowsAndDrops) {
    tb::World& w = h.world();
    w.views.assign(1, tb::View{});
    ViewShake s;
    s.iniciar(-1, 3, ViewShake::Modo::crece, 0.1, 8);
    std::vector<double> ys;
    for (int f = 0; f < 12; ++f) {
        s.paso(w);
        ys.push_back(w.views[0].y);
    }
    // Up 1 for 3 frames, back for 3, then up 1.1.
    EXPECT_EQ(ys[0], -1);
    // Index 2 is the third and last frame of the first swing; index 3 is the first frame back.
    EXPECT_EQ(ys[2], -1);
    EXPECT_EQ(ys[3], 0);
    // The second swing is 1 + 0.1. That sum is not exact in binary, hence the tolerance.
    EXPECT_NEAR(ys[6], -1.1, 1e-3);
    ViewShake b;
    b.iniciar(2, 1, ViewShake::Modo::baja);
    int movimientos = 0;
    for (int f = 0; f < 20; ++f) {
        b.paso(w);
        // Counts only frames away from rest. With a period of 1 each swing lasts a single frame,
        // so two swings give two.
        if (!b.en_reposo()) ++movimientos;
    }
    EXPECT_EQ(movimientos, 2); // 2 px, then 1 px, then it ends
    // The shake has ended by itself: nothing called parar.
    EXPECT_FALSE(b.encendida());
}

// An actor takes its side from where it is spawned, and its look from the side and the game mode:
// a player's folder, the campaign character or the stage's own figure. The mode is changed between
// spawns, so each actor reads the globals as they are when it is created.
TEST_F(Escenas, ActorsSideFolderAndLook) {
    Global& g = h.global();
    g.modo_juego_nombre = "2J-Combate-Offline";
    g.archivo_player1 = "11";
    g.archivo_player2 = "12";
    entrar(rm_escena_puente);
    tb::World& w = h.world();
    const double medio = w.room_width / 2.0;
    // The boundary lies 32 px left of the middle. A spawn exactly on it counts as right, and one
    // hundredth of a pixel less counts as left.
    auto* derecha = w.spawn<montanyero_deco_bridge>(medio - 32, 400);
    auto* izquierda = w.spawn<montanyero_deco_bridge>(medio - 32.01, 400);
    EXPECT_FALSE(derecha->izquierda);
    EXPECT_TRUE(izquierda->izquierda);
    // The right side takes player 2's folder, the left side player 1's.
    EXPECT_EQ(derecha->carpeta, "12");
    EXPECT_EQ(izquierda->carpeta, "11");
    // Neither folder exists: black, with the placeholder doodle.
    EXPECT_EQ(izquierda->ficha.colores, colores_personaje{});
    EXPECT_EQ(izquierda->ficha.garabato.sprite, h.game->sprite("spr_garabato_vacio"));

    // The campaign's left actor is the campaign character, whatever the last battle picked.
    g.modo_juego_nombre = "Aventura";
    // archivo_player1 still holds "11" here, so getting "7" shows that the campaign does not read
    // it.
    g.aventura_personaje_elegido = "7";
    auto* campana = w.spawn<montanyero_deco_bridge>(100, 400);
    EXPECT_EQ(campana->carpeta, "7");
    auto* propia = w.spawn<montanyero_deco_bridge>(900, 400);
    EXPECT_TRUE(propia->figura_propia);

    // A one-player run shows the stage's own figure on the right, not player 2's folder.
    g.modo_juego_nombre = "1J-Contrareloj";
    auto* uno = w.spawn<montanyero_deco_bridge>(900, 400);
    EXPECT_TRUE(uno->figura_propia);
    // Entry 2 belongs to the bridge, the same index that leads to this scene from the stage
    // select.
    EXPECT_EQ(uno->fig.color_camiseta, personajes_escenario[2].color_camiseta);
    EXPECT_EQ(uno->carpeta, "");
}

// ---- stage select -------------------------------------------------------------------------

class Seleccion : public Escenas {
  protected:
    // Valid only while the stage select room is open, since it dereferences the first instance
    // found.
    select_level& sel() { return *h.world().first<select_level>(); }
    void pulsar_etapa(int k) {
        // The position comes from select_level's own layout functions, so moving the buttons does
        // not break the tests.
        click(select_level::boton_x(h.world().room_width), select_level::boton_y(k));
    }
};

// Each global starts with a value other than 0, so a field that was reset can be told from one
// that was kept.
TEST_F(Seleccion, EntryResetsTheStageAndKeepsMusicAndPlayerTwo) {
    Global& g = h.global();
    g.escenario_skin = 6;
    g.cancion_sonando_actual = 2;
    g.archivo_player2 = "9";
    g.aventura_tiempo = 40;
    entrar(rm_select_level);
    EXPECT_EQ(g.escenario_skin, 0);
    EXPECT_EQ(g.cancion_sonando_actual, 2);
    EXPECT_EQ(g.archivo_player2, "9");
    EXPECT_EQ(g.aventura_tiempo, 0);
}

// A click counts only when trans_flag is 0, and a locked stage leaves the earlier choice as it
// was. Each click here either changes escenario_skin or must leave the last value in place.
TEST_F(Seleccion, ButtonsOnlyWhenIdleAndLockedStagesUntilBought) {
    Global& g = h.global();
    entrar(rm_select_level);
    pulsar_etapa(3); // still fading in
    EXPECT_EQ(g.escenario_skin, 0);
    // Waits for the opening fade to end; clicks before that are ignored.
    ASSERT_TRUE(h.run_until(20, [&] { return sel().trans_flag == 0; }));
    pulsar_etapa(3);
    EXPECT_EQ(g.escenario_skin, 3);
    // Stage 5 is not bought yet, so stage 3 stays selected.
    pulsar_etapa(5);
    EXPECT_EQ(g.escenario_skin, 3);
    // The purchase list is indexed by stage number, and an entry set while the room is open takes
    // effect at the next click.
    g.comprado_mundo_aventura[5] = 1;
    pulsar_etapa(5);
    EXPECT_EQ(g.escenario_skin, 5);
    // Buying stage 5 did not open stage 7.
    pulsar_etapa(7);
    EXPECT_EQ(g.escenario_skin, 5);
}

// Covers the whole path from the stage select through the scene to the match, first with a stage
// that needs no purchase and then with a bought one.
TEST_F(Seleccion, StartSetsTheMusicAndGoesToTheStagesScene) {
    Global& g = h.global();
    // The default song and the one playing differ, so the check after the click shows which of
    // them was taken.
    g.cancion_por_defecto = 3;
    g.cancion_sonando_actual = 4;
    entrar(rm_select_level);
    ASSERT_TRUE(h.run_until(20, [&] { return sel().trans_flag == 0; }));
    pulsar_etapa(2);
    click(select_level::vista_x(h.world().room_width), select_level::empezar_y);
    EXPECT_EQ(g.cancion_sonando_actual, 3);
    // The click only starts the fade; the room changes when that has run, within the 20 frames
    // allowed next.
    EXPECT_EQ(h.world().count<ctrl_fade_in>(), 1);
    EXPECT_GT(hasta_cambio(20), 0);
    EXPECT_EQ(room(), rm_escena_puente);
    // The scene opens from the stage select's black and runs on into the match.
    EXPECT_TRUE(h.world().any<ctrl_fade_out>());
    // The same 610 frames as when the bridge is entered directly, so the opening fade does not
    // delay the timeline.
    EXPECT_EQ(hasta_cambio(), 610);
    EXPECT_EQ(room(), rm_play);
    // A bought stage of the later worlds plays its own scene.
    g.comprado_mundo_aventura[6] = 1;
    entrar(rm_select_level);
    ASSERT_TRUE(h.run_until(20, [&] { return sel().trans_flag == 0; }));
    pulsar_etapa(6);
    click(select_level::vista_x(h.world().room_width), select_level::empezar_y);
    EXPECT_GT(hasta_cambio(20), 0);
    EXPECT_EQ(room(), rm_escena_avion);
}

// ---- the farm -----------------------------------------------------------------------------

TEST_F(Escenas, FarmHensReachTheMiddleFarmersSinkByTheRuleLateHensToTheEnd) {
    // Runs the farm up to the frame before its hand-over, watching three things at once: the first
    // hens walking to the middle, the farmers following the sinking floor, and late hens still
    // arriving near the end.
    entrar(rm_escena_granja);
    tb::World& w = h.world();
    const double medio = w.room_width / 2.0;
    std::map<std::uint64_t, double> ultima_x; // hen -> last x seen
    // Hens disappear during the scene, so they are kept as handles, which can be asked whether the
    // hen still exists, and keyed by creation index.
    std::map<std::uint64_t, tb::Handle> gallinas;
    w.each<gallina_deco>([&](gallina_deco& g) {
        gallinas[g.creation_index()] = g.id();
        ultima_x[g.creation_index()] = g.x;
    });
    ASSERT_EQ(gallinas.size(), 8U);
    std::vector<granjero_deco*> granjeros;
    w.each<granjero_deco>([&](granjero_deco& g) { granjeros.push_back(&g); });
    ASSERT_EQ(granjeros.size(), 2U);
    std::set<std::uint64_t> tardias_590;
    bool tardia_nueva = false;
    // Stops at frame 609: in 610 the room changes, and the farmer pointers and the controller
    // would no longer be valid.
    for (int f = 1; f < 610; ++f) {
        // Heights from before the step, because the sinking rule compares the new floor with the
        // old height.
        std::vector<double> antes;
        for (auto* g : granjeros)
            antes.push_back(g->fig.player_y);
        step();
        const auto* ctrl = w.first<CTRL_escenaGranja>();
        ASSERT_NE(ctrl, nullptr);
        for (std::size_t i = 0; i < granjeros.size(); ++i) {
            const bool bajo = granjeros[i]->fig.player_y != antes[i];
            // Checked in both directions: a farmer moves exactly when the floor under him is more
            // than 15 px below his old height. At a height of 380 he stays with the floor at 395
            // and sinks with it at 396.
            EXPECT_EQ(bajo, ctrl->suelo(granjeros[i]->fig.player_x) > antes[i] + 15) << f;
        }
        for (auto& [k, hd] : gallinas)
            if (auto* g = w.get<gallina_deco>(hd)) ultima_x[k] = g->x;
        if (f == 590)
            w.each<gallina_deco2>(
                [&](gallina_deco2& g) { tardias_590.insert(g.creation_index()); });
        if (f > 600)
            w.each<gallina_deco2>([&](gallina_deco2& g) {
                // A late hen missing from the frame 590 snapshot was created after it, so the
                // supply had not dried up.
                if (!tardias_590.count(g.creation_index())) tardia_nueva = true;
            });
    }
    for (auto& [k, hd] : gallinas) {
        EXPECT_FALSE(w.exists(hd));
        // ultima_x is updated only while a hen is alive, so this is where it was last seen: within
        // 14 px of the middle.
        EXPECT_LT(std::abs(ultima_x[k] - medio), 14);
    }
    EXPECT_TRUE(tardia_nueva);
    EXPECT_GT(granjeros[0]->fig.player_y, 380); // both sank with the pit
}

// ---- the bathroom -------------------------------------------------------------------------

TEST_F(Escenas, BathroomFragmentsRestAndPairing) {
    // By frame 631 the toilets have been replaced by 48 fragments. From frame 660 until the
    // hand-over in 880 the view must stay still, so any shake has to be over by then.
    entrar(rm_escena_lavabo);
    tb::World& w = h.world();
    step(631);
    EXPECT_EQ(w.count<vater_lavabo_deco2>(), 48);
    EXPECT_EQ(w.count<vater_lavabo_deco>(), 0);
    // 631 + 28 = 659, so the first step in the loop is frame 660.
    step(28);
    for (int f = 660; f < 880 && room() == rm_escena_lavabo; ++f) {
        step();
        ASSERT_EQ(vista_y(), 0) << f;
    }
}

// Builds a room by hand with the figures and toilets created from right to left. Pairing by
// creation order or by an assumed layout would fail here; pairing by distance does not.
TEST_F(Escenas, BathroomToiletsPairWithTheNearestFigureWhateverTheOrder) {
    tb::RoomDef d;
    d.name = "lavabo_al_reves";
    d.width = escena_ancho;
    d.height = escena_alto;
    d.populate = [](tb::World& w) {
        (void)w.create<CTRL_escenaLavabo>(0, 0);
        (void)w.create<caganer_lavabo_deco>(736, 404);
        (void)w.create<caganer_lavabo_deco>(356, 404);
        (void)w.create<vater_lavabo_deco>(698, 360);
        (void)w.create<vater_lavabo_deco>(318, 360);
    };
    h.enter(d);
    tb::World& w = h.world();
    w.each<vater_lavabo_deco>([&](vater_lavabo_deco& v) {
        const auto* f = w.get<caganer_lavabo_deco>(v.figura);
        ASSERT_NE(f, nullptr);
        // The two figures stand 380 px apart, so only one of them can be within 60 px of a given
        // toilet.
        EXPECT_LT(std::abs(f->x - v.centro_x()), 60);
    });
    step(662);
    // Each figure got its own exclamation, over itself.
    std::vector<double> xs;
    w.each<exclamacion>([&](exclamacion& e) { xs.push_back(e.x); });
    // Sorted because the instances were created right to left; only the positions matter.
    // Comparing the whole list also rules out a missing or doubled mark.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{356 + 60, 736 + 60}));
}

// ---- the bridge ---------------------------------------------------------------------------

TEST_F(Escenas, BridgeStaysWholeWithoutBulbsAndDarkensLate) {
    // Removes the bulbs after each step so that none reaches a plank. The bridge must then stay
    // whole while the darkness still sets in from frame 170 and the scene still ends on time.
    entrar(rm_escena_puente);
    tb::World& w = h.world();
    int n = 0;
    while (room() == rm_escena_puente && n < 700) {
        step();
        ++n;
        w.destroy_all<bombillas_deco_puente>();
        // The controller is gone once the room has changed, so the last pass skips these checks.
        if (const auto* c = w.first<CTRLescenaPuente>()) {
            EXPECT_EQ(c->locura, 0);
            if (n == 169) {
                EXPECT_LE(c->osc2, 0);
            }
            if (n == 170) {
                EXPECT_GT(c->osc2, 0);
            }
            if (n == 400) {
                EXPECT_EQ(c->osc2, 0.6);
            }
        }
    }
    // The end comes from the timeline, not from the bridge breaking.
    EXPECT_EQ(n, 610);
}

// Separates the two effects of a falling bulb: touching the grass starts the shake (temblor),
// while touching a plank also breaks the bridge (locura). Later hits must not restart either.
TEST_F(Escenas, BridgeSnapsOnTheFirstPlankHitAndShakesOnce) {
    entrar(rm_escena_puente);
    tb::World& w = h.world();
    step(2);
    auto* ctrl = w.first<CTRLescenaPuente>();
    // A bulb on the grass starts the shake only.
    auto* b = w.spawn<bombillas_deco_puente>(60, 570);
    // A little downward speed, so that the bulb moves into the ground instead of hanging where it
    // was spawned.
    b->vspeed = 1;
    step(2);
    EXPECT_EQ(ctrl->temblor, 1);
    EXPECT_EQ(ctrl->locura, 0);
    std::vector<baldosa_puente*> tablas;
    w.each<baldosa_puente>([&](baldosa_puente& t) { tablas.push_back(&t); });
    ASSERT_EQ(tablas.size(), 7U);
    // Spawned 12 px above the plank, so it touches within the two steps that follow.
    auto* primera = w.spawn<bombillas_deco_puente>(tablas[1]->x, tablas[1]->y - 12);
    primera->vspeed = 1;
    std::vector<double> ys;
    step(2);
    EXPECT_EQ(ctrl->locura, 1);
    int caer = -2;
    w.each<montanyero_deco_bridge>([&](montanyero_deco_bridge& m) {
        EXPECT_EQ(m.subimagen, 1);
        // The time left before the actors drop, read before the second bulb exists. It must be
        // under 20, so the drop falls inside the 24 frames recorded next.
        caer = m.alarm[montanyero_deco_bridge::timer_caer];
    });
    auto* segunda = w.spawn<bombillas_deco_puente>(tablas[5]->x, tablas[5]->y - 12);
    segunda->vspeed = 1;
    for (int f = 0; f < 24; ++f) {
        step();
        ys.push_back(vista_y());
    }
    // The second hit restarted nothing: the drop keeps its timing, the shake its period.
    w.each<montanyero_deco_bridge>([&](montanyero_deco_bridge& m) { EXPECT_GT(m.vspeed, 0); });
    EXPECT_LT(caer, 20);
    // The shake repeats every 8 frames, so each height must equal the one 8 frames later; 24
    // samples give 16 pairs. A restart in between would shift the pattern.
    for (std::size_t f = 0; f + 8 < ys.size(); ++f)
        EXPECT_EQ(ys[f], ys[f + 8]) << f;
    step(100);
    for (auto* t : tablas) {
        // The planks hang from either side and come to rest as mirror images about 270: up to 280
        // on the left anchor, down to 260 on the other.
        if (t->ancla_x == ancla_izq_x) {
            EXPECT_GT(t->dir, 278);
            EXPECT_LE(t->dir, 280);
        } else {
            EXPECT_GE(t->dir, 260);
            EXPECT_LT(t->dir, 262);
        }
    }
}

// ---- the restaurant -----------------------------------------------------------------------

TEST_F(Escenas, RestaurantWaitsForTheCheeseLeavingAndTimesFromThePathsEnd) {
    // The scene is timed from the end of the cheese's path, so paths of different length must both
    // give 610 frames after the swarm starts. The short path also shows what must not happen while
    // the cheese is still in the room.
    for (const bool corto : {true, false}) {
        SCOPED_TRACE(corto ? "a path that stays in the room" : "a longer path");
        h.world().rng().reseed(99);
        entrar(rm_escena_restaurante);
        tb::World& w = h.world();
        auto* q = w.first<queso_deco>();
        // Replaced before the first step, so the cheese follows this path from the start.
        q->camino = corto ? std::vector<tb::PathPoint>{{0, 0}, {-100, 0}}
                          : std::vector<tb::PathPoint>{{0, 0}, {-400, -60}, {-1100, 0}};
        int enjambre = 0, n = 0;
        bool limite_grande = false;
        while (room() == rm_escena_restaurante && n < 2000) {
            step();
            ++n;
            if (room() != rm_escena_restaurante) break; // the cheese went with the room
            if (q->enjambre && !enjambre) enjambre = n;
            w.each<rata_deco2>([&](rata_deco2& r) {
                // Chosen at creation: size 1, 1.5 or 2; a spin of 2 to 5 degrees either way.
                EXPECT_TRUE(r.limite == 1 || r.limite == 1.5 || r.limite == 2) << r.limite;
                EXPECT_TRUE(std::abs(r.giro) >= 2 && std::abs(r.giro) <= 5) << r.giro;
                if (r.limite > 1) limite_grande = true;
                // Sizes above 1 are allowed only once the cheese's x is no longer positive.
                if (x_queso(w) > 0) {
                    EXPECT_EQ(r.limite, 1);
                }
            });
            if (corto && n % 50 == 0) {
                // With the cheese still inside, paintings and lamps stay straight; a look every 50
                // frames is enough.
                w.each<cuadro_deco>([](cuadro_deco& c) { EXPECT_EQ(c.angulo, 0); });
                w.each<lampara_techo_deco>(
                    [](lampara_techo_deco& l) { EXPECT_EQ(l.image_angle, 0); });
            }
        }
        ASSERT_GT(enjambre, 0);
        EXPECT_EQ(n - enjambre, 610);
        // Larger rats turn up on the long path and none on the short one; the fixed seed makes
        // that repeatable.
        EXPECT_EQ(limite_grande, !corto);
    }
}

TEST_F(Escenas, RestaurantPaintingsTiltOnceTheCheeseIsOut) {
    entrar(rm_escena_restaurante);
    tb::World& w = h.world();
    // Here the cheese keeps its own path, so the test waits for it to leave instead of counting on
    // a frame.
    ASSERT_TRUE(h.run_until(700, [&] { return x_queso(w) < 0; }));
    step(200);
    auto* c1 = w.first<cuadro1_deco>();
    auto* c3 = w.first<cuadro3_deco>();
    ASSERT_TRUE(c1 && c3);
    // After 200 frames the tilt is complete, and the two paintings lean opposite ways by different
    // amounts.
    EXPECT_EQ(c1->angulo, 10);
    EXPECT_EQ(c3->angulo, -6);
}

} // namespace
