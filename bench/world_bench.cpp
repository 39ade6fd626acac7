// One frame of the world with 100 and 1,000 moving, colliding instances of mixed kinds with
// parents, and queries of a parent kind. Targets on one core: a 100-instance frame under
// 15 us, a 1,000-instance frame under 1.5 ms.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <span>

#include "engine/audio/audio.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/world/world.hpp"

namespace {

constexpr double room_w = 1072, room_h = 603;

class Mob : public tb::Instance {
    TB_KIND(Mob, tb::Instance, 9300)
    int touches = 0;
    void on_step() override {
        if ((x < 0 && hspeed < 0) || (x > room_w && hspeed > 0)) hspeed = -hspeed;
        if ((y < 0 && vspeed < 0) || (y > room_h && vspeed > 0)) vspeed = -vspeed;
    }
    void on_collision(tb::Instance& other) override {
        ++touches;
        if (other.solid) {
            hspeed = -hspeed;
            vspeed = -vspeed;
        }
    }
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override { return kinds; }
    void hash_state(tb::StateHasher& h) const override { h.add(touches); }

  private:
    static constexpr std::array<tb::KindId, 1> kinds{Mob::kind_info.id};
};

class Runner : public Mob {
    TB_KIND(Runner, Mob, 9301)
};

class Chaser : public Runner {
    TB_KIND(Chaser, Runner, 9302)
    void on_step() override {
        Mob::on_step();
        // Turns now and then; a random heading keeps the crowd spread out, so every frame
        // of the benchmark costs about the same.
        if (world().frame() % 30 == 0) set_direction(world().rng().random(360));
    }
};

/// Solid and still; collides with nothing itself.
class Block : public Mob {
    TB_KIND(Block, Mob, 9303)
    void on_create() override { solid = true; }
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override { return {}; }
};

/// Moves but collides with nothing (an effect).
class Spark : public tb::Instance {
    TB_KIND(Spark, tb::Instance, 9304)
    void on_step() override {
        if (x < 0 || x > room_w) hspeed = -hspeed;
        if (y < 0 || y > room_h) vspeed = -vspeed;
    }
};

struct Bench {
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::NullCanvas canvas{sprites, fonts};
    tb::NullAudio audio;
    tb::World world{canvas, audio};

    explicit Bench(int n) {
        world.rng().reseed(99);
        world.add_room({.name = "rm_bench", .populate = [n](tb::World& w) {
                            tb::Random& r = w.rng();
                            for (int k = 0; k < n; ++k) {
                                const double x = r.random(room_w), y = r.random(room_h);
                                tb::Instance* i = nullptr;
                                switch (k % 10) {
                                case 0:
                                case 1:
                                case 2:
                                case 3:
                                    i = w.spawn<Runner>(x, y);
                                    break;
                                case 4:
                                case 5:
                                case 6:
                                    i = w.spawn<Chaser>(x, y);
                                    break;
                                case 7:
                                case 8:
                                    i = w.spawn<Block>(x, y);
                                    break;
                                default:
                                    i = w.spawn<Spark>(x, y);
                                    break;
                                }
                                if (k % 10 == 7 || k % 10 == 8)
                                    i->set_shape(tb::Shape::box(-10, -10, 10, 10));
                                else
                                    i->set_shape(tb::Shape::circle(0, 0, 8));
                                if (!i->solid) i->motion_set(r.random(360), r.random_range(1, 4));
                                i->image_angle = r.random(360);
                            }
                        }});
        world.enter_room(0);
        for (int k = 0; k < 10; ++k)
            world.step_frame(); // warm the caches and the scratch storage
    }
};

void BM_FrameStep(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state)
        b.world.step_frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["instances"] = b.world.instance_count();
}
BENCHMARK(BM_FrameStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// The same frame with the plain collision pass that tries every pair, for comparison.
void BM_FrameStepPlainPass(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    b.world.set_broad_phase(false);
    for (auto _ : state)
        b.world.step_frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameStepPlainPass)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParentKindCount(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(b.world.count<Runner>());
}
BENCHMARK(BM_ParentKindCount)->Arg(100)->Arg(1000);

void BM_ParentKindEach(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        b.world.each<Mob>([&](Mob& m) { sum += m.x; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ParentKindEach)->Arg(100)->Arg(1000);

/// A query right after an instance was destroyed and another made (the lists must catch up).
void BM_ParentKindCountAfterChurn(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (auto* r = b.world.first<Runner>()) r->instance_destroy();
        b.world.create<Runner>(10, 10);
        benchmark::DoNotOptimize(b.world.count<Mob>());
        benchmark::DoNotOptimize(b.world.nearest<Runner>(500, 300));
    }
}
BENCHMARK(BM_ParentKindCountAfterChurn)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
