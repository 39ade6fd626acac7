// The game's own start-up through the front end, and the seams other parts plug in.
#include "game/frontend/menu_principal.hpp"
#include "game/frontend/titulo.hpp"
#include "game/shell/rooms.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"

namespace {

// Plays the game from start_game through language choice, title and menu to the character list,
// then checks two hooks that add to existing screens. Each stage waits with run_until for a room
// name or for trans_flag to reach 0 before the next click, because the menu's page buttons ignore
// clicks during a transition. The hook test skips that path: it fills the hooks first and enters
// the rooms directly.
class Journey : public fe::FrontendTest {};

TEST_F(Journey, FirstRunToTheCharacterListOfABattleAgainstTheCpu) {
    game::start_game(*h.game);
    ASSERT_TRUE(h.run_until(5, [&] { return room() == "rm_intro_idioma"; }));
    step();
    click(1072 / 2.0 + 160, 603 / 2.0 + 60); // English
    ASSERT_TRUE(h.run_until(30, [&] { return room() == "rm_titlescreen"; }));
    EXPECT_EQ(h.global().idioma, 1);
    step(12);
    for (const char ch : std::string_view("MOLT")) {
        h.world().each<game::letras_parent>([&](game::letras_parent& l) {
            // Every white piece with this letter queues a move for the same frame, so the press
            // queued after them lands on the last one visited.
            if (l.letra == ch && !l.gris) {
                add(tb::InputEvent::Type::PointerMove, l.x, l.y);
            }
        });
        add(tb::InputEvent::Type::ButtonDown);
        step();
        add(tb::InputEvent::Type::ButtonUp);
        step(2);
    }
    EXPECT_EQ(dialogo_abierto(), 253);
    cerrar_dialogo();
    EXPECT_EQ(h.global().hard_extra_mode, 1);

    click(h.world().room_width / 2.0, 603 - 158); // Play
    ASSERT_TRUE(h.run_until(80, [&] { return room() == "rm_menu"; }));
    auto* menu = h.world().first<game::menuscreenCTRL>();
    ASSERT_TRUE(h.run_until(10, [&] { return menu->trans_flag == 0; }));
    const double cx = h.world().room_width / 2.0;
    click(cx, 312); // Battles
    ASSERT_TRUE(h.run_until(40, [&] { return menu->trans_flag == 0; }));
    EXPECT_EQ(h.global().menu_menu, 1);
    click(h.world().room_width / 2.0, 350); // the middle VS: against the CPU
    ASSERT_TRUE(h.run_until(20, [&] { return room() == "rm_character_list"; }));
    EXPECT_EQ(h.global().modo_juego_nombre, "2J-Combate-CPU");
}

TEST_F(Journey, LaterPartsAddToTheRoomsAndTheTitleShowsTheVersionLine) {
    int creados = 0;
    // Registered before the room is entered; entering alone runs it, so the count is checked
    // without stepping a frame.
    h.game->hooks.room_extras["rm_menu"].push_back([&](tb::World& w) {
        ++creados;
        EXPECT_TRUE(w.any<game::menuscreenCTRL>()); // after the room's own
    });
    h.game->hooks.version_mensaje = [](const tb::World&) -> std::optional<std::string> {
        return std::string("Version 1.3");
    };
    entrar("rm_menu");
    EXPECT_EQ(creados, 1);
    entrar("rm_titlescreen");
    // Drops what was drawn so far, so the texts searched come from the next frame.
    h.canvas.clear();
    step();
    const auto textos = h.canvas.texts();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "Version 1.3"), textos.end());
}

} // namespace
