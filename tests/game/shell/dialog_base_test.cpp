#include <algorithm>
#include <limits>

#include "tests/game/shell/dialog_fixture.hpp"

namespace dlgtest {
namespace {

using game::boton_base;

/// Top edge of the moving panel as drawn in the last frame (its last rounded rectangle).
double moving_panel_top(const tb::RecordingCanvas& c) {
    const auto rr = c.all<tb::cmd::RoundRect>();
    return rr.empty() ? std::numeric_limits<double>::infinity() : rr.back().y1 - 8;
}

class DialogBase : public Fixture {};

TEST_F(DialogBase, OpensAndClosesOnItsFrameCounts) {
    // 900: rise 17, unfold 21, reveal 10; hide 10, fold 21, leave 18. 1072 unfolds and folds
    // across for longer.
    struct Case {
        int width;
        int open_frame;
        int close_frames;
    };
    for (const Case c : {Case{900, 49, 49}, Case{1072, 52, 53}}) {
        SCOPED_TRACE(c.width);
        canvas.set_screen_size(c.width, 603);
        enter("rm_test");
        boton_base* d = open(231);
        ASSERT_TRUE(d);
        int frames = 0;
        // Frame 1 draws the panel just below the bottom edge; frame 2 is the first it shows in.
        canvas.clear();
        step();
        ++frames;
        EXPECT_GE(moving_panel_top(canvas), 603);
        canvas.clear();
        step();
        ++frames;
        EXPECT_LT(moving_panel_top(canvas), 603);
        while (d->animation != 4 && frames < 100) {
            step();
            ++frames;
        }
        // Open from the next frame on: the state became 4 at the end of frame open_frame - 1.
        EXPECT_EQ(frames + 1, c.open_frame);
        EXPECT_EQ(d->desplegar_x, c.width / 2.0 - 48);
        EXPECT_EQ(d->desplegar_y, 603 / 2.0 - 48);
        EXPECT_EQ(d->alpha_background(), 0.4);

        // The press frame is the first hide frame.
        const tb::Handle h = d->id();
        const double y = column_option(1, 1).second;
        ev(tb::InputEvent::Type::PointerMove, 0, c.width / 2.0, y);
        ev(tb::InputEvent::Type::ButtonDown, 0);
        step();
        ev(tb::InputEvent::Type::ButtonUp, 0);
        step();
        EXPECT_EQ(d->animation, 5);
        step(c.close_frames - 2);
        ASSERT_TRUE(g.world.exists(h));
        EXPECT_EQ(d->animation, 8);
        step();
        EXPECT_FALSE(g.world.exists(h));
    }
}

TEST_F(DialogBase, PressesOutsideTheOpenStateDoNothing) {
    boton_base* d = open(231);
    // Reveal starts at frame 39 on this screen; the option is drawn from its second frame.
    step(40);
    ASSERT_EQ(d->animation, 3);
    auto [x, y] = column_option(1, 1);
    click(x, y);
    EXPECT_EQ(d->animation, 3);
    run_to_open(d);
    click(x, y);
    EXPECT_EQ(d->animation, 5);
}

TEST_F(DialogBase, OptionLayoutsFollowTheirCount) {
    // Two options: H/2 + 70 and + 170; a press on the second one closes.
    open(207); // Accept: code 1, Back: close
    auto* d = g.world.first<boton_base>();
    run_to_open(d);
    click(450, 301.5 + 170);
    EXPECT_EQ(d->animation, 5);
    EXPECT_EQ(d->numero_end, 0);
    step(60);

    // The 2 x 2 grid fills column by column: option 2 under option 1.
    d = open(213);
    run_to_open(d);
    click(900 / 4.0 + 50, 301.5 + 150);
    EXPECT_EQ(d->crear_pregunta_secundaria, 1);
    EXPECT_EQ(d->objeto_pregunta_secundaria, 214);
}

TEST_F(DialogBase, NoOptionsStaysOpenUntilTheOwnerFillsOne) {
    boton_base* d = open(231);
    d->option1 = "";
    run_to_open(d);
    step(200);
    EXPECT_EQ(d->animation, 4);
    d->option1 = "OK";
    auto [x, y] = column_option(1, 1);
    click(x, y);
    EXPECT_EQ(d->animation, 5);
}

// A dialog of the test's own that records what its end sequence has done when its code runs.
class probe_dialog : public boton_base {
    TB_KIND(probe_dialog, boton_base, 9810)
  protected:
    void crear() override {
        pregunta = "probe";
        option1 = "go";
    }
    void opcion(int) override {
        numero_end = 23;
        saliendo = -1;
        crear_pregunta_secundaria = 1;
        objeto_pregunta_secundaria = 231;
        event_user(15);
    }
};

TEST_F(DialogBase, EndSequenceResumesChainsFadesThenActsThenRestoresTheBackground) {
    tb::RoomDef bg;
    bg.name = "rm_drift";
    bg.width = 900;
    bg.height = 603;
    tb::BackgroundLayer layer;
    layer.hspeed = 1;
    bg.backgrounds.push_back(layer);
    g.world.add_room(std::move(bg));
    enter("rm_drift");
    g.world.backgrounds[0].x = 5;
    g.world.backgrounds[0].y = 7;
    g.world.create<pantalla>(0, 0);

    struct Seen {
        bool chained = false;
        int fade = 0;
        double bgx = 0;
        bool called = false;
    } seen;
    g.hooks.crear_galeria_online_loading = [&] {
        seen.called = true;
        seen.chained = g.world.any<game::alert_error_inesperado>();
        seen.fade = g.global.transicion_fade_out;
        seen.bgx = g.world.backgrounds[0].x;
    };
    auto* d = g.world.spawn<probe_dialog>(0, 0);
    ASSERT_FALSE(g.world.any<pantalla>()); // suspended
    run_to_open(d);
    g.world.backgrounds[0].x = 300; // drifted meanwhile
    click(450, 441.5);
    step(60);
    ASSERT_TRUE(seen.called);
    EXPECT_TRUE(seen.chained);
    EXPECT_EQ(seen.fade, 1);
    EXPECT_NE(seen.bgx, 5);
    // The chained dialog is open and has frozen the screen again; the background went back
    // to where it stood when the first dialog opened (and drifts on from there).
    ASSERT_TRUE(g.world.any<game::alert_error_inesperado>());
    EXPECT_FALSE(g.world.any<pantalla>());
    EXPECT_LT(g.world.backgrounds[0].x, 300);
}

TEST_F(DialogBase, ActionsFindTheScreenActive) {
    g.world.create<CharEditor_CTRL>(0, 0);
    int cleared = 0;
    g.hooks.borrar_trazos = [&] { ++cleared; };
    answer(207, 2, 1); // Accept: code 1 on the editor
    EXPECT_EQ(cleared, 1);
}

TEST_F(DialogBase, TimersAndRepliesWaitForTheDialog) {
    auto* s = g.world.spawn<pantalla>(0, 0);
    boton_base* d = open(231);
    s->alarm[0] = 10; // started right after opening, as the login chain does
    tb::AsyncEvent reply;
    reply.id = 77;
    g.world.post_async(reply);
    run_to_open(d);
    click(450, 441.5);
    const tb::Handle dh = d->id(); // the dialog is freed once it has gone
    while (g.world.exists(dh))
        step();
    const std::uint64_t closed = g.world.frame();
    EXPECT_TRUE(s->fired.empty());
    EXPECT_TRUE(s->replies.empty());
    step();
    ASSERT_EQ(s->replies.size(), 1u);
    EXPECT_EQ(s->replies[0].second, closed + 1);
    step(9);
    ASSERT_EQ(s->fired.size(), 1u);
    EXPECT_EQ(s->fired[0].second, closed + 10);
}

TEST_F(DialogBase, DarkExitEndsBlackAndLeavesTheFlag) {
    boton_base* d = open(247); // logout: code 29, dark, no room change
    g.global.cuenta_nombre = "ana";
    run_to_open(d);
    click(450, 301.5 + 70);
    int darkest = 0;
    const tb::Handle dh = d->id(); // the dialog is freed once it has gone
    while (g.world.exists(dh)) {
        darkest = std::max(darkest, d->alpha_background_c);
        step();
    }
    EXPECT_EQ(darkest, 100);
    EXPECT_EQ(g.global.transicion_fade_out, 1);
    EXPECT_EQ(g.global.cuenta_nombre, "");
    EXPECT_EQ(g.world.pending_room(), tb::no_room);
}

TEST_F(DialogBase, RoomChangeDiscardsTheDialogWithoutItsCode) {
    g.world.create<CharEditor_CTRL>(0, 0);
    int cleared = 0;
    g.hooks.borrar_trazos = [&] { ++cleared; };
    boton_base* d = open(207);
    d->numero_end = 1;
    const std::size_t sprites_before = canvas.live_runtime_sprites();
    EXPECT_GE(sprites_before, 1u);
    g.world.room_goto("rm_menu");
    step();
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(canvas.live_runtime_sprites(), sprites_before - 1);
}

TEST_F(DialogBase, EveryCatalogueNumberCreatesItsDialog) {
    for (const auto& f : game::catalogo) {
        enter("rm_test");
        tb::Handle h = game::crear_por_numero(g, f.numero, 0, 0);
        tb::Instance* i = g.world.get(h);
        ASSERT_TRUE(i) << f.numero;
        EXPECT_EQ(g.world.kind_name(i->kind()), f.nombre);
        EXPECT_TRUE(i->is_a(boton_base::kind_info.id));
    }
    EXPECT_FALSE(g.world.exists(game::crear_por_numero(g, 999, 0, 0)));
}

} // namespace
} // namespace dlgtest
