// Whole battles on the null canvas, with a fixed seed and two saved characters: two players on
// one keyboard, and a player against the CPU, each run until the match ends (a side out of
// lives, or the end-of-match object once the lives check makes it).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/arena/interrupciones.hpp"
#include "game/characters/carpeta_personaje.hpp"
#include "game/fight/fin_del_juego.hpp"
#include "game/fight/partida.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

constexpr int presupuesto = 40000;

// The stand-in PNG codec, so the characters' doodles are written and read back.
tbtest::GameOptions con_png() {
    tbtest::GameOptions o;
    o.stand_in_png = true;
    return o;
}

// Player 1 on the arrows and, when `dos`, player 2 on W A S D: each holds one direction for 45
// frames in its own cycle, and both respawn keys are tapped every 20 frames so that ghosts
// come back as soon as they are green.
std::string guion(std::uint64_t desde, bool dos) {
    const char* flechas[] = {"Left", "Up", "Right", "Down", "Up", "Left", "Down", "Right"};
    const char* wasd[] = {"D", "S", "A", "W", "S", "D", "W", "A"};
    std::string s;
    for (int k = 0; k * 45 < presupuesto; ++k) {
        const std::uint64_t f = desde + static_cast<std::uint64_t>(k) * 45;
        s += std::to_string(f) + " key down " + flechas[k % 8] + "\n";
        s += std::to_string(f + 44) + " key up " + flechas[k % 8] + "\n";
        if (dos) {
            s += std::to_string(f) + " key down " + wasd[(k * 3) % 8] + "\n";
            s += std::to_string(f + 44) + " key up " + wasd[(k * 3) % 8] + "\n";
        }
    }
    for (int k = 0; k * 20 < presupuesto; ++k) {
        const std::uint64_t f = desde + static_cast<std::uint64_t>(k) * 20 + 10;
        s += std::to_string(f) + " key down Enter\n" + std::to_string(f + 1) + " key up Enter\n";
        if (dos)
            s +=
                std::to_string(f) + " key down Space\n" + std::to_string(f + 1) + " key up Space\n";
    }
    return s;
}

// Two characters in the Players folder, picked for both sides.
void personajes(Partida& p) {
    tb::Image capa{128, 256, std::vector<std::uint8_t>(128 * 256 * 4, 0)};
    game::colores_personaje a, b;
    a.color_camiseta = tb::make_color_rgb(226, 61, 40);
    b.color_camiseta = tb::make_color_rgb(58, 111, 216);
    const auto ida = game::save_character(*p.h.game, "Ana", a, capa, "");
    const auto idb = game::save_character(*p.h.game, "Beto", b, capa, "");
    ASSERT_TRUE(ida && idb);
    p.p1()->arch = *ida;
    p.p2()->arch = *idb;
}

struct Marcador {
    bool warning = false, interrupcion = false, cpu_revivio = false;
};

bool terminado(const Partida& p) {
    const game::CTRL_nivel* c = p.w().first<game::CTRL_nivel>();
    return game::fin_existe(p.w()) || (c && (c->vidas1 < 0 || c->vidas2 < 0));
}

// Runs one battle from a seed until it ends, noting what it went through. Which seed gives a
// battle long enough for a WARNING and an interruption depends on every rule of the match, so
// each test takes the first of a few seeds that does, instead of pinning one.
struct Corrida {
    std::unique_ptr<Partida> p;
    Marcador m;
    bool termino = false;
    std::shared_ptr<int> monedas = std::make_shared<int>(0); // the front end's coin adder, counted
};

