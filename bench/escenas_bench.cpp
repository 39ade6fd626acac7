// One logic frame of the aeroplane's cut-scene at its busiest: every locker raining suitcases,
// about 200 suitcases at rest on the floor, the cabin shaking at each landing. Measures steps,
// collisions and draw-step logic on the recording canvas; a phone must keep 60 fps.
#include <benchmark/benchmark.h>

#include "engine/io/files.hpp"
#include "game/characters/character_rooms.hpp"
#include "game/frontend/escenas_avion.hpp"
#include "game/frontend/frontend_rooms.hpp"
#include "game/shell/rooms.hpp"
#include "tests/support/game_harness.hpp"

namespace {

void BM_PlaneSceneBusiestFrame(benchmark::State& state) {
    tbtest::GameHarness h;
    const auto manifest =
        tb::io::read_text_file(std::filesystem::path(TUMBOLT_ASSET_DIR) / "sprites" / "manifest");
    (void)h.sprites.parse(manifest.value_or(""));
    game::register_shell_rooms(*h.game);
    game::register_character_rooms(*h.game);
    game::register_frontend_rooms(*h.game);
    tb::World& w = h.world();
    w.enter_room(w.room_id(game::rm_escena_avion));
    h.step(700); // every locker open and raining
    tb::Random r(5, 1);
    for (int i = 0; i < 200; ++i)
        (void)w.create<game::maleta_avion_deco>(40 + r.random(1000), game::avion_maleta_y - 4);
    h.step(5);
    // Hold the floor: it never wears through while measured.
    w.first<game::CTRLescenaAvion>()->esperado = 1;
    for (auto _ : state)
        h.step();
    int en_reposo = 0;
    w.each<game::maleta_avion_deco>(
        [&](game::maleta_avion_deco& m) { en_reposo += m.gravity == 0; });
    state.counters["suitcases_at_rest"] = en_reposo;
    state.counters["objects"] = w.instance_count();
}
BENCHMARK(BM_PlaneSceneBusiestFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
