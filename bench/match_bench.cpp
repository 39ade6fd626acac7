// One frame of a running CPU battle on the recording canvas: both combatants, a dozen props,
// spike balls and bombs, a ring. Measures the match's per-frame logic (steps, collisions and
// draw-step logic), which every replay, LAN host and headless run pays 60 times a second.
#include <benchmark/benchmark.h>

#include "game/arena/bola_pinchos.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/fight/player_model.hpp"
#include "tests/support/game_harness.hpp"

namespace {

void BM_CpuBattleFrame(benchmark::State& state) {
    tbtest::GameHarness h;
    h.global().modo_juego_nombre = "2J-Combate-CPU";
    h.global().aviso_movimientos_bruscos = 1;
    game::register_match_rooms(*h.game);
    h.world().enter_room(h.world().room_id("rm_play"));
    (void)h.run_until(300, [&] { return h.world().first<game::CTRL_nivel>()->ready == -1; });
    for (int i = 0; i < 12; ++i)
        h.world().create<game::objeto_rebotador>(-1000, -1000);
    for (int i = 0; i < 3; ++i)
        h.world().create<game::objeto_bola_pinchos>(-1000, -1000);
    h.world().create<game::objeto_bomba>(-1000, -1000);
    h.world().first<game::player1>()->dar_anillo();
    auto* ctrl = h.world().first<game::CTRL_nivel>();
    for (auto _ : state) {
        // Lives kept topped up, so the match never ends and the frame stays a running battle.
        ctrl->vidas1 = ctrl->vidas2 = 7;
        h.canvas.clear(); // what was drawn last frame; the frame is measured, not the recording
        h.step();
    }
    state.counters["objects"] = h.world().instance_count();
}
BENCHMARK(BM_CpuBattleFrame)->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
