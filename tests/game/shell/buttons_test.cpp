// The button family, one frame table per member.
#include <functional>

#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"
#include "tests/game/shell/widgets_fixture.hpp"

namespace {

using namespace widgets_test;

// Tests buttons that are drawn and polled by the same call: it paints the button at its centre,
// here (500, 300), and returns whether it fired in the current frame. A test feeds input with
// frame(), which also starts an empty canvas, then calls the button and reads the result, the
// recorded draw commands and the click sounds. The members that fire on release share one table
// and run through the same scenarios. The held button, the inert plates and the outlined text have
// tests of their own.
constexpr double bx = 500, by = 300;

// The firing and highlighting heights are kept apart for draw_boton2NXLmoldeable, which fires up
// to 164 px from its centre but highlights only up to 128. For the other members the two are
// equal.
struct Member {
    const char* name;
    std::function<int(game::Game&, tb::Canvas&, double trans_flag)> call;
    double half_w;   // half-width of the hit box
    double fire_h;   // half-height of the box that fires
    double hilite_h; // half-height of the box that highlights
    const char* picture;
    const char* picture_hl;
};

// Width 200 where the member takes one: the box is x ± 108.
std::vector<Member> members(const tb::Canvas& c) {
    // draw_botonL takes no width, so its box has to come from the measured label: a label 40 px
    // wide gives a half-width of 20 + 8 = 28.
    const auto label_w = [&](const char* font, const char* label) {
        return c.measure(c.fonts().find(font), label).first;
    };
    return {
        {"draw_botonL",
         [](game::Game& g, tb::Canvas& c, double tf) {
             return game::draw_botonL(g, c, bx, by, "Go", tf);
         },
         label_w("fnt_buttonsL", "Go") / 2 + 8, 20, 20, "spr_botonL", "spr_botonL_hl"},
        {"draw_botonSXL",
         [](game::Game& g, tb::Canvas& c, double tf) {
             return game::draw_botonSXL(g, c, bx, by, "Go", 200, tf);
         },
         108, 30, 30, "spr_botonSXL", "spr_botonSXL_hl"},
        {"draw_botonXL",
         [](game::Game& g, tb::Canvas& c, double tf) {
             return game::draw_botonXL(g, c, bx, by, "Go", 200, tf);
         },
         108, 40, 40, "spr_botonXL", "spr_botonXL_hl"},
        {"draw_botonWXL",
         [](game::Game& g, tb::Canvas& c, double tf) {
             return game::draw_botonWXL(g, c, bx, by, "Go", 200, tf);
         },
         108, 40, 40, "spr_botonWXL", "spr_botonWXL_hl"},
        {"draw_boton2XL",
         [](game::Game& g, tb::Canvas& c, double tf) {
             return game::draw_boton2XL(g, c, bx, by, "Go", 200, tf);
         },
         108, 82, 82, "spr_boton2XL", "spr_boton2XL_hl"},
        {"draw_boton2SXL",
         [](game::Game& g, tb::Canvas& c, double tf) {
             return game::draw_boton2SXL(g, c, bx, by, "Go", 200, tf);
         },
         108, 64, 64, "spr_boton2SXL", "spr_boton2SXL_hl"},
        {"draw_boton2NXLmoldeable",
         [](game::Game& g, tb::Canvas& c, double tf) {
             return game::draw_boton2NXLmoldeable(g, c, bx, by, "Go", 200, tf);
         },
         108, 164, 128, "spr_boton2NXLmoldeable", "spr_boton2NXLmoldeable_hl"},
        {"draw_boton_sprite",
         [](game::Game& g, tb::Canvas& c, double tf) {
             return game::draw_boton_sprite(g, c, bx, by, c.sprites().find("spr_header_icons"),
                                            c.sprites().find("spr_header_icons_hl"), 2, tf);
         },
         32, 32, 32, "spr_header_icons", "spr_header_icons_hl"},
    };
}

class Buttons : public WidgetFixture {
  protected:
    /// The picture of the first sprite command drawn (the member's normal or highlighted one).
    tb::SpriteId drawn_picture() const {
        // Reads the first image alone, because a button may draw several pieces; with nothing
        // drawn it gives no_sprite, which matches neither expected picture.
        auto imgs = canvas.all<tb::cmd::Image>();
        return imgs.empty() ? tb::no_sprite : imgs.front().image.id;
    }
};

// One frame of a scenario: the events fed before the call, the value it must return and whether
// the highlighted picture must be drawn. An empty event list is a frame in which the pointer stays
// as it was.
struct Row {
    std::vector<tb::InputEvent> events;
    int result;
    bool highlighted;
};

// Firing needs both the press and the release inside the box, while the highlight follows the
// pointer alone. That is why a press begun outside still highlights once the pointer comes in, but
// returns 0 on release.
TEST_F(Buttons, EveryMemberFollowsTheReleaseTable) {
    for (const Member& m : members(canvas)) {
        SCOPED_TRACE(m.name);
        // With a half-width of 108 these are x = 607 and x = 638. The 30 px outside also clears
        // the picture button's longer reach on the right, which ends 8 px past its half-width.
        const double in_x = bx + m.half_w - 1, out_x = bx + m.half_w + 30;
        const std::vector<std::vector<Row>> tables = {
            // Press inside, drag out, back in, release inside: fires once, on the release.
            {{{move(in_x, by), down()}, 0, true},
             {{move(out_x, by)}, 0, false},
             {{move(in_x, by)}, 0, true},
             {{up()}, 1, true},
             {{}, 0, true}},
            // Press inside, release outside.
            {{{move(in_x, by), down()}, 0, true},
             {{move(out_x, by)}, 0, false},
             {{up()}, 0, false}},
            // Press outside, release inside.
            {{{move(out_x, by), down()}, 0, false}, {{move(in_x, by)}, 0, true}, {{up()}, 0, true}},
        };
        for (std::size_t t = 0; t < tables.size(); ++t) {
            // The click count keeps growing from table to table, so only the difference belongs to
            // this one. Each table ends with the button up, leaving no press for the next.
            const int clicks_before = clicks();
            int fired = 0;
            for (std::size_t r = 0; r < tables[t].size(); ++r) {
                SCOPED_TRACE("table " + std::to_string(t) + " row " + std::to_string(r));
                const Row& row = tables[t][r];
                frame(row.events);
                const int got = m.call(*game, canvas, 0);
                EXPECT_EQ(got, row.result);
                EXPECT_EQ(drawn_picture(), spr(row.highlighted ? m.picture_hl : m.picture));
                fired += got;
                // The label changes the canvas alignment, and later drawing in the frame would
                // inherit it if the call did not put it back to left and top.
                EXPECT_EQ(canvas.draw_get_halign(), tb::HAlign::Left);
                EXPECT_EQ(canvas.draw_get_valign(), tb::VAlign::Top);
            }
            EXPECT_EQ(clicks() - clicks_before, fired) << "one click per firing";
        }
    }
}

TEST_F(Buttons, HitBoxEdgesAreStrict) {
    for (const Member& m : members(canvas)) {
        SCOPED_TRACE(m.name);
        struct Spot {
            double x, y;
            int fires;
        };
        // The picture button's extra 8 px reach is on its right only.
        const bool picture = std::string(m.name) == "draw_boton_sprite";
        const double right = bx + m.half_w + (picture ? 8 : 0);
        const double left = bx - m.half_w;
        // Each side is tried half a pixel inside and exactly on the edge. A box of half-width 108
        // fires at x = 607.5 and 392.5 but not at 608 or 392. The vertical spots use the firing
        // height, not the highlighting one.
        const std::vector<Spot> spots = {
            {right - 0.5, by, 1},         {right, by, 0},
            {left + 0.5, by, 1},          {left, by, 0},
            {bx, by - m.fire_h + 0.5, 1}, {bx, by - m.fire_h, 0},
            {bx, by + m.fire_h - 0.5, 1}, {bx, by + m.fire_h, 0},
        };
        for (const Spot& s : spots) {
            SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
            // Press and release share one spot, so the result depends on that spot alone; the
            // press frame must return 0 even inside the box.
            frame({move(s.x, s.y), down()});
            EXPECT_EQ(m.call(*game, canvas, 0), 0);
            frame({up()});
            EXPECT_EQ(m.call(*game, canvas, 0), s.fires);
        }
    }
}

TEST_F(Buttons, FirstTouchActsAsTheMouse) {
    frame({touch(T::TouchDown, bx, by)});
    EXPECT_EQ(game::draw_botonXL(*game, canvas, bx, by, "Go", 200), 0);
    frame({touch(T::TouchUp, bx, by)});
    EXPECT_EQ(game::draw_botonXL(*game, canvas, bx, by, "Go", 200), 1);
    // A second finger is not the pointer.
    tb::InputEvent d = touch(T::TouchDown, bx, by), u = touch(T::TouchUp, bx, by);
    // The code of a touch event is the finger's index, and 0 is the one that acts as the pointer.
    d.code = u.code = 1;
    // The first touch left the pointer on the button, so it is moved away before the second finger
    // comes down.
    frame({move(0, 0), d});
    frame({u});
    EXPECT_EQ(game::draw_botonXL(*game, canvas, bx, by, "Go", 200), 0);
}

// draw_boton is absent from the shared table because it fires while held, not on release: holding
// it repeats the action in each frame. A press begun outside never fires, even after the pointer
// moves in, though it does highlight.
TEST_F(Buttons, BotonFiresOnEveryHeldFrameInside) {
    const double half = canvas.measure(fonts.find("fnt_buttons"), "Go").first / 2 + 8;
    const std::vector<Row> table = {
        {{move(bx, by), down()}, 1, true},
        {{}, 1, true},
        {{move(bx + half + 5, by)}, 0, false},
        {{move(bx, by)}, 1, true},
        {{up()}, 0, true},
        {{move(bx + half + 5, by), down()}, 0, false}, // a press begun outside
        {{move(bx, by)}, 0, true},
        {{up()}, 0, true},
    };
    int fired = 0;
    for (std::size_t r = 0; r < table.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        frame(table[r].events);
        const int got = game::draw_boton(*game, canvas, bx, by, "Go");
        EXPECT_EQ(got, table[r].result);
        EXPECT_EQ(drawn_picture(), spr(table[r].highlighted ? "spr_boton_hl" : "spr_boton"));
        fired += got;
    }
    EXPECT_EQ(clicks(), fired);

    // Held for ten frames: ten firings, ten clicks.
    audio.log.clear();
    // Both counts restart here, so the press frame and the nine empty frames after it must give
    // exactly ten of each.
    fired = 0;
    frame({move(bx, by), down()});
    fired += game::draw_boton(*game, canvas, bx, by, "Go");
    for (int i = 0; i < 9; ++i) {
        frame();
        fired += game::draw_boton(*game, canvas, bx, by, "Go");
    }
    EXPECT_EQ(fired, 10);
    EXPECT_EQ(clicks(), 10);
    // Plain white label, no outline.
    auto texts = canvas.all<tb::cmd::Text>();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].color, tb::c_white);
}

