// One frame of a CPU battle during the heaviest interruptions: the two reels' shower of 40
// spike balls, and six fireworks in the air with the rocket trailing smoke. Each frame must
// stay well inside its 16.7 ms; the goal is under 0.5 ms on one core.
#include <benchmark/benchmark.h>

#include "game/arena/bola_pinchos.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "tests/support/game_harness.hpp"

namespace {

void partida(tbtest::GameHarness& h) {
    h.global().modo_juego_nombre = "2J-Combate-CPU";
    h.global().aviso_movimientos_bruscos = 1;
    game::register_match_rooms(*h.game);
    h.world().enter_room(h.world().room_id("rm_play"));
    (void)h.run_until(300, [&] { return h.world().first<game::CTRL_nivel>()->ready == -1; });
    auto* c = h.world().first<game::CTRL_nivel>();
    for (int t = 0; t < 11; ++t)
        c->alarm[t] = -1;
    c->warning = 3;
}

void BM_ReelsSpikeShowerFrame(benchmark::State& state) {
    tbtest::GameHarness h;
    partida(h);
    for (int i = 0; i < 40; ++i)
        h.world().create<game::objeto_bola_pinchos>(-200, -200);
    h.step(120); // all of them in the room
    for (auto _ : state)
        h.step();
    state.counters["objects"] = h.world().instance_count();
}
BENCHMARK(BM_ReelsSpikeShowerFrame)->Iterations(400);

void BM_FireworksAndRocketFrame(benchmark::State& state) {
    tbtest::GameHarness h;
    partida(h);
    auto* r = h.world().spawn<game::interrupcion7>(0, 0);
    r->fuego = 1; // trailing all the time
    r->alarm[game::interrupcion7::timer_fin] = -1;
    h.world().create<game::interrupcion8>(0, 0);
    h.step(200);
    for (auto _ : state) {
        // Keep six fireworks in the air.
        while (h.world().count<game::interrupcion8b>() < game::max_fuegos)
            h.world().create<game::interrupcion8b>(100.0 * h.world().count<game::interrupcion8b>(),
                                                   -16);
        h.step();
    }
    state.counters["objects"] = h.world().instance_count();
}
BENCHMARK(BM_FireworksAndRocketFrame)->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
