/*
 * Draws the figure onto a recording canvas and compares the image commands, piece by piece, with
 * hand-written positions, angles and colours. Drawing does more than emit commands: each pose also
 * writes the arm swings back into the figure, so one draw can change how the next one looks. The
 * tests therefore set the swings before a draw, or leave them alone on purpose to show the
 * carry-over. The last tests cover the doodle's placement and check the sprite manifest against
 * the picture files.
 */
#include <gtest/gtest.h>

#include "engine/io/files.hpp"
#include "game/characters/garabato.hpp"
#include "game/characters/monigote.hpp"

namespace {

namespace fs = std::filesystem;

class Renderer : public ::testing::Test {
  protected:
    Renderer() {
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor. parse gives nullopt when it succeeds.
        EXPECT_EQ(sprites.parse(*tb::io::read_text_file(fs::path(TUMBOLT_ASSET_DIR) / "sprites" /
                                                        "manifest")),
                  std::nullopt);
        m.player_x = 100;
        m.player_y = 200;
        // Seven different small numbers serve as colours, so the tint of a drawn piece tells which
        // field it came from.
        m.set_colores(
            {1, 2, 3, 4, 5, 6, 7}); // head, T-shirt, sleeves, trousers, legs, hands, shoes
    }
    // Clearing first leaves just this pose's commands to look at. The figure m is not reset, so
    // its swings carry over to the next call.
    std::vector<tb::cmd::Image> draw(std::string_view pose) {
        canvas.clear();
        game::draw_monigote(canvas, m, pose);
        return canvas.all<tb::cmd::Image>();
    }
    // Members are built in the order declared, so both tables must stand above the canvas that is
    // built from them.
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::RecordingCanvas canvas{sprites, fonts};
    game::monigote m;
};

TEST_F(Renderer, ElevenTintedPiecesInTheirOrderAtFullOpacityAndTheFigureScale) {
    m.scale = 1.5;
    const auto cmds = draw("");
    ASSERT_EQ(cmds.size(), 11U);
    // Limbs come first and lie behind the torso, and the head is last, on top. Sleeves and legs
    // share frame 2, so only their colours tell them apart: 3 for sleeves, 5 for legs.
    const std::array<int, 11> frames{2, 2, 3, 3, 2, 2, 5, 5, 1, 4, 0};
    const std::array<tb::Color, 11> colours{3, 3, 6, 6, 5, 5, 7, 7, 2, 4, 1};
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cmds[i].image.id, sprites.find("spr_character_pieces"));
        EXPECT_EQ(cmds[i].image.subimg, frames[i]);
        EXPECT_EQ(cmds[i].color, colours[i]);
        EXPECT_EQ(cmds[i].xscale, 1.5);
        EXPECT_EQ(cmds[i].yscale, 1.5);
        EXPECT_EQ(cmds[i].alpha, 1.0);
    }
    // Torso, trousers and head sit on the origin, upright.
    for (std::size_t i = 8; i < 11; ++i) {
        EXPECT_EQ(cmds[i].x, 100);
        EXPECT_EQ(cmds[i].y, 200);
        EXPECT_EQ(cmds[i].angle, 0);
    }
}

// One row per pose: the swings going in, where the arms and legs go, what is written back.
struct PoseRow {
    const char* pose;
    // The scale and the four swings are inputs. The placements below are offsets from the figure's
    // origin, already multiplied out for that scale.
    double scale, mov_brazos, mov_left, mov_movil, mov_pico;
    double right_x, left_x, shoulder_y, right_arm, left_arm;
    double left_hip_x, right_hip_x, hip_y, left_leg, right_leg;
    double after_brazos, after_left;
};

