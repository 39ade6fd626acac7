#pragma once
// Coins and the daily treasure chest: the coin counter of the menus, the "+1" coin adder of the
// result screens, the chest icon of the main menu, and the chest screen `rm_menu_cofre` with
// its rising coins and its prize label.
//
// The chest keeps the full local date of its last opening (YYYYMMDD), so it opens again on the
// same day of a later month. A value 1-31 left by an older save still compares by the day of
// the month until the next opening replaces it.
#include "game/shell/game.hpp"

namespace game {

inline constexpr const char* rm_menu_cofre = "rm_menu_cofre";

/// Whether the chest counts as opened today, from `fecha_abierto_cofre` and today's date.
[[nodiscard]] bool cofre_abierto_hoy(int fecha_abierto_cofre, int hoy_yyyymmdd);

/// The coin count on a plate at the bottom right of the view (400 px higher on the chest
/// screen). Hidden while the main menu's cover is showing.
class contador_monedas_menus : public Object {
    TB_KIND(contador_monedas_menus, Object, 5010)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;

  private:
    tb::SpriteId moneda_ = tb::no_sprite;
};

/// Gives one coin when it is created and shows "+1" until its room is left.
class sumador_monedas_menus : public Object {
    TB_KIND(sumador_monedas_menus, Object, 5011)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;

  private:
    tb::SpriteId moneda_ = tb::no_sprite;
};

/// Creates the coin adder unless one exists: the seam the end of a match and the challenge
/// result call (`ShellHooks::sumador_monedas_menus`).
void crear_sumador_monedas(tb::World& w);

/// The chest icon of the main menu: a click fades to black and opens the chest screen.
class icono_cofre_menu_ppal : public Object {
    TB_KIND(icono_cofre_menu_ppal, Object, 5012)
  public:
    static constexpr int timer_ir = 0;
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;

  private:
    tb::SpriteId icono_ = tb::no_sprite;
};

/// The chest screen.
class ctrl_menu_cofresito : public Object {
    TB_KIND(ctrl_menu_cofresito, Object, 5013)
  public:
    static constexpr int ev_back = 15, timer_volver = 0, timer_fin = 10, timer_moneda = 11;
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    void on_user_event(int n) override;
    void hash_state(tb::StateHasher& h) const override;

    int abierto = 0;
    int animado = 0;
    int premio = 0;
    int npremio = 0;
    std::string header_title;

  private:
    tb::Handle spinner_;
    tb::SpriteId fondo_ = tb::no_sprite, frente_ = tb::no_sprite;
    tb::FontId fuente_ = tb::no_font;
};

/// One coin of the prize rising out of the chest. It only shows and sounds: the prize was
/// given whole at the tap.
class moneda_sale_cofre : public Object {
    TB_KIND(moneda_sale_cofre, Object, 5014)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    int alfa_centesimas = 100;
    double cofre_x = 0, cofre_y = 0; // where the chest's front stands

  private:
    tb::SpriteId frente_ = tb::no_sprite, moneda_ = tb::no_sprite;
};

/// The prize label "+N" over the chest; it adds nothing.
class sumador_monedas_menus_indef : public Object {
    TB_KIND(sumador_monedas_menus_indef, Object, 5015)
  public:
    void on_draw(tb::Canvas& c) override;
    int premio = 0;
};

} // namespace game
