#pragma once
// The phone shop's cut-scene `rm_escena_moviles`: two customers take calls in turn and each
// drops a smartphone; then a heavy old phone on display rings, vibrates three times, tips over
// and crashes through the floor, and the whole shop tumbles after it.
#include <vector>

#include "game/frontend/escenas.hpp"

namespace game {

/// The floor's top; the old phone is drawn at twice its picture's size, so its origin lies
/// 2 x 28 px below its top.
inline constexpr double tienda_suelo_y = 520, movil_antiguo_escala = 2,
                        movil_antiguo_origen_y = 28 * movil_antiguo_escala;

/// The dropped smartphone's way from the customer's hand down to the floor (relative).
[[nodiscard]] std::vector<tb::PathPoint> pth_movil_cae();

/// The old phone: it runs the timeline once the right customer hangs up, and shakes the view.
class movil_antiguo_deco : public Object {
    TB_KIND(movil_antiguo_deco, Object, 5390)
  public:
    static constexpr int timer_sonar = 0, timer_vibrar = 1, timer_parar = 2, timer_volcar = 3,
                         timer_fin = 4, timer_relevo = 11;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    /// The phone, and while it rings on its counter, ring marks that blink with its animation.
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// Everything falls: the first frame past the floor's start y - 20.
    void estrellarse();

    int temblar = 0;
    int potencia = 1;
    int time = 1;
    int fin = 0;
    int rotar = 0;
    int vibraciones = 0;
    bool avanzar = false;
    int sonando = 0; // frames since it started ringing
    int choques = 0; // crashes so far (one, ever)
    ViewShake vista;
};

/// The shop's backdrop: the room set-up and centring, the walls and the outlined sign.
class fondo_t_moviles_deco : public EscenaCTRL {
    TB_KIND(fondo_t_moviles_deco, EscenaCTRL, 5391)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

/// A customer: rings, raises the phone, talks, drops a smartphone, hangs up, then passes the
/// turn on (the left one to the right one, the right one to the old phone).
class hombre_telefono_scene : public ActorEscena {
    TB_KIND(hombre_telefono_scene, ActorEscena, 5392)
  public:
    static constexpr int timer_sonar = 0, timer_subir = 1, timer_hablar = 2, timer_callar = 3,
                         timer_hablar2 = 4, timer_soltar = 5, timer_hablar3 = 6, timer_colgar = 7;
    hombre_telefono_scene() : ActorEscena(4) {}
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// The campaign's right customer shows his mouth while he talks.
    [[nodiscard]] bool muestra_boca() const { return figura_propia && hablar == 1; }

    double rot = 110;
    int img = 2;
    int subir = 0, bajar = 0, hablar = 0;
    int m1 = 0;
    int llamadas = 0; // rings so far
};

/// A floor piece, drawn as 12 strips dented in a V under the falling old phone.
class suelo_tienda_moviles_deco : public Object {
    TB_KIND(suelo_tienda_moviles_deco, Object, 5393)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

class mostrador_moviles_deco : public Object {
    TB_KIND(mostrador_moviles_deco, Object, 5394)
  public:
    void on_create() override;
    void on_step() override;
    double giro = 1;
    bool cayendo = false;
};

/// A shelf; the upright one tilts to -20 after the crash, the mirrored one to +20.
class estante_derecho_deco : public Object {
    TB_KIND(estante_derecho_deco, Object, 5395)
  public:
    void on_create() override;
    void on_step() override;
    bool inclinando = false;
};

class estante_reves_deco : public Object {
    TB_KIND(estante_reves_deco, Object, 5396)
  public:
    void on_create() override;
    void on_step() override;
    bool inclinando = false;
};

/// A smartphone on display: slides off an upright shelf after the crash, or drops.
class smartphone_deco : public Object {
    TB_KIND(smartphone_deco, Object, 5397)
  public:
    void on_create() override;
    void on_step() override;
    bool suelto = false;
};

/// A smartphone a customer drops: down `pth_movil_cae`, then its screen breaks.
class smartphone_deco2 : public Object {
    TB_KIND(smartphone_deco2, Object, 5398)
  public:
    void on_create() override;
    void on_step() override;
    void on_path_end() override;
    void on_draw(tb::Canvas& c) override;
    bool roto = false;
};

/// A musical note rising from a ringing phone.
class notas_musicales : public Object {
    TB_KIND(notas_musicales, Object, 5399)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    double k = 1, i = 0;
    int vida = 0;
    tb::Twentieths alfa{1};
};

void poblar_escena_moviles(tb::World& w);

} // namespace game
