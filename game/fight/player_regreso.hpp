#pragma once
// The respawn ghosts: a side's stand-by between two lives. Half transparent, green while its
// spot is clear and red while blocked, steerable, touching only walls, bars and (player 1's)
// boss bodies; it turns back into a fresh combatant at its own position when its five-second
// count runs out on a clear spot, or earlier on the side's respawn key.
#include <array>
#include <span>

#include "game/shell/game.hpp"

namespace game {

inline constexpr tb::Color tinte_libre = tb::make_color_rgb(0, 128, 0);
inline constexpr tb::Color tinte_bloqueado = tb::make_color_rgb(255, 0, 0);
/// Where a ghost waits once its side has no lives left.
inline constexpr double aparcado_x = -7200, aparcado_y = -6400;

class player_regreso : public Object {
    TB_KIND(player_regreso, Object, 3002)
  public:
    /// Marks the side's respawn key released; parks at once when the side is already out.
    void on_create() override;
    void on_step() override;
    void on_collision(tb::Instance& other) override;
    /// Sprite and count, then the timed revival, then touch steering.
    void on_draw(tb::Canvas& c) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    /// Whether the ghost's outline here overlaps no solid.
    [[nodiscard]] bool libre() const;
    /// Makes the side's combatant here and goes.
    void revivir();

    std::string lado;
    int key_up = 0, key_down = 0, key_left = 0, key_right = 0;
    double extra_tactil = 0.5;
    int sec = 5;
    int ms = 0;
    int powerup = 0;
    int ahorros = 0;
    int first_time_pressed = 0;
    double mouse_x2touch = 0, mouse_y2touch = 0;

  protected:
    [[nodiscard]] virtual int vidas() const = 0;
    [[nodiscard]] virtual int tecla_revivir() const = 0;
    virtual void crear_combatiente() = 0;
    /// The side's own update after the park test, while no end-of-match object exists.
    virtual void paso_lado() = 0;
    void aparcar();
    void teclas(bool sumar, bool arrastrar);
    void acelerar(bool u, bool d, bool l, bool r);
    void arrastre(bool u, bool d, bool l, bool r);
    void tenir(bool clear);

  private:
    tb::SpriteId sprite_ = tb::no_sprite;
    tb::FontId fuente_ = tb::no_font;
};

class player1_regreso : public player_regreso {
    TB_KIND(player1_regreso, player_regreso, 3003)
  public:
    void on_create() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;

  protected:
    [[nodiscard]] int vidas() const override;
    [[nodiscard]] int tecla_revivir() const override { return tb::vk_enter; }
    void crear_combatiente() override;
    void paso_lado() override;
};

class player2_regreso : public player_regreso {
    TB_KIND(player2_regreso, player_regreso, 3004)
  public:
    void on_create() override;
    void hash_state(tb::StateHasher& h) const override;

    int bool_left_online = 0, bool_right_online = 0, bool_up_online = 0, bool_down_online = 0;
    int bool_enter_online = 0;
    int dedo_en_pantalla_wifi = 0;
    int press_and_release = 0;
    double intencion_dir = 0, intencion_spd = 0;

  protected:
    [[nodiscard]] int vidas() const override;
    [[nodiscard]] int tecla_revivir() const override { return tb::vk_space; }
    void crear_combatiente() override;
    void paso_lado() override;
};

} // namespace game
