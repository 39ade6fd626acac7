// One LAN match-state round: the host encodes its answer with 10 registry entries, and the
// client applies it with every copy already made (no creations). Reports the time and the heap
// allocations per answer; the target is no allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game/online/partida_prueba.hpp"

// GCC pairs the replaced operator delete's free() with the operator new it sees inlined at each
// call and warns, though both are ours and match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Every allocation of the program passes here, so a loop can count its own.
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace prueba;

constexpr int entradas = 10;

/// A host with ten registered props of mixed kinds, and a client that already holds a copy of
/// each (its first answer made them).
struct Ronda {
    Ronda() {
        host_ctrl = &host.controlador();
        host.w().create<player1>(100, 100);
        host.w().create<player2>(200, 100);
        for (int i = 0; i < entradas; ++i) {
            tb::Instance* o = nullptr;
            switch (i % 4) {
            case 0:
                o = host.w().spawn<objeto_bomba>(50.0 * i, 300);
                break;
            case 1:
                o = host.w().spawn<objeto_caja_madera>(50.0 * i, 300);
                break;
            case 2:
                o = host.w().spawn<coin>(50.0 * i, 300);
                break;
            default:
                o = host.w().spawn<objeto_bola_pinchos>(50.0 * i, 300);
                break;
            }
            o->hspeed = 1.5;
            o->vspeed = -0.3;
        }
        cliente.controlador();
        cliente.w().create<player1>(0, 0);
        cliente.w().create<player2>(0, 0);
        game::reservar(peticion, game::largo_peticion_partida);
        game::reservar(respuesta, game::largo_respuesta_max);
        game::escribir_peticion(peticion, {1, 0, 0, false, false, false, true, false, false});
        answer();
        apply();
    }
    void answer() {
        if (game::online_paquete_server_2(peticion.bytes(), host.vista, respuesta) !=
            game::ResultadoPaquete::respondido)
            std::abort();
    }
    void apply() {
        if (game::online_paquete_client_2(respuesta.bytes(), cliente.vista, lan, 2) !=
            game::ResultadoPaquete::aplicado)
            std::abort();
    }
    Maquina host{"2J-Combate-Online", 0};
    Maquina cliente{"2J-Combate-Online", 1};
    CTRL_nivel* host_ctrl = nullptr;
    tb::io::ByteWriter peticion, respuesta;
    game::GlobalesLan lan;
};

// The counter over the timed loop also sees the benchmark library's own few allocations
// between batches; `allocs_in_1000` counts 1,000 rounds run directly, with nothing else between.
template <class F> void report(benchmark::State& state, long before, F&& round) {
    state.counters["allocs_per_answer"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    const long start = allocations.load();
    for (int i = 0; i < 1000; ++i)
        round();
    state.counters["allocs_in_1000"] = static_cast<double>(allocations.load() - start);
}

void BM_EncodeAnswer(benchmark::State& state) {
    Ronda r;
    const long before = allocations.load();
    for (auto _ : state) {
        r.answer();
        benchmark::DoNotOptimize(r.respuesta.bytes().data());
    }
    report(state, before, [&] { r.answer(); });
    state.counters["bytes"] = static_cast<double>(r.respuesta.size());
}
BENCHMARK(BM_EncodeAnswer);

void BM_ApplyAnswer(benchmark::State& state) {
    Ronda r;
    const long before = allocations.load();
    for (auto _ : state)
        r.apply();
    report(state, before, [&] { r.apply(); });
    state.counters["copies"] = r.cliente.w().instance_count() - 3;
}
BENCHMARK(BM_ApplyAnswer);

void BM_EncodeAndApply(benchmark::State& state) {
    Ronda r;
    const long before = allocations.load();
    for (auto _ : state) {
        r.answer();
        r.apply();
    }
    report(state, before, [&] {
        r.answer();
        r.apply();
    });
}
BENCHMARK(BM_EncodeAndApply);

} // namespace

BENCHMARK_MAIN();
