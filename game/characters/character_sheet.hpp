#pragma once
// The character sheet, a review room of test builds: every built-in character in every pose,
// at scales 1 and 2, a page at a time. Pages turn every second; Left and Right turn them too.
#if TUMBOLT_TEST_BUILD
#include "engine/world/world.hpp"
#include "game/shell/game.hpp"

namespace game {

constexpr const char* rm_character_sheet = "rm_character_sheet";

class character_sheet : public Object {
    TB_KIND(character_sheet, Object, 2990)
  public:
    /// Pages: four at scale 1 (three characters each), then two per character at scale 2.
    static constexpr int paginas_escala1 = 4;
    static constexpr int paginas = paginas_escala1 + 2 * 12;
    static constexpr int frames_por_pagina = 60;

    /// Once per frame: Left and Right turn the page.
    void on_step() override;
    /// Draws the page: for each of its characters, a row of the seven poses with doodles.
    void on_draw(tb::Canvas& c) override;

    int pagina = 0;
    int contador = 0;
};

/// Registers rm_character_sheet (1072 x 603, paper background).
tb::RoomId add_character_sheet_room(tb::World& w);

} // namespace game
#endif
