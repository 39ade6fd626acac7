#pragma once
// Boss 4 of the restaurant: twelve shots from an ellipse around the room, then a shell game of
// four cups (three bombs, one cheese) shuffled sixteen times, faster the more hits it has
// taken. The cheese cup lets the cheese out and a rat comes to chase it; the rat running into
// the boss is the only thing that hurts it.
//
// Sections: shell-game rules · shared boss routines · boss · shot · holder · cup · cheese ·
// rat
#include <array>

#include "game/arena/bosses.hpp"
#include "game/arena/clases.hpp"

namespace game {

// ---- shell-game rules --------------------------------------------------------------------------

namespace vasos {
inline constexpr int n = 4;
inline constexpr int mezclas = 16;
inline constexpr double tolerancia_ranura = 20;
inline constexpr double y_ranura = 300;

/// The centre x of slot k (0 to 3) in a room `ancho` wide.
[[nodiscard]] constexpr double centro_ranura(int k, double ancho) {
    return (2 * k + 1) * ancho / 9 + 60;
}
/// The slot whose centre lies within 20 px of x, or -1.
[[nodiscard]] int ranura_de(double x, double ancho);
/// The cups' speed by the boss's remaining hits: 6, 9 on its second-last, 12 on its last.
[[nodiscard]] constexpr double velocidad(int vidas2) {
    return vidas2 <= 0 ? 12 : (vidas2 == 1 ? 9 : 6);
}
/// Frames between two swaps at speed v (60, 40, 30).
[[nodiscard]] constexpr int intervalo(double v) {
    return static_cast<int>(360 / v);
}
/// The partners of a swap, by creation order (-1: none). Two different draws i1, i2 pair those
/// cups; equal draws pair all four by `eleccion` (0: 0-3 and 1-2, 1: 0-1 and 2-3, 2: 0-2, 1-3).
[[nodiscard]] std::array<int, n> parejas(int i1, int i2, int eleccion);
/// One frame of a cup's swap move toward `destino` by `paso`; true once it arrived (put
/// exactly on `destino`).
bool avanzar(double& x, double destino, double paso);
} // namespace vasos

// ---- shared boss routines ----------------------------------------------------------------------

/// Breaks player 1 apart when it exists, is not already breaking and the match goes on.
void despedazar_p1(tb::World& w);
/// The boss side's remaining hits (2 when there is no controller).
[[nodiscard]] int vidas_jefe(const tb::World& w);

// ---- boss ----------------------------------------------------------------------------------

class boss4 : public boss_base {
    TB_KIND(boss4, boss_base, 87)
  public:
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;

    static constexpr int timer_disparo = 1, timer_juego = 3, timer_comido = 4;

  protected:
    [[nodiscard]] int texto_nombre() const override { return 99; }
};

/// A deadly shot flying in at 6 px a frame at the aim target (the room's centre without one).
class boss4b : public objeto_mortal {
    TB_KIND(boss4b, objeto_mortal, 88)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

/// The shell game's holder: sets the cups out, shows them, shuffles them and holds player 1
/// below while visible; then opens picking.
class boss4c : public Object {
    TB_KIND(boss4c, Object, 89)
  public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_abrir = 0, timer_rata = 3, timer_vaso0 = 5, timer_levantar = 9,
                         timer_bajar = 10, timer_mezcla = 11;
    std::array<int, vasos::n> queso{};
    std::array<tb::Handle, vasos::n> ban{};
    int nmezcla = vasos::mezclas, imezcla = 0;
    double alt = 60;
    double vel = 6;
    int fin = 0;
};

/// A cup of the shell game: a bomb or the cheese under a cover that rises and sinks.
class boss4d : public Object {
    TB_KIND(boss4d, Object, 90)
  public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void on_draw(tb::Canvas& c) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    int numero = 0;
    int queso = 0;
    tb::Handle cambio{};
    double xstart2 = 0;
    double altura = 0;
    int levantar_tapa = 0; // 1 rising, -1 sinking, 0 still
};

/// The cheese: kicked like a prop, wraps, bounces off the bars, walls and the family.
class boss4e : public objeto_pateable {
    TB_KIND(boss4e, objeto_pateable, 91)
  public:
    void on_create() override;
    void on_step() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    double rotsign = 1;
    /// Where the ring of its removal shows (the rat, or the boss at a new cycle).
    double quitado_x = 0, quitado_y = 0;
    void quitar(double qx, double qy);
};

/// The rat: comes from below and chases the cheese at 2 px a frame; harmless to combatants.
class boss4f : public Object {
    TB_KIND(boss4f, Object, 92)
  public:
    void on_create() override;
    void on_step() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
};

} // namespace game
