#pragma once
// A small stand-in match for the registry and LAN handler tests: a level controller that holds
// the registry, synchronised kinds named as the arena's, the four figures, the end of the match,
// a kind table over them and a view (`VistaPrueba`) bound to those objects.
#include <array>
#include <string>
#include <vector>

#include "game/online/registro/manejadores_lan.hpp"
#include "game/online/registro/registro_partida.hpp"
#include "game/online/registro/tabla_dni.hpp"
#include "game/online/registro/vista_partida.hpp"
#include "tests/support/game_harness.hpp"

namespace prueba {

using game::Object;
using game::Sincronizado;

class CTRL_nivel : public Object, public game::ConRegistroPartida {
    TB_KIND(CTRL_nivel, Object, 9600)
  public:
    explicit CTRL_nivel(const game::TablaDni* t) : tabla_(t) {}
    void on_create() override {
        registro = {};
        registro.tabla = tabla_;
    }
    void on_alarm(int i) override {
        if (i == 8) ++warnings;
    }
    game::RegistroPartida& registro_partida() override { return registro; }

    game::RegistroPartida registro;
    int vidas1 = 3, vidas2 = 3;
    int se_va_a_haber_una_interrupcion1 = 0, se_va_a_haber_una_interrupcion2 = 0;
    int se_va_a_haber_una_finalizacion1 = 0;
    int warnings = 0;                     // WARNING steps run
    int terminadas = 0;                   // synchronised objects that got past add_to_array
    int destruidos = 0;                   // synchronised objects destroyed
    std::vector<std::string> explosiones; // destruction effects, by kind name