TEST_F(Buttons, InertMembersNeverHighlightOrFire) {
    const std::vector<std::vector<tb::InputEvent>> frames = {{move(bx, by), down()}, {}, {up()}};
    for (const auto& f : frames) {
        frame(f);
        game::draw_botonSXL_const(*game, canvas, bx, by, "Locked", 200);
        game::draw_botonSXL_const_left(*game, canvas, bx, by + 100, "12", 200);
        for (const auto& img : canvas.all<tb::cmd::Image>())
            EXPECT_EQ(img.image.id, spr("spr_botonSXL_const"));
        const auto texts = canvas.all<tb::cmd::Text>();
        // Two plates of nine text passes each. Passes 0 to 7 are the first label's border and 8
        // its fill; 17 is the fill of the second, left-aligned label.
        ASSERT_EQ(texts.size(), 18U);
        EXPECT_EQ(texts[8].color, game::boton_fill_const);
        EXPECT_EQ(texts[0].color, game::boton_border_const);
        // The left-aligned plate starts its label at x - w/2, vertically centred.
        EXPECT_EQ(texts[17].x, bx - 100);
        EXPECT_EQ(texts[17].halign, tb::HAlign::Left);
        EXPECT_EQ(texts[17].valign, tb::VAlign::Middle);
    }
    EXPECT_EQ(clicks(), 0);
}

