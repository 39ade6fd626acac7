// tumbolt-server: the game's web service on 127.0.0.1. Prints one ready line,
// "base1=http://127.0.0.1:P base2=http://127.0.0.1:Q", and serves until SIGINT or SIGTERM.
#include "server/service.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage =
    "usage: tumbolt-server [--port1 N] [--port2 N] [--db FILE] [--hash-iterations N]\n"
    "                      [--version-text TEXT]\n"
    "  --port1, --port2     ports of base 1 and base 2 on 127.0.0.1 (default 48731, 48732;\n"
    "                       0 picks a free port)\n"
    "  --db FILE            the SQLite database (default service.db; created with mode 0600;\n"
    "                       :memory: keeps nothing)\n"
    "  --hash-iterations N  PBKDF2 iterations for new passwords (default 600000)\n"
    "  --version-text TEXT  what the version endpoint answers (default 1.3)\n";

// strtol stops at the first character it cannot use, so the whole text must be consumed: 80x and
// an empty text are refused. A number too large for long comes back as LONG_MAX, which lies above
// the limits used here. `out` is written only on success.
bool parse_int(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    tbs::ServiceConfig config;
    config.store.db_path = "service.db";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // An option that comes last has no value, so it falls through to the final else and is
        // reported as a bad argument; --help is tested without `ok`, as it needs none.
        bool ok = value != nullptr;
        if (arg == "--help") {
            std::fputs(usage.data(), stdout);
            return 0;
        } else if (arg == "--port1" && ok) {
            ok = parse_int(value, 0, 65535, config.port1);
        } else if (arg == "--port2" && ok) {
            ok = parse_int(value, 0, 65535, config.port2);
        } else if (arg == "--db" && ok) {
            config.store.db_path = value;
        } else if (arg == "--hash-iterations" && ok) {
            ok = parse_int(value, 1, 100'000'000, config.store.hash_iterations);
        } else if (arg == "--version-text" && ok) {
            config.store.version_text = value;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "tumbolt-server: bad argument %s\n%s", argv[i], usage.data());
            return 2;
        }
        // Skips the value just used; the loop's own ++i then moves on to the next option.
        ++i;
    }

    // The signals are taken by sigwait below, on this thread; the serving threads inherit
    // the mask, so none of them is interrupted.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Has to come before the service starts its threads. A signal that arrives during the start
    // stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // Writing to a connection the client has closed would otherwise end the process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        tbs::Service service(config);
        if (!service.start()) {
            std::fprintf(stderr, "tumbolt-server: %s\n", service.error().c_str());
            return 3;
        }
        // Printed only after start(), when the real ports are known even if 0 was asked for. The
        // flush matters when stdout is a pipe or a file, where the line would stay in the buffer
        // while sigwait blocks.
        std::printf("base1=%s base2=%s\n", service.base1().c_str(), service.base2().c_str());
        std::fflush(stdout);
        int sig = 0;
        sigwait(&stop_signals, &sig);
        service.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbolt-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