TEST_F(Renderer, EachPosePlacesAndTurnsTheLimbsAndWritesBackTheArmSwings) {
    // Arms rest at -155 and 155, legs at 165 and 195. A swing of 10 turns them to -165, 165, 155
    // and 205. The raised poses set the swing to -120, so -155 + 120 = -35, but only "Levantado"
    // turns the legs as well, 165 + 120 = 285. The phone and pick poses replace one arm's swing:
    // 155 - 140 = 15, or 155 - 98 = 57.
    const std::vector<PoseRow> rows = {
        {"", 1, 0, 0, 0, 0, 10, -14, 10, -155, 155, -15, 12, 40, 165, 195, 0, 0},
        {"", 2, 0, 0, 0, 0, 20, -24, 20, -155, 155, -30, 24, 80, 165, 195, 0, 0},
        {"", 1, 10, 55, 0, 0, 10, -14, 10, -165, 165, -15, 12, 40, 155, 205, 10, 10},
        {"no such pose", 1, 10, 0, 0, 0, 10, -14, 10, -165, 165, -15, 12, 40, 155, 205, 10, 10},
        {"Levantado", 1, 7, 7, 0, 0, 10, -14, 10, -35, 35, -15, 12, 40, 285, 75, -120, -120},
        {"Hands up", 1, 7, 7, 0, 0, 10, -14, 10, -35, 35, -15, 12, 40, 165, 195, -120, -120},
        {"Telefono", 1, 30, 100, 0, 0, 10, -14, 10, -155, 255, -15, 12, 40, 165, 195, 0, 100},
        {"TelefonoAvion", 1, 30, 9, -140, 0, 10, -14, 10, -155, 15, -15, 12, 40, 165, 195, 0, -140},
        {"Picando", 1, 30, 9, 0, -98, 10, -14, 10, -155, 57, -15, 12, 40, 165, 195, 0, -98},
        {"Picando2", 1, 30, 9, 0, -98, 10, -14, 10, -57, 155, -15, 12, 40, 165, 195, -98, 0},
    };
    for (const PoseRow& r : rows) {
        SCOPED_TRACE(std::string("pose \"") + r.pose + "\" scale " + std::to_string(r.scale));
        m.scale = r.scale;
        // All four swings are set again for each row, since the draw before has overwritten
        // mov_brazos and mov_left.
        m.mov_brazos = r.mov_brazos;
        m.mov_left = r.mov_left;
        m.mov_movil = r.mov_movil;
        m.mov_pico = r.mov_pico;
        auto cmds = draw(r.pose);
        const bool prop = cmds.size() == 12;
        // The prop comes first when there is one. Removing it lets the same indexes 0 to 10 serve
        // for all the poses.
        if (prop) cmds.erase(cmds.begin());
        ASSERT_EQ(cmds.size(), 11U);
        auto at = [&](std::size_t i, double x, double y, double angle) {
            SCOPED_TRACE("piece " + std::to_string(i + 1));
            EXPECT_DOUBLE_EQ(cmds[i].x, 100 + x);
            EXPECT_DOUBLE_EQ(cmds[i].y, 200 + y);
            EXPECT_DOUBLE_EQ(cmds[i].angle, angle);
        };
        // A hand turns about the same shoulder point as its sleeve, and a shoe about the same hip
        // as its leg; giving them different values would pull the limb apart.
        at(0, r.right_x, r.shoulder_y, r.right_arm); // right sleeve
        at(1, r.left_x, r.shoulder_y, r.left_arm);   // left sleeve
        at(2, r.right_x, r.shoulder_y, r.right_arm); // right hand
        at(3, r.left_x, r.shoulder_y, r.left_arm);   // left hand
        at(4, r.left_hip_x, r.hip_y, r.left_leg);    // left leg
        at(5, r.right_hip_x, r.hip_y, r.right_leg);  // right leg
        at(6, r.left_hip_x, r.hip_y, r.left_leg);    // left shoe
        at(7, r.right_hip_x, r.hip_y, r.right_leg);  // right shoe
        EXPECT_EQ(m.mov_brazos, r.after_brazos);
        EXPECT_EQ(m.mov_left, r.after_left);
    }
}

TEST_F(Renderer, ThePropsAreDrawnFirstFromTheirShoulderAtThatArmsAngleUntinted) {
    struct Row {
        const char* pose;
        const char* sprite;
        double x, angle;
    };
    m.scale = 2;
    m.mov_movil = 30;
    m.mov_pico = -98;
    // At scale 2 the left shoulder is at x = -24 and the right at 20, the same points as the arms.
    // The angles are those of the arm that holds the prop: 155 + 30 = 185, 155 - 98 = 57 and -155
    // + 98 = -57.
    for (const Row& r : {Row{"TelefonoAvion", "spr_movil_pasajero_avion_deco", -24, 185},
                         Row{"Picando", "spr_pico_minero_escena", -24, 57},
                         Row{"Picando2", "spr_pico_minero_escena", 20, -57}}) {
        SCOPED_TRACE(r.pose);
        const auto cmds = draw(r.pose);
        ASSERT_EQ(cmds.size(), 12U);
        EXPECT_EQ(cmds[0].image.id, sprites.find(r.sprite));
        // Without this, the check above would also pass if both sides were no_sprite.
        EXPECT_NE(cmds[0].image.id, tb::no_sprite);
        EXPECT_EQ(cmds[0].image.subimg, 0);
        EXPECT_DOUBLE_EQ(cmds[0].x, 100 + r.x);
        EXPECT_DOUBLE_EQ(cmds[0].y, 200 + 20);
        EXPECT_DOUBLE_EQ(cmds[0].angle, r.angle);
        EXPECT_EQ(cmds[0].color, tb::c_white);
        EXPECT_EQ(cmds[0].xscale, 2);
    }
    for (const char* none : {"", "Levantado", "Hands up", "Telefono"})
        EXPECT_EQ(draw(none).size(), 11U) << none;
}

