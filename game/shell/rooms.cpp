/*
 * Registers the rooms the game starts with and provides simple screens for those that have none
 * yet. Each room is a name plus a function that creates its objects on entry. The language screen
 * leads to rm_load_data and that one to rm_titlescreen, each through alarm 0. Their on_create
 * handlers call resoluciones, which fits the view and saves the game.
 */
#include "game/shell/rooms.hpp"

#include "game/shell/header.hpp"
#include "game/shell/widgets_text.hpp"

#include <string>

#include "game/shell/adverts.hpp"
#include "game/shell/dialog_review.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/startup.hpp"
#include "game/shell/widget_gallery.hpp"

namespace game {

namespace {
// The name is looked up before def is moved from; a room already registered under it is kept.
void add_if_absent(Game& game, tb::RoomDef def) {
    if (game.world.room_id(def.name) == tb::no_room) game.world.add_room(std::move(def));
}

tb::RoomDef room(std::string name, std::function<void(tb::World&)> populate) {
    tb::RoomDef d;
    d.name = std::move(name);
    d.populate = std::move(populate);
    return d;
}
} // namespace

void register_shell_rooms(Game& game) {
    add_if_absent(game,
                  room(std::string(rm_inicio), [](tb::World& w) { w.create<variables>(0, 0); }));
    add_if_absent(game, room("rm_menu_aventura_adv", [](tb::World& w) {
                      w.create<publicidad_intersticial>(0, 0);
                      w.create<ctrl_intermedio_tras_x_muertes>(0, 0);
                  }));
    add_if_absent(game, room("rm_intro_idioma",
                             [](tb::World& w) { w.create<placeholder_language_room>(0, 0); }));
    add_if_absent(
        game, room("rm_load_data", [](tb::World& w) { w.create<placeholder_login_room>(0, 0); }));
    add_if_absent(game,
                  room("rm_titlescreen", [](tb::World& w) { w.create<placeholder_screen>(0, 0); }));
    add_if_absent(game, room("rm_menu", [](tb::World& w) {
                      // The argument is where Back leads. The other placeholder screens pass none,
                      // so Back ends the game there.
                      w.create<placeholder_screen>(0, 0, std::string("rm_titlescreen"));
                  }));
    add_if_absent(game, room("rm_menu_aventura2", [](tb::World& w) {
                      w.create<placeholder_screen>(0, 0);
                      w.create<ctrl_fade_out>(0, 0);
                  }));
#ifdef TUMBOLT_TEST_BUILD
    if (game.world.room_id("rm_widget_gallery") == tb::no_room) add_widget_gallery_room(game.world);
    if (game.world.room_id("rm_dialog_review") == tb::no_room) add_dialog_review_room(game.world);
#endif
}

void start_game(Game& game) {
    // register_shell_rooms must have run, or the name has no room id to enter.
    game.world.enter_room(game.world.room_id(rm_inicio));
}

void placeholder_language_room::on_create() {
    resoluciones(game());
    // A sprite that is not found stays no_sprite and on_draw skips it; the choice still works,
    // since on_step looks only at the click position.
    background_ = game().canvas().sprites().find("bg_menu");
    flags_ = game().canvas().sprites().find("spr_banderas");
}

void placeholder_language_room::on_step() {
    // chosen also stops a second click from changing the language or restarting the alarm.
    if (chosen || !input().mouse_check_button_released(tb::MouseButton::Left)) return;
    chosen = true;
    // With a width of 1280, x = 639 gives 0 and x = 640 gives 1; the exact middle counts as right.
    global().idioma = input().mouse_gui_x() < global().game_width / 2.0 ? 0 : 1;
    alarm[0] = 10;
}

void placeholder_language_room::on_draw(tb::Canvas& c) {
    if (background_ != tb::no_sprite) c.draw_sprite_tiled(background_, 0, 0, 0);
    if (flags_ == tb::no_sprite) return;
    const double w = global().game_width, h = global().game_height;
    // The flags sit at the centre of each half, 320 and 960 for a width of 1280, to match the
    // split in on_step.
    c.draw_sprite_ext(flags_, 0, w / 4, h / 2, 2, 2, 0, tb::c_white, 1);
    c.draw_sprite_ext(flags_, 1, w * 3 / 4, h / 2, 2, 2, 0, tb::c_white, 1);
}

void placeholder_language_room::on_alarm(int i) {
    if (i == 0) world().room_goto("rm_load_data");
}

void placeholder_login_room::on_create() {
    // Set before resoluciones, which writes the save file, so that the save happens in the
    // logged-out state.
    global().cuenta_conectada = 0;
    resoluciones(game());
    alarm[0] = 1;
}

void placeholder_login_room::on_alarm(int i) {
    if (i == 0) world().room_goto("rm_titlescreen");
}

void placeholder_screen::on_create() {
    resoluciones(game());
    background_ = game().canvas().sprites().find("bg_menu");
    font_ = game().font("fnt_ready_go");
}

void placeholder_screen::on_draw(tb::Canvas& c) {
    if (background_ != tb::no_sprite) c.draw_sprite_tiled(background_, 0, 0, 0);
    c.draw_set_font(font_);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    draw_text_border(c, global().game_width / 2.0, global().game_height / 2.0, "Tumbolt", 3);
    draw_header(*this, c, "");
}

void placeholder_screen::on_user_event(int n) {
    // Only event 15 leaves the screen; other numbers are ignored.
    if (n != 15) return;
    if (back_room.empty()) world().game_end();
    else world().room_goto(back_room);
}

} // namespace game
