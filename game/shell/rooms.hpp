#pragma once
#include <string>
// The shell's rooms: the first room with start-up, the advert waiting room, and stand-ins for
// the rooms start-up and the waiting room lead to until their own screens are built (the
// language choice, the login room, the title screen, the campaign level menu).
//
// A stand-in is registered only when no room of that name exists yet, and a room added later
// under the same name takes its place, so the screens' own registrations win either way.
#include "game/shell/game.hpp"

namespace game {

/// Registers the shell's rooms and enters none; call before `start_game`.
void register_shell_rooms(Game& game);
/// Enters the first room, which runs start-up and leaves at the end of the first frame.
void start_game(Game& game);

/// Stand-in language choice: the first click sets `idioma` (left half Spanish, right half
/// English) and 10 frames later goes to the login room; later clicks are ignored.
class placeholder_language_room : public Object {
    TB_KIND(placeholder_language_room, Object, 1010)
  public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int i) override;
    /// The menu background with the Spanish flag on the left half and the English on the right.
    void on_draw(tb::Canvas& c) override;
    bool chosen = false;

  private:
    tb::SpriteId background_ = tb::no_sprite;
    tb::SpriteId flags_ = tb::no_sprite;
};

/// Stand-in login room: logged out, no request, on to the title screen one frame later (what
/// the real room does at start-up with no stored account).
class placeholder_login_room : public Object {
    TB_KIND(placeholder_login_room, Object, 1011)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas&) override {}
};

/// Stand-in for a screen with nothing of its own yet (the title screen, the main menu): the
/// room set-up, the menu background with the game's name, and the header bar, whose icons lead
/// to the screens that exist (characters, settings, gallery). Back goes to `back_room`, or
/// leaves the game when there is none.
class placeholder_screen : public Object {
    TB_KIND(placeholder_screen, Object, 1012)
  public:
    placeholder_screen() = default;
    explicit placeholder_screen(std::string back) : back_room(std::move(back)) {}
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    std::string back_room;

  private:
    tb::SpriteId background_ = tb::no_sprite;
    tb::FontId font_ = tb::no_font;
};

} // namespace game
