// One frame of a busy campaign level on the recording canvas, particles included: 4-7 with its
// 20 spike balls, 1-5 with its fires and 6-6 with its bombs and ring. Lives and the clock are
// kept topped up, so each frame is a running level.
#include <benchmark/benchmark.h>

#include <string>

#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "tests/support/game_harness.hpp"

namespace {

void BM_CampaignFrame(benchmark::State& state, const std::string& nivel) {
    tbtest::GameHarness h;
    h.global().aviso_movimientos_bruscos = 1;
    game::register_match_rooms(*h.game);
    (void)game::preparar_partida(*h.game, "Aventura", nivel);
    h.world().enter_room(h.world().room_id("rm_play"));
    auto* ctrl = h.world().first<game::CTRL_nivel>();
    (void)h.run_until(300, [&] { return ctrl->ready == -1; });
    h.step(600); // the level fills up
    for (auto _ : state) {
        ctrl->vidas1 = 7;
        ctrl->segundos = 30;
        h.canvas.clear();
        h.step();
    }
    state.counters["objects"] = h.world().instance_count();
    state.counters["particles"] = static_cast<double>(h.game->particles.count());
}
BENCHMARK_CAPTURE(BM_CampaignFrame, spikes_4_7, std::string("4-7"))->Iterations(3000);
BENCHMARK_CAPTURE(BM_CampaignFrame, fires_1_5, std::string("1-5"))->Iterations(3000);
BENCHMARK_CAPTURE(BM_CampaignFrame, bombs_ring_6_6, std::string("6-6"))->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
