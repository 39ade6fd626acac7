// The web service at its default 600,000 hash iterations: a login whose pair is not yet
// verified, three such logins at once, and list requests with a pair already verified
// (target: each under 5 ms). Run by hand: build/dev/bench/service_bench
#include "server/service.hpp"
#include "server/text.hpp"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <array>
#include <stdexcept>
#include <thread>

namespace {

// Starts a tbs::Service in this process and talks to it over loopback HTTP, as a real client
// would. The constructor starts the service before anything is posted, then registers accounts
// bench0, bench1 and so on through the second port; login(i) signs in through the first and needs
// i below that count. The benchmarks differ in whether the pair has to be hashed again or is
// already remembered as verified.
struct Running {
    tbs::Service service;
    explicit Running(int accounts) : service(config()) {
        if (!service.start()) throw std::runtime_error(service.error());
        for (int i = 0; i < accounts; ++i) {
            const std::string n = "bench" + std::to_string(i);
            post(2, "/tmb/procesar_cuenta.php",
                 "nombre=" + n + "&password=secret-" + n + "&email=" + n + "%40example.org");
        }
    }
    static tbs::ServiceConfig config() {
        tbs::ServiceConfig c;
        // Port 0 lets the system pick a free port, so post() asks the running service for the
        // actual numbers.
        c.port1 = 0;
        c.port2 = 0;
        return c; // in memory, default iterations
    }
    std::string post(int base, const std::string& path, const std::string& body) {
        // A new client per call, so connecting is part of every measured time.
        httplib::Client cli("127.0.0.1", base == 1 ? service.port1() : service.port2());
        auto r = cli.Post(path, body, "application/x-www-form-urlencoded");
        if (!r) throw std::runtime_error("request failed");
        return r->body;
    }
    std::string login(int i) {
        const std::string n = "bench" + std::to_string(i);
        return post(1, "/tmb/tmb_record.php",
                    "name=" + n + "&password=secret-" + n + "&estrenar=0");
    }
};

void BM_LoginNotYetVerified(benchmark::State& state) {
    Running r(1);
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, only the first iteration would pay for the hash. It runs with the timer
        // paused.
        r.service.store().verified().forget_all();
        state.ResumeTiming();
        if (r.login(0) != "0") state.SkipWithError("login refused");
    }
}
// Real time, because the hashing is done outside the calling thread, whose CPU time would miss it.
BENCHMARK(BM_LoginNotYetVerified)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ThreeLoginsInParallel(benchmark::State& state) {
    Running r(3);
    for (auto _ : state) {
        state.PauseTiming();
        r.service.store().verified().forget_all();
        state.ResumeTiming();
        std::array<std::thread, 3> t;
        for (int i = 0; i < 3; ++i)
            t[static_cast<std::size_t>(i)] = std::thread([&r, i] { (void)r.login(i); });
        // Joining inside the iteration makes the time that of the slowest login, and leaves none
        // running when the next iteration forgets the pairs.
        for (auto& th : t)
            th.join();
    }
}
BENCHMARK(BM_ThreeLoginsInParallel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ListWithVerifiedPair(benchmark::State& state) {
    Running r(1);
    (void)r.login(0);
    // Order 3 (the caller's own uploads) checks the pair on every request.
    const std::string body = "search=&order=3&page=0&user=bench0&pass=secret-bench0&npers=5";
    for (auto _ : state)
        if (r.post(2, "/tmb_galeria.php", body) != "END_OF_FILE") state.SkipWithError("bad list");
}
BENCHMARK(BM_ListWithVerifiedPair)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