TEST_F(Renderer, LeavingARaisedPoseKeepsTheLimbsRaisedUntilTheCallerSetsTheSwing) {
    // Leaves mov_brazos at -120. The default pose applies that swing to arms and legs alike, so
    // the legs now go to 285, although "Hands up" itself drew them at rest.
    draw("Hands up");
    const auto cmds = draw("");
    EXPECT_DOUBLE_EQ(cmds[0].angle, -35);
    EXPECT_DOUBLE_EQ(cmds[4].angle, 285);
}

TEST_F(Renderer, TheDoodleGoesAtTheOriginMinus64By128TimesTheScale) {
    const game::Garabato d{sprites.find("spr_garabato_default"), 2};
    game::draw_garabato(canvas, d, 100, 200, 2);
    const auto cmds = canvas.all<tb::cmd::Image>();
    ASSERT_EQ(cmds.size(), 1U);
    EXPECT_EQ(cmds[0].image.id, d.sprite);
    EXPECT_EQ(cmds[0].image.subimg, 2);
    // The corner moves left by 64 * 2 and up by 128 * 2, which keeps doodle pixel (64, 128) on the
    // figure's origin at any scale.
    EXPECT_DOUBLE_EQ(cmds[0].x, 100 - 128);
    EXPECT_DOUBLE_EQ(cmds[0].y, 200 - 256);
    EXPECT_EQ(cmds[0].xscale, 2);
    EXPECT_EQ(cmds[0].yscale, 2);
}

TEST(CharacterArt, EverySpriteIsListedWithItsSizeAndOriginAndEveryFrameHasItsPicture) {
    tb::SpriteTable t;
    const fs::path dir = fs::path(TUMBOLT_ASSET_DIR) / "sprites";
    ASSERT_EQ(t.parse(*tb::io::read_text_file(dir / "manifest")), std::nullopt);
    struct Want {
        const char* name;
        int frames, w, h;
    };
    for (const Want& s :
         {Want{"spr_character_pieces", 6, 64, 112},
          Want{"spr_movil_pasajero_avion_deco", 2, 32, 64},
          Want{"spr_pico_minero_escena", 1, 64, 80}, Want{"spr_garabato_vacio", 1, 128, 256},
          Want{"spr_garabato_default", 4, 128, 256}, Want{"spr_garabato_escenario", 8, 128, 256}}) {
        SCOPED_TRACE(s.name);
        const tb::SpriteInfo* i = t.get(t.find(s.name));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->frames, s.frames);
        EXPECT_EQ(i->width, s.w);
        EXPECT_EQ(i->height, s.h);
        for (int f = 0; f < s.frames; ++f) {
            // A sprite with one frame has a file with its plain name; one with several has the
            // frame number added, from _0 upwards.
            const fs::path p =
                dir / (s.frames == 1 ? std::string(s.name) + ".svg"
                                     : std::string(s.name) + "_" + std::to_string(f) + ".svg");
            const auto text = tb::io::read_text_file(p);
            // Has to be fatal, since the next check reads through text.
            ASSERT_TRUE(text.has_value()) << p;
            // The picture's own viewBox must agree with the size in the manifest, or the art would
            // not match the width and height that drawing relies on.
            EXPECT_NE(text->find("viewBox=\"0 0 " + std::to_string(s.w) + " " +
                                 std::to_string(s.h) + "\""),
                      std::string::npos)
                << p;
        }
    }
    // The doodles' origin is their corner, so the figure's origin falls on pixel (64, 128).
    EXPECT_EQ(t.get(t.find("spr_garabato_default"))->xorigin, 0);
    EXPECT_EQ(t.get(t.find("spr_garabato_escenario"))->yorigin, 0);
}

} // namespace
