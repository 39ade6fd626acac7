#pragma once
// The cut-scene framework: the eight scene rooms and `get_intro`, the hand-over
// `pasar_escena`, the Skip box `saltar_escena`, the base of the object that runs a scene's
// timeline, the view shake every scene uses and the base of the two actors that show the
// coming match's characters.
// Sections: rooms · hand-over · Skip box · timeline base · view shake · actors · registration
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/steps.hpp"
#include "game/characters/carpeta_personaje.hpp"
#include "game/characters/monigote.hpp"
#include "game/shell/game.hpp"

namespace game {

// ---- rooms ----------------------------------------------------------------------------------

inline constexpr const char* rm_escena_granja = "rm_escena_granja";
inline constexpr const char* rm_escena_lavabo = "rm_escena_lavabo";
inline constexpr const char* rm_escena_puente = "rm_escena_puente";
inline constexpr const char* rm_escena_restaurante = "rm_escena_restaurante";
inline constexpr const char* rm_escena_moviles = "rm_escena_moviles";
inline constexpr const char* rm_escena_mina = "rm_escena_mina";
inline constexpr const char* rm_escena_avion = "rm_escena_avion";
inline constexpr const char* rm_escena_ascensor = "rm_escena_ascensor";
inline constexpr const char* rm_play = "rm_play";
inline constexpr const char* rm_menu_aventura2 = "rm_menu_aventura2";

/// The scene of each stage look (and campaign part minus 1), in order.
// clang-format off
inline constexpr std::array<const char*, 8> salas_escena{{
    rm_escena_granja, rm_escena_lavabo, rm_escena_puente, rm_escena_restaurante,
    rm_escena_moviles, rm_escena_mina, rm_escena_avion, rm_escena_ascensor,
}};
// clang-format on

/// Every scene room is 1,092 x 603; backdrops and floors reach `escena_margen` px past both
/// sides, so a view up to 21:9 (about 1,430 px wide, centred) never shows the void.
inline constexpr int escena_ancho = 1092, escena_alto = 603, escena_margen = 180;

/// Decimal steps of the scenes (0.1, 0.08, 0.01, 0.002) kept in whole thousandths, so counted
/// ramps end on the frame their numbers say.
using Milesimas = tb::Decimal<1000>;

/// The scene room of stage look `k`: `salas_escena[k]` for k 0-7 when that room is registered,
/// otherwise the farm.
[[nodiscard]] std::string get_intro(const Game& g, int k);

/// A countdown that "random(n)" sets: the whole part of the value, at least one frame.
[[nodiscard]] int frames_de(double v);

// ---- hand-over ------------------------------------------------------------------------------

/// Ends the scene: stops every sound, then goes to the match, or, while a part's opening scene
/// plays (`intro_niveles_combate_o_menu` 1), clears that flag and goes to the level menu. Acts
/// once per scene room (the Skip box and the scene's own end may both call it in one frame).
void pasar_escena(Object& quien);

// ---- Skip box -------------------------------------------------------------------------------

/// The Skip box at the view's top right. Every scene room holds one, made after its timeline
/// object has centred the view. It also holds the room's hand-over latch.
class saltar_escena : public Object {
    TB_KIND(saltar_escena, Object, 5300)
  public:
    static constexpr int timer_relevo = 0;
    void on_create() override;
    /// Draws the box and, while unused, watches the pointer: held over the box, it fades to
    /// black and hands over 10 frames later.
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    void hash_state(tb::StateHasher& h) const override;