Corrida correr(const char* modo, std::uint32_t semilla, bool dos,
               const std::function<void(game::Global&)>& ajustes) {
    Corrida r;
    r.p = std::make_unique<Partida>(modo, ajustes, con_png());
    Partida& p = *r.p;
    p.w().rng().reseed(semilla);
    personajes(p);
    p.h.game->hooks.sumador_monedas_menus = [m = r.monedas](tb::World&) { ++*m; };
    p.h.script(guion(p.h.frame() + 1, dos));
    int vidas_cpu = 7;
    r.termino = p.h.run_until(presupuesto, [&] {
        game::CTRL_nivel& c = p.ctrl();
        r.m.warning = r.m.warning || c.warning != 0;
        r.m.interrupcion = r.m.interrupcion || (c.warning >= 2 && p.p2() != nullptr);
        if (!dos && c.vidas2 < vidas_cpu && p.p2()) {
            r.m.cpu_revivio = true;
            vidas_cpu = c.vidas2;
        }
        return terminado(p);
    });
    return r;
}

// The end of a match as both battles must leave it: one judging end object, the controller's
// random, crate and WARNING timers stopped, and after its effect frame the winner's confetti
// or the loser's veil.
void comprobar_final(Partida& p) {
    ASSERT_TRUE(p.h.run_until(5, [&] { return game::fin_existe(p.w()); }));
    p.h.step(3);
    EXPECT_EQ(p.w().count<game::fin_del_juego>(), 1);
    const game::CTRL_nivel& c = p.ctrl();
    for (int t : {game::CTRL_nivel::timer_azar, game::CTRL_nivel::timer_caja,
                  game::CTRL_nivel::timer_warning})
        EXPECT_EQ(c.alarm[static_cast<std::size_t>(t)], -1) << "timer " << t;
}

TEST(Batalla, TwoPlayersOnOneKeyboardFinish) {
    Corrida r;
    for (std::uint32_t semilla = 2026; semilla < 2046; ++semilla) {
        r = correr("2J-Combate-Offline", semilla, true, {});
        ASSERT_TRUE(r.termino) << "seed " << semilla << " frame " << r.p->h.frame();
        if (r.m.warning) break;
    }
    Partida& p = *r.p;
    EXPECT_TRUE(r.m.warning) << "no seed gave a battle that lasted to a WARNING";
    EXPECT_NE(p.ctrl().vidas1 < 0, p.ctrl().vidas2 < 0) << "one side is out";
    comprobar_final(p);
    EXPECT_EQ(*r.monedas, 1) << "a battle on one device always gives its coin, once";
    EXPECT_GT(p.w().count<game::confeti>(), 0);
}

TEST(Batalla, APlayerAgainstTheCpuFinishesThroughAWarningAndAnInterruption) {
    Corrida r;
    for (std::uint32_t semilla = 1; semilla < 41; ++semilla) {
        r = correr("2J-Combate-CPU", semilla, false,
                   [](game::Global& g) { g.hard_extra_mode = 1; });
        ASSERT_TRUE(r.termino) << "seed " << semilla << " frame " << r.p->h.frame();
        if (r.m.warning && r.m.interrupcion) break;
    }
    Partida& p = *r.p;
    EXPECT_TRUE(r.m.warning);
    EXPECT_TRUE(r.m.interrupcion) << "the CPU played through an interruption";
    EXPECT_EQ(r.m.cpu_revivio, p.ctrl().vidas2 < 7) << "its ghost came back by its own rules";
    EXPECT_EQ(p.ctrl().maxvidas1, 7);
    EXPECT_NE(p.ctrl().vidas1 < 0, p.ctrl().vidas2 < 0);
    if (p.ctrl().vidas2 >= 0) {
        EXPECT_NE(p.p2(), nullptr) << "the CPU is alive at the end";
    }
    const bool cpu_fuera = p.ctrl().vidas2 < 0;
    comprobar_final(p);
    EXPECT_EQ(*r.monedas, cpu_fuera ? 1 : 0) << "the coin only for beating the CPU";
    EXPECT_EQ(p.g().easter_egg_hard_mode_cpu, cpu_fuera ? 1 : 0);
    EXPECT_EQ(p.w().count<game::confeti>() > 0, cpu_fuera);
    EXPECT_EQ(p.w().count<game::tristeza_perdedor>() > 0, !cpu_fuera);
}

} // namespace
