/*
 * Steps the built-in character sheet room through its pages and totals the images drawn, so a
 * figure, pose or doodle that drops out shows up as a wrong count.
 */
#include <gtest/gtest.h>

#if TUMBOLT_TEST_BUILD

#include "game/characters/character_sheet.hpp"
#include "tests/game/characters/character_fixture.hpp"

namespace {

using chartest::CharacterTest;

TEST_F(CharacterTest, TheSheetShowsEveryBuiltInCharacterInEveryPoseAtScalesOneAndTwo) {
    g->world.enter_room(game::add_character_sheet_room(g->world));
    const tb::SpriteId pieces = sprites.find("spr_character_pieces");
    const tb::SpriteId defaults = sprites.find("spr_garabato_default");
    const tb::SpriteId stages = sprites.find("spr_garabato_escenario");
    int heads[3] = {0, 0, 0};
    std::set<std::pair<int, int>> doodles; // (sprite, frame) at scale 2
    for (int frame = 0;
         frame < game::character_sheet::paginas * game::character_sheet::frames_por_pagina;
         ++frame) {
        // Cleared before each step so the canvas holds one frame's drawing. Later frames of a page
        // are stepped but not counted, or its heads would be added again.
        canvas.clear();
        g->world.step_frame();
        if (frame % game::character_sheet::frames_por_pagina != 0) continue;
        for (const auto& c : canvas.all<tb::cmd::Image>()) {
            if (c.image.id == pieces && c.image.subimg == 0) ++heads[static_cast<int>(c.xscale)];
            if ((c.image.id == defaults || c.image.id == stages) && c.xscale == 2)
                doodles.insert({c.image.id, c.image.subimg});
        }
    }
    // Piece frame 0 is the head, drawn once per figure, so 12 * 7 = 84 heads mean 84 figures at
    // each scale.
    EXPECT_EQ(heads[1], 12 * 7);
    EXPECT_EQ(heads[2], 12 * 7);
    EXPECT_EQ(doodles.size(), 12U);
    EXPECT_TRUE(sprites.missing().empty());
}

} // namespace
#endif