    double activo = 0;
    double borde_x = 0;
    double borde_y = 48;
    int can = 0;
    bool relevo_hecho = false; // the scene has handed over (pasar_escena acts once)
};

// ---- timeline base ----------------------------------------------------------------------------

/// The object that runs a scene's timeline. Its creation stops every sound, runs the room
/// set-up and centres the view on the room; `terminar` fades to black and hands over 10 frames
/// later. Timer 11 is the hand-over; scenes use 0-10.
class EscenaCTRL : public Object {
    TB_KIND(EscenaCTRL, Object, 5301)
  public:
    static constexpr int timer_relevo = 11;
    void on_create() override;
    void on_alarm(int i) override;
    /// Black fade now, hand-over in 10 frames.
    void terminar();
    /// The room's horizontal middle.
    [[nodiscard]] double medio() const;
};

// ---- view shake -----------------------------------------------------------------------------

/// A vertical shake of view 0: it moves the view by A px, waits P frames, moves it back, waits
/// P frames and repeats while on. A stays fixed, grows by a step after each return (up to a
/// cap), or drops by 1 after each return (ending at 0). Switching off, restarting or changing A
/// only takes effect at the next move away from rest, and each shake keeps the offset it
/// applied, so stacked shakes each return the view exactly to where it rests. It can move a
/// background layer with the view. Offsets are whole 1/1024 px, so stacked ones add and
/// subtract exactly.
class ViewShake {
  public:
    enum class Modo { fija, crece, baja };
    /// Starts (or restarts) a shake of amplitude `a` (px; negative moves up) and pace `p`;
    /// `paso` and `tope` (sizes, whichever way it moves) for a growing shake.
    void iniciar(double a, int p, Modo m = Modo::fija, double paso = 0, double tope = 0);
    /// Stops at the next move away from rest.
    void parar() { on_ = false; }
    /// Stops and puts the view (and layer) back at rest now.
    void reposo_ya(tb::World& w);
    /// A new amplitude from the next move away from rest.
    void set_amplitud(double a) { amplitud_ = Milesimas(a); }
    /// The background layer (index into the room's layers) that moves with the view; -1 none.
    void con_fondo(int capa) { capa_ = capa; }
    /// Once a frame.
    void paso(tb::World& w);

    [[nodiscard]] bool encendida() const { return on_; }
    [[nodiscard]] bool en_reposo() const { return aplicado_ == 0; }
    [[nodiscard]] double amplitud() const { return amplitud_; }
    [[nodiscard]] double desplazamiento() const { return aplicado_; }

  private:
    void mover(tb::World& w, double d);
    bool on_ = false;
    Milesimas amplitud_{0}, paso_{0}, tope_{0};
    Modo modo_ = Modo::fija;
    int ritmo_ = 1;
    int cuenta_ = -1; // frames to the next move; -1 idle
    double aplicado_ = 0;
    int capa_ = -1;
};

// ---- actors ---------------------------------------------------------------------------------

/// One of a scene's two figures. Its side comes from its start x against the room's middle
/// plus `desvio_lado()`; it reads its character at creation: the left one player 1's folder
/// (in the campaign the campaign character's), the right one player 2's. In the campaign and
/// the two time-trial modes the right one is the stage's own figure instead (`figura_propia`),
/// which each scene draws its own way. A missing folder reads as black with the placeholder
/// doodle. The record's picture is released with the object when the room ends.
class ActorEscena : public Object {
    TB_KIND(ActorEscena, Object, 5302)
  public:
    explicit ActorEscena(int escena = 0) : escena_(escena) {}
    void on_create() override;
    /// The stick figure at `fig.player_x`, `fig.player_y` in `pose`, then the doodle at
    /// (player_x - 64, player_y - 128).
    void dibujar_figura(tb::Canvas& c, Pose pose);
    [[nodiscard]] virtual double desvio_lado() const { return 0; }
    void hash_state(tb::StateHasher& h) const override;

    bool izquierda = true;
    bool figura_propia = false; // the stage's own figure stands here
    std::string carpeta;        // the folder read ("" for the stage's own figure)
    ficha_personaje ficha;
    monigote fig;

  protected:
    int escena_;
};

// ---- registration ---------------------------------------------------------------------------

/// Registers the stage select and the scene rooms, plugs `get_intro` into the dialogs' seam,
/// and puts stand-ins for `rm_play` and `rm_menu_aventura2` where no such room exists yet.
void register_cutscene_rooms(Game& game);

} // namespace game
