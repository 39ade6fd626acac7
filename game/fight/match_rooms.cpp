/*
 * Prepares the global state for a match and registers the rooms it is played in and leaves to. A
 * caller runs preparar_partida first, which writes the mode, the picks and the campaign position
 * and then calls get_nivel for the level record, and goes to rm_play only if it returned true.
 * register_match_rooms plugs in that get_nivel pointer and has to run before matches can rely on
 * the record. In test builds fight_review follows this path from a menu: its keys or buttons lead
 * to empezar, which prepares the match and changes room.
 */
#include "game/fight/match_rooms.hpp"

#include <array>
#include <string>

#include "game/arena/boss5_review.hpp"
#include "game/arena/decorados.hpp"
#include "game/arena/interrupciones_review.hpp"
#include "game/arena/jefe_review.hpp"
#include "game/characters/lista_modelo.hpp"
#include "game/characters/personajes_internos.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/fin_del_juego.hpp"
#include "game/fight/fin_review.hpp"
#include "game/fight/niveles.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/rooms.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

// The order is also the row order of the fight review, where a row number indexes this array.
// Matching is by exact text, so a change of spelling here turns the old mode string into a refused
// one.
constexpr std::array<std::string_view, 6> modos{"2J-Combate-Offline", "2J-Combate-CPU",
                                                "2J-Combate-Online",  "1J-Contrareloj",
                                                "2J-Contrareloj",     "Aventura"};

#ifdef TUMBOLT_TEST_BUILD
// The review room's level id for a campaign level number: "part-level", both from 1.
std::string id_nivel(int n) {
    // For n = 20, 20 / 8 + 1 is 3 and 20 % 8 + 1 is 5, which gives "3-5".
    return std::to_string(n / 8 + 1) + "-" + std::to_string(n % 8 + 1);
}
#endif

} // namespace

bool es_modo_de_juego(std::string_view modo) {
    for (std::string_view m : modos)
        if (m == modo) return true;
    return false;
}

bool preparar_partida(Game& game, std::string_view modo, std::string_view nivel) {
    if (!es_modo_de_juego(modo)) return false;
    Global& g = game.global;
    const auto players = game.paths.work / "Players";
    std::vector<std::string> ids = listar_personajes(players);
    if (ids.empty()) {
        (void)cargar_personajes_default(game);
        // Listed again because the default characters may just have been written. The list can
        // still be empty, and the picks below allow for that.
        ids = listar_personajes(players);
    }
    g.modo_juego_nombre = std::string(modo);
    g.sub_modo_juego.clear();
    g.archivo_player1 = ids.empty() ? std::string() : ids[0];
    // With a single character both sides get it, and with none both picks are empty strings.
    g.archivo_player2 = ids.size() > 1 ? ids[1] : g.archivo_player1;
    g.cancion_sonando_actual = g.cancion_por_defecto;
    if (modo == "Aventura") {
        g.aventura_personaje_elegido = g.archivo_player1;
        const std::string id(nivel);
        // "P-L" with P and L from 1 to 8 picks the part and the level; anything else keeps them.
        if (id.size() == 3 && id[1] == '-' && id[0] >= '1' && id[0] <= '8' && id[2] >= '1' &&
            id[2] <= '8') {
            g.aventura_mundo_elegido = id[0] - '0';
            // The level is stored from 0 but the part from 1: "3-5" gives part 3, level 4 and skin
            // 2.
            g.aventura_nivel_elegido = id[2] - '1';
            g.escenario_skin = g.aventura_mundo_elegido - 1;
        }
    }
    // An empty level becomes "X_X", the id that get_nivel treats as a versus match. The song and
    // player 2's pick have to be set before the call, since get_nivel replaces both for other ids
    // and leaves them alone for this one.
    const std::string id = nivel.empty() ? std::string("X_X") : std::string(nivel);
    // With no get_nivel plugged in, the level record is left as it was and the result is still
    // true.
    if (game.get_nivel) game.get_nivel(game, id);
    return true;
}