// A width of 0 asks the button to measure its own label. The margin belongs to the member and not
// to the font: fnt_buttonsXL appears with 16 for draw_botonXL and with 32 for draw_boton2SXL.
TEST_F(Buttons, WidthZeroSizesToTheLabelPlusTheMargin) {
    struct Case {
        const char* font;
        double margin;
        std::function<void(double)> call;
    };
    const std::vector<Case> cases = {
        {"fnt_buttonsXL", 16,
         [&](double w) { game::draw_botonXL(*game, canvas, bx, by, "Play", w); }},
        {"fnt_buttonsSXL", 20,
         [&](double w) { game::draw_botonSXL(*game, canvas, bx, by, "Play", w); }},
        {"fnt_buttonsXL", 32,
         [&](double w) { game::draw_boton2SXL(*game, canvas, bx, by, "Play", w); }},
        {"fnt_ready_go", 32,
         [&](double w) { game::draw_boton2XL(*game, canvas, bx, by, "Play", w); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.font);
        const double label = canvas.measure(fonts.find(k.font), "Play").first;
        frame();
        k.call(0);
        auto imgs = canvas.all<tb::cmd::Image>();
        ASSERT_EQ(imgs.size(), 3U);
        // The middle piece is 16 px wide and gets stretched. A 100 px label with a margin of 16
        // gives a width of 116, so a scale of 7.25 and caps at x = 442 and 558.
        EXPECT_DOUBLE_EQ(imgs[0].xscale * 16, label + k.margin);  // the middle spans w
        EXPECT_DOUBLE_EQ(imgs[1].x, bx - (label + k.margin) / 2); // left cap
        EXPECT_DOUBLE_EQ(imgs[2].x, bx + (label + k.margin) / 2); // right cap
        // Any other width is used as given, even narrower than the label.
        frame();
        k.call(10);
        EXPECT_DOUBLE_EQ(canvas.all<tb::cmd::Image>()[0].xscale * 16, 10);
    }
}

TEST_F(Buttons, LabelsUseTheMemberFontAndPlace) {
    // draw_boton2SXL's label starts 132 px right of the button's left end.
    frame();
    game::draw_boton2SXL(*game, canvas, bx, by, "Campaign", 600);
    auto texts = canvas.all<tb::cmd::Text>();
    ASSERT_EQ(texts.size(), 9U);
    // Width 600 puts the left end at 500 - 300 = 200, and 132 more is 332, which is bx - 168.
    EXPECT_DOUBLE_EQ(texts[8].x, bx - 168);
    EXPECT_EQ(texts[8].halign, tb::HAlign::Left);
    EXPECT_EQ(texts[8].font, fonts.find("fnt_buttonsXL"));

    // The XL label: nine passes of thickness 3, normal colours, centred.
    frame();
    game::draw_botonXL(*game, canvas, bx, by, "OK", 0);
    texts = canvas.all<tb::cmd::Text>();
    ASSERT_EQ(texts.size(), 9U);
    EXPECT_EQ(texts[0].x, bx - 3);
    EXPECT_EQ(texts[8].color, game::boton_fill);
    EXPECT_EQ(texts[0].color, game::boton_border);
    EXPECT_EQ(texts[8].halign, tb::HAlign::Center);
    EXPECT_EQ(texts[8].valign, tb::VAlign::Middle);
}

TEST_F(Buttons, TallButtonDrawsTwoRowsAndFiresBeyondItsHighlight) {
    // 150 px above the centre lies between the two heights, past the highlight's 128 and within
    // the 164 that fires.
    frame({move(bx, by - 150), down()});
    EXPECT_EQ(game::draw_boton2NXLmoldeable(*game, canvas, bx, by, "VS", 200), 0);
    auto imgs = canvas.all<tb::cmd::Image>();
    ASSERT_EQ(imgs.size(), 6U);
    // Picture numbers in drawing order: the even ones make the upper row at y = 236, the odd ones
    // the lower row at y = 364.
    const int frames[6] = {2, 0, 4, 3, 1, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(imgs[i].image.subimg, frames[i]);
        EXPECT_EQ(imgs[i].y, i < 3 ? by - 64 : by + 64);
        EXPECT_EQ(imgs[i].image.id, spr("spr_boton2NXLmoldeable")); // not highlighted 150 px up
    }
    frame({up()});
    EXPECT_EQ(game::draw_boton2NXLmoldeable(*game, canvas, bx, by, "VS", 200), 1);
}

TEST_F(Buttons, ScaledPictureScalesItsBoxButNotTheExtraReach) {
    const tb::SpriteId s = spr("spr_header_icons"), h = spr("spr_header_icons_hl");
    // 64 px picture at scale 0.5: x - 16 < px < x + 16 + 8.
    for (auto [px, fires] : std::vector<std::pair<double, int>>{
             {bx + 23.5, 1}, {bx + 24, 0}, {bx - 15.5, 1}, {bx - 16, 0}}) {
        frame({move(px, by), down()});
        game::draw_boton_sprite_scaled(*game, canvas, bx, by, s, h, 0, 0.5);
        frame({up()});
        EXPECT_EQ(game::draw_boton_sprite_scaled(*game, canvas, bx, by, s, h, 0, 0.5), fires) << px;
    }
    auto imgs = canvas.all<tb::cmd::Image>();
    ASSERT_EQ(imgs.size(), 1U);
    EXPECT_DOUBLE_EQ(imgs[0].xscale, 0.5);
    EXPECT_DOUBLE_EQ(imgs[0].x, bx);
}

// Firing does not use up the release. The boxes span 392 to 608 and 412 to 628, and x = 500 is in
// both, so a screen must keep its buttons apart if one action is wanted. Neither button is drawn
// in the press frame: where the press began is remembered outside them.
TEST_F(Buttons, OverlappingButtonsBothFireOnOneRelease) {
    frame({move(bx, by), down()});
    frame({up()});
    EXPECT_EQ(game::draw_botonXL(*game, canvas, bx, by, "A", 200), 1);
    EXPECT_EQ(game::draw_botonSXL(*game, canvas, bx + 20, by, "B", 200), 1);
    EXPECT_EQ(clicks(), 2);
}

// The last argument is the transition flag. With 5 or 6 the call returns 0 although the release
// landed inside, and the click still sounds, so a click is no proof that the caller saw a firing.
TEST_F(Buttons, BusyTransitionHoldsTheResultButStillClicks) {
    frame({move(bx, by), down()});
    frame({up()});
    EXPECT_EQ(game::draw_botonXL(*game, canvas, bx, by, "A", 200, 5), 0);
    EXPECT_EQ(game::draw_boton_sprite(*game, canvas, bx, by, spr("spr_header_icons"),
                                      spr("spr_header_icons_hl"), 0, 6),
              0);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(Buttons, OutlinedTextDrawsEightBorderPassesThenTheFill) {
    frame();
    // Red shows that the call ignores the current colour: the passes come out black and white, and
    // white is left set afterwards instead of red. A caller has to set its own colour again.
    canvas.draw_set_color(tb::c_red);
    game::draw_text_border(canvas, 100, 50, "Hi", 2);
    auto texts = canvas.all<tb::cmd::Text>();
    ASSERT_EQ(texts.size(), 9U);
    // The diagonal passes use the full thickness on both axes. The fill comes last so that it
    // covers the border passes.
    const double offsets[8][2] = {{-2, 0}, {2, 0},   {0, -2}, {0, 2},
                                  {-2, 2}, {-2, -2}, {2, 2},  {2, -2}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(texts[i].x, 100 + offsets[i][0]);
        EXPECT_EQ(texts[i].y, 50 + offsets[i][1]);
        EXPECT_EQ(texts[i].color, tb::c_black);
    }
    EXPECT_EQ(texts[8].x, 100);
    EXPECT_EQ(texts[8].color, tb::c_white);
    EXPECT_EQ(canvas.draw_get_color(), tb::c_white);

    frame();
    // The fill colour comes before the border colour in the arguments, and the fill is the one
    // left set.
    game::draw_text_border_color(canvas, 0, 0, "Hi", 3, tb::c_yellow, tb::c_blue);
    texts = canvas.all<tb::cmd::Text>();
    EXPECT_EQ(texts[0].color, tb::c_blue);
    EXPECT_EQ(texts[8].color, tb::c_yellow);
    EXPECT_EQ(canvas.draw_get_color(), tb::c_yellow);

    // Scaled and turned: the offsets stay in screen pixels.
    frame();
    game::draw_text_border_transf(canvas, 10, 10, "Hi", 4, 2, 3, 45);
    texts = canvas.all<tb::cmd::Text>();
    // Pass 1 is the one to the right: 10 + 4 = 14 with y unchanged. Scaling the offset by 2 would
    // give 18, and turning it by 45 degrees would move y as well.
    EXPECT_EQ(texts[1].x, 14);
    EXPECT_EQ(texts[1].y, 10);
    EXPECT_EQ(texts[1].xscale, 2);
    EXPECT_EQ(texts[1].yscale, 3);
    EXPECT_EQ(texts[1].angle, 45);
    EXPECT_EQ(texts[8].color, tb::c_white);
}

} // namespace
