#pragma once
// The combatants: `player_model` holds every rule; `player1` (side "R": arrow keys, Enter)
// and `player2` (side "L": W, A, S, D, Space) differ in their creation, in what their
// destruction costs and in the confusion crystal they pick up.
//
// Frame order of a combatant: timers, update step (steering, drag, cap, wrap, side exit, boss
// margin), the engine's move, collisions (bump, kicks, walls, deadly touches, items), draw
// step (look, body or pieces, nudge, power-ups). Touch steering and the nudge act on the next
// frame's move.
//
// Sections: player_model · player1 · player2
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/world/contacts.hpp"
#include "game/characters/carpeta_personaje.hpp"
#include "game/shell/game.hpp"

namespace game {

/// Collision box of the drawn figure around its origin, and its width and height for the wrap.
inline constexpr double figura_x1 = -22, figura_y1 = -58, figura_x2 = 22, figura_y2 = 74;
inline constexpr double figura_ancho = figura_x2 - figura_x1;
inline constexpr double figura_alto = figura_y2 - figura_y1;

class player_model : public Object {
    TB_KIND(player_model, Object, 3001)
  public:
    void on_create() override;
    /// Once per frame after the timers: steering, drag, cap, wrap, the end-of-match stop, the
    /// ring's body, side exit and boss margin.
    void on_step() override;
    void on_collision(tb::Instance& other) override;
    /// Loads the look once; draws the body or its flying pieces; while the match runs, touch
    /// steering and the nudge of a still axis; counts the power-up down.
    void on_draw(tb::Canvas& c) override;
    /// Makes the side's ghost here, then takes one life from the side.
    void on_destroy() override;
    void on_alarm(int i) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    /// Timer 0 clears `t_parche_colision` two frames after the last frame of contact.
    static constexpr int timer_parche = 0;

    std::string lado;
    int controlable = 1; // 1 local keys and touch, 0 the CPU routine, 2 network flags
    int key_up = 0, key_down = 0, key_left = 0, key_right = 0;
    double extra_tactil = 0.5; // cap per axis is 16 x this
    int detenido = 0;
    std::string arch;
    std::optional<ficha_personaje> archivo; // the loaded record; freed when the body goes
    aspecto_personaje aspecto;              // color_auxiliar1-8: seven colours and the doodle
    int loading = 0;
    int despedazarse = 0;
    int desp = 0;
    double mov_brazos = 0;
    int mov_brazos2 = 0;
    int powerup = 0;
    int tiempo_powerup = 0;
    double alfa_fireballs_powerup1 = 1;
    int angulofuego = 0;
    double imgsingleestrella = 0;
    tb::Handle obcp{};
    int ahorros = 0;
    int bool_left_online = 0, bool_right_online = 0, bool_up_online = 0, bool_down_online = 0;
    int bool_enter_online = 0;
    int dedo_en_pantalla_wifi = 0;
    double intencion_dir = 0, intencion_spd = 0;
    int first_time_pressed = 0;
    double mouse_x2touch = 0, mouse_y2touch = 0;
    int t_parche_colision = 0;

    /// Starts the fire ring (600 frames; a body following this combatant when it had none).
    void dar_anillo();
    /// Confuses this combatant for 600 frames.
    void dar_confusion();

  protected:
    /// The side's own part of creation: side, keys, folder, control source.
    virtual void preparar_lado() = 0;
    virtual void crear_fantasma() = 0;
    virtual void quitar_vida() = 0;
    virtual void recordar_controles() = 0;

  private:
    void arrastre(bool up, bool down, bool left, bool right);
    void chocar(player_model& otro);
    void patear(tb::Instance& prop);
    void tocar_prop(tb::Instance& prop);
    void cargar_aspecto();
    void dibujar_cuerpo(tb::Canvas& c) const;
    void dibujar_piezas(tb::Canvas& c) const;
    void dibujar_estrellas(tb::Canvas& c, bool cerca) const;
    void avanzar_powerup(tb::Canvas& c);
    void parpadeo();
    tb::SpriteId piezas_ = tb::no_sprite, bola_fuego_ = tb::no_sprite, estrellas_ = tb::no_sprite;
    tb::ContactMemory toques_; // the props touched in this frame and the one before
};

class player1 : public player_model {
    TB_KIND(player1, player_model, 1)
  protected:
    void preparar_lado() override;
    void crear_fantasma() override;
    void quitar_vida() override;
    void recordar_controles() override;
};

class player2 : public player_model {
    TB_KIND(player2, player_model, 2)
  protected:
    void preparar_lado() override;
    void crear_fantasma() override;
    void quitar_vida() override;
    void recordar_controles() override;
};

/// One of the four bump sounds, at random.
void sonido_choque(Game& g);

/// The moving figure at (x, y): arms, hands, legs and shoes bent by the sway `m` and the
/// speeds `h`, `v`, then torso, trousers and head, then the doodle at its corner.
void dibujar_figura(tb::Canvas& c, tb::SpriteId piezas, const aspecto_personaje& aspecto, double x,
                    double y, double m, double h, double v);

} // namespace game