void register_match_rooms(Game& game) {
    game.get_nivel = get_nivel;
    // The challenge result celebrates and mourns with the end of match's own objects.
    game.hooks.objetos_por_nombre["confeti"] = [](tb::World& w, double x, double y) {
        return w.create<confeti>(x, y);
    };
    game.hooks.objetos_por_nombre["tristeza_perdedor"] = [](tb::World& w, double x, double y) {
        return w.create<tristeza_perdedor>(x, y);
    };
    if (game.world.room_id("rm_play") == tb::no_room) {
        tb::RoomDef d;
        d.name = "rm_play";
        d.width = rm_play_ancho;
        d.height = rm_play_alto;
        d.background_color = tb::make_color_rgb(0x94, 0xe7, 0xf6);
        d.populate = [](tb::World& w) {
            w.create<draw_decorados>(0, 0);
            w.create<CTRL_nivel>(0, 0);
            w.create<ctrl_fade_out>(0, 0);
        };
        game.world.add_room(std::move(d));
    }
    // Rooms the end of a match leads to that later work builds: stand-ins until then, so a
    // way out never lands on an unregistered room.
    for (const char* nombre : {"rm_select_level", "rm_lista_retos", "rm_reto_resultado",
                               "rm_final_del_juego", "rm_multijugador_online_espera"}) {
        if (game.world.room_id(nombre) != tb::no_room) continue;
        tb::RoomDef d;
        d.name = nombre;
        d.populate = [](tb::World& w) {
            w.create<placeholder_screen>(0, 0, std::string("rm_menu"));
            w.create<ctrl_fade_out>(0, 0);
        };
        game.world.add_room(std::move(d));
    }
#ifdef TUMBOLT_TEST_BUILD
    register_fin_review_rooms(game);
    // Bosses 4 and 5 have their own review scenes: registered first, so the hurt-flash rooms
    // skip those two numbers.
    register_jefe_review45_rooms(game);
    register_jefe_review_rooms(game);
    if (game.world.room_id("rm_fight_review") == tb::no_room) {
        tb::RoomDef d;
        d.name = "rm_fight_review";
        d.populate = [](tb::World& w) { w.create<fight_review>(0, 0); };
        game.world.add_room(std::move(d));
    }
    register_interrupciones_review(game);
#endif
}

#ifdef TUMBOLT_TEST_BUILD

void fight_review::on_create() {
    resoluciones(game());
}

void fight_review::empezar(int row) {
    if (row < 0 || row >= static_cast<int>(modos.size())) return;
    const std::string id = modos[row] == "Aventura" ? id_nivel(nivel) : std::string();
    // The room changes only once the match is prepared; a refused mode leaves the review where it
    // is.
    if (preparar_partida(game(), modos[row], id)) world().room_goto("rm_play");
}

void fight_review::on_step() {
    const tb::Input& in = input();
    const int filas = static_cast<int>(modos.size());
    if (in.keyboard_check_pressed(tb::vk_down)) fila = (fila + 1) % filas;
    // Adding filas - 1 steps back without going negative, since % keeps the sign in C++: from row
    // 0, (0 + 5) % 6 is 5. Level 0 wraps to 63 in the same way.
    if (in.keyboard_check_pressed(tb::vk_up)) fila = (fila + filas - 1) % filas;
    if (in.keyboard_check_pressed(tb::vk_right)) nivel = (nivel + 1) % 64;
    if (in.keyboard_check_pressed(tb::vk_left)) nivel = (nivel + 63) % 64;
    if (in.keyboard_check_pressed(tb::vk_enter)) empezar(fila);
}

void fight_review::on_draw(tb::Canvas& c) {
    Game& g = game();
    const double w = global().game_width;
    c.draw_clear(tb::make_color_rgb(0x50, 0xb1, 0xc3));
    for (int i = 0; i < static_cast<int>(modos.size()); ++i) {
        std::string texto(modos[i]);
        if (modos[i] == "Aventura") texto += "  < " + id_nivel(nivel) + " >";
        if (i == fila) texto = "> " + texto + " <";
        // Each button is drawn and tested for its click in one call, so a match can start from the
        // draw event. The six rows sit at y 120 to 470, clear of the help line at 560.
        if (draw_botonSXL(g, c, w / 2, 120 + 70.0 * i, texto)) {
            fila = i;
            empezar(i);
        }
    }
    c.draw_set_font(g.font("fnt_body"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_text_color(w / 2, 560, "Up / Down: mode    Left / Right: level    Enter: play",
                      tb::c_white, 1);
    // The alignment stays set on the canvas, so it is put back before the header and later
    // drawing.
    c.draw_set_halign(tb::HAlign::Left);
    draw_header(*this, c, "Fight review");
}

void fight_review::on_user_event(int n) {
    if (n == 15) world().room_goto("rm_menu");
}

#endif

} // namespace game