  private:
    const game::TablaDni* tabla_;
};

/// A synchronised kind of number `Dni`: it registers on creation and counts on the controller
/// how many creations went on past the registry, and how many ended.
template <int Dni> class Sincronizable : public Object, public Sincronizado {
  public:
    void on_create() override {
        dni = Dni;
        if (!game::add_to_array(*this)) return;
        if (auto* c = world().first<CTRL_nivel>()) ++c->terminadas;
    }
    void on_destroy() override {
        game::delete_from_array(*this);
        if (auto* c = world().first<CTRL_nivel>()) {
            ++c->destruidos;
            c->explosiones.emplace_back(world().kind_name(kind()));
        }
    }
};

class objeto_rebotador : public Sincronizable<0> {
    TB_KIND(objeto_rebotador, Object, 9601)
};
class objeto_bomba : public Sincronizable<1> {
    TB_KIND(objeto_bomba, Object, 9602)
};
/// The crate: its crack stage is its picture frame.
class objeto_caja_madera : public Sincronizable<2> {
    TB_KIND(objeto_caja_madera, Object, 9603)
};
class coin : public Sincronizable<5> {
    TB_KIND(coin, Object, 9604)
};
class objeto_bola_pinchos : public Sincronizable<6> {
    TB_KIND(objeto_bola_pinchos, Object, 9605)
};
class interrupcion1 : public Sincronizable<7> {
    TB_KIND(interrupcion1, Object, 9606)
  public:
    double angulo = 0;
};
class interrupcion5 : public Sincronizable<12> {
    TB_KIND(interrupcion5, Object, 9607)
  public:
    int hazar = 1, codigo_op_send = 0, num1 = 0, num2 = 0;
};
class interrupcion6 : public Sincronizable<15> {
    TB_KIND(interrupcion6, Object, 9608)
  public:
    int ventaja = 0;
};
/// Anything else in the room (walls, the play controller...).
class relleno : public Object {
    TB_KIND(relleno, Object, 9609)
};

// ---- the figures -----------------------------------------------------------------------------
class figura_base : public Object {
    TB_KIND(figura_base, Object, 9610)
  public:
    int powerup = 0;
    int ahorros = 0;
    game::EntradaRed red;
};
class player1_regreso : public figura_base {
    TB_KIND(player1_regreso, figura_base, 9611)
};
class player2_regreso : public figura_base {
    TB_KIND(player2_regreso, figura_base, 9612)
};
/// A combatant's ordinary destruction leaves its ghost at its place and takes one life.
class player1 : public figura_base {
    TB_KIND(player1, figura_base, 9613)
  public:
    void on_destroy() override {
        world().create<player1_regreso>(x, y);
        if (auto* c = world().first<CTRL_nivel>()) --c->vidas1;
    }
};
class player2 : public figura_base {
    TB_KIND(player2, figura_base, 9614)
  public:
    void on_destroy() override {
        world().create<player2_regreso>(x, y);
        if (auto* c = world().first<CTRL_nivel>()) --c->vidas2;
    }
};
class fin_del_juego : public Object {
    TB_KIND(fin_del_juego, Object, 9615)
};

// clang-format off
inline constexpr game::TablaDni tabla_prueba{{
    game::fila_dni<objeto_rebotador, 0>(),
    game::fila_dni<objeto_bomba, 1>(),
    game::fila_dni<objeto_caja_madera, 2, game::escribir_marco, game::aplicar_marco>(),
    {}, {},
    game::fila_dni<coin, 5, game::escribir_monedas, game::aplicar_monedas>(),
    game::fila_dni<objeto_bola_pinchos, 6>(),
    game::fila_dni<interrupcion1, 7,
                   game::escribir_rotacion<interrupcion1, &interrupcion1::angulo>,
                   game::aplicar_rotacion<interrupcion1, &interrupcion1::angulo>>(),
    {}, {}, {}, {},
    game::fila_dni<interrupcion5, 12,
                   game::escribir_pregunta<interrupcion5, &interrupcion5::hazar,
                       &interrupcion5::codigo_op_send, &interrupcion5::num1, &interrupcion5::num2>,
                   game::aplicar_pregunta<interrupcion5, &interrupcion5::hazar,
                       &interrupcion5::codigo_op_send, &interrupcion5::num1, &interrupcion5::num2>>(),
    {}, {},
    game::fila_dni<interrupcion6, 15,
                   game::escribir_ventaja<interrupcion6, &interrupcion6::ventaja>,
                   game::aplicar_ventaja<interrupcion6, &interrupcion6::ventaja>>(),
}};
// clang-format on

/// The view over the stand-ins.
class VistaPrueba : public game::VistaPartida {
  public:
    explicit VistaPrueba(tb::World& w) : w_(w) {}
    tb::World& world() override { return w_; }
    game::RegistroPartida* registro() override {
        CTRL_nivel* c = ctrl();
        return c ? &c->registro : nullptr;
    }
    tb::Instance* figura(game::Figura f) override { return fig(f); }
    void crear_figura(game::Figura f) override {
        switch (f) {
        case game::Figura::player1:
            w_.create<player1>(0, 0);
            break;
        case game::Figura::player2:
            w_.create<player2>(0, 0);
            break;
        case game::Figura::player1_regreso:
            w_.create<player1_regreso>(0, 0);
            break;
        case game::Figura::player2_regreso:
            w_.create<player2_regreso>(0, 0);
            break;
        }
    }
    int powerup(int j) override {
        figura_base* p = combatiente(j);
        return p ? p->powerup : 0;
    }
    void set_powerup(int j, int valor) override {
        if (figura_base* p = combatiente(j)) p->powerup = valor;
    }
    void gestionar_powerups(int j, int valor) override { gestionados.push_back(j * 10 + valor); }
    int* ahorros(int j) override {
        figura_base* p = combatiente(j);
        return p ? &p->ahorros : nullptr;
    }
    void set_entrada_red(game::Figura f, const game::EntradaRed& e) override {
        if (figura_base* p = fig(f)) p->red = e;
    }
    int& vidas1() override { return ctrl()->vidas1; }
    int& vidas2() override { return ctrl()->vidas2; }
    int& se_va_a_haber_una_interrupcion1() override {
        return ctrl()->se_va_a_haber_una_interrupcion1;
    }
    int& se_va_a_haber_una_interrupcion2() override {
        return ctrl()->se_va_a_haber_una_interrupcion2;
    }
    int& se_va_a_haber_una_finalizacion1() override {
        return ctrl()->se_va_a_haber_una_finalizacion1;
    }
    void iniciar_warning() override { ctrl()->alarm[8] = 1; }
    bool fin_del_juego_existe() override { return w_.any<fin_del_juego>(); }
    void crear_fin_del_juego() override { w_.create<fin_del_juego>(0, 0); }

    CTRL_nivel* ctrl() const { return w_.first<CTRL_nivel>(); }
    figura_base* fig(game::Figura f) const {
        switch (f) {
        case game::Figura::player1:
            return w_.first<player1>();
        case game::Figura::player2:
            return w_.first<player2>();
        case game::Figura::player1_regreso:
            return w_.first<player1_regreso>();
        case game::Figura::player2_regreso:
            return w_.first<player2_regreso>();
        }
        return nullptr;
    }
    figura_base* combatiente(int j) const {
        return j == 1 ? fig(game::Figura::player1) : fig(game::Figura::player2);
    }

    std::vector<int> gestionados; // gestionar_powerups calls, as player x 10 + value

  private:
    tb::World& w_;
};

/// One machine: a game in an empty room, in a given mode and LAN role.
struct Maquina {
    explicit Maquina(std::string modo = "2J-Combate-Online", int rol = 0) {
        h.global().modo_juego_nombre = std::move(modo);
        h.global().servidor_cliente_online = rol;
        h.enter({.name = "rm_play"});
    }
    /// The controller, created first as the match does.
    CTRL_nivel& controlador(const game::TablaDni* t = &tabla_prueba) {
        return *w().spawn<CTRL_nivel>(0, 0, t);
    }
    tb::World& w() { return h.world(); }
    tbtest::GameHarness h;
    VistaPrueba vista{h.world()};
};

} // namespace prueba
