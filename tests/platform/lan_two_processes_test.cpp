// Two copies of the game on one machine, each a process of the headless runner with its own
// data folder, find each other on 127.0.0.1 and play a LAN battle against our web service (the
// version gate asks it). Both are scripted from the role choice: the host picks Server and
// Next; the client picks Client, types 127.0.0.1 and presses Play; the host picks stage 3 and
// Start, the client presses Start; then 3,000 match frames with arrows held on both sides.
// Each run's LAN log names its listener, its rooms, its WARNINGs and every match answer's
// mirror hash; the two logs are compared here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/service_fixture.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Carpeta {
  public:
    Carpeta() {
        std::string t = (fs::temp_directory_path() / "tumbolt-lan2-XXXXXX").string();
        if (!::mkdtemp(t.data())) throw std::runtime_error("no temporary folder");
        path = t;
    }
    ~Carpeta() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    Carpeta(const Carpeta&) = delete;
    Carpeta& operator=(const Carpeta&) = delete;
    fs::path path;
};

/// A runner process, ended by its process id when the test is done with it.
class Proceso {
  public:
    Proceso(const std::vector<std::string>& args, const fs::path& salida) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&acciones, 1, 2);
        if (posix_spawn(&pid_, argv[0], &acciones, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&acciones);
    }
    ~Proceso() { terminar(); }
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;

    [[nodiscard]] bool empezado() const { return pid_ > 0; }
    /// Whether it is still running (false once it has ended by itself).
    [[nodiscard]] bool vivo() {
        if (pid_ <= 0 || terminado_) return false;
        int estado = 0;
        if (::waitpid(pid_, &estado, WNOHANG) == pid_) terminado_ = true;
        return !terminado_;
    }
    void terminar() {
        if (pid_ <= 0 || terminado_) return;
        ::kill(pid_, SIGTERM);
        int estado = 0;
        ::waitpid(pid_, &estado, 0);
        terminado_ = true;
    }

  private:
    pid_t pid_ = -1;
    bool terminado_ = false;
};

/// What one run's LAN log says.
struct Registro {
    int puerto = -1;
    struct Sala {
        std::string nombre;
        std::uint64_t frame = 0;
        int escenario = -1;
    };
    std::vector<Sala> salas;
    int warnings = 0;
    struct Respuesta {
        std::uint64_t hash = 0;
        int entradas = 0;
    };
    std::map<std::uint32_t, Respuesta> respuestas;
    std::string texto;

    [[nodiscard]] const Sala* sala(const std::string& nombre) const {
        for (const Sala& s : salas)
            if (s.nombre == nombre) return &s;
        return nullptr;
    }
};

Registro leer_registro(const fs::path& p) {
    Registro r;
    std::ifstream in(p);
    std::stringstream todo;
    todo << in.rdbuf();
    r.texto = todo.str();
    std::istringstream lineas(r.texto);
    for (std::string linea; std::getline(lineas, linea);) {
        std::istringstream l(linea);
        std::string palabra;
        l >> palabra;
        if (palabra == "listening") {
            l >> r.puerto;
        } else if (palabra == "room") {
            Registro::Sala s;
            std::string f, e;
            l >> s.nombre >> f >> s.frame >> e >> s.escenario;
            if (l) r.salas.push_back(s);
        } else if (palabra == "warning") {
            ++r.warnings;
        } else if (!palabra.empty() && palabra[0] >= '0' && palabra[0] <= '9') {
            std::string hash;
            Registro::Respuesta a;
            l >> hash >> a.entradas;
            // A line cut short by the other process's end is left out.
            if (!l || hash.size() != 16) continue;
            a.hash = std::stoull(hash, nullptr, 16);
            r.respuestas[static_cast<std::uint32_t>(std::stoul(palabra))] = a;
        }
    }
    return r;
}

/// An input script, written event by event in the runner's script form.
class Guion {
  public:
    /// A left click at (x, y): pressed at `frame`, released the frame after.
    Guion& clic(int frame, int x, int y) {
        s_ << frame << " pointer " << x << " " << y << "\n"
           << frame << " button down left\n"
           << frame + 1 << " button up left\n";
        return *this;
    }
    /// The same click every `cada` frames from `desde` to `hasta`, for a button that shows
    /// after something this script cannot time (it does nothing elsewhere on the screens met).
    Guion& clics(int desde, int hasta, int cada, int x, int y) {
        for (int f = desde; f <= hasta; f += cada)
            clic(f, x, y);
        return *this;
    }
    Guion& tecla(int frame, const std::string& nombre, int frames) {
        s_ << frame << " key down " << nombre << "\n"
           << frame + frames << " key up " << nombre << "\n";
        return *this;
    }
    Guion& texto(int frame, const std::string& t) {
        s_ << frame << " text \"" << t << "\"\n";
        return *this;
    }
    /// The four arrows in turn, each held `cada` frames, from `desde` for `frames` frames.
    Guion& flechas(int desde, int frames, int cada, int primera) {
        static const char* const nombres[] = {"Left", "Up", "Right", "Down"};
        for (int f = desde, k = primera; f < desde + frames; f += cada, ++k)
            tecla(f, nombres[k % 4], cada - 1);
        return *this;
    }
    void escribir(const fs::path& p) const { std::ofstream(p) << s_.str(); }

  private:
    std::ostringstream s_;
};

// Where the screens put their buttons on the runner's 1072 x 603 view.
constexpr int centro_x = 536;
constexpr int servidor_y = 237, cliente_y = 365; // the role choice
constexpr int listo_y = 410; // the lobby's Next and Play (clear of the Client button above)
constexpr int etapa_x = 336, etapa3_y = 308;    // the stage select's stage 3
constexpr int empezar_x = 751, empezar_y = 470; // and its Start

constexpr int frames_partida = 3000;

bool esperar(std::chrono::seconds plazo, const std::function<bool()>& cond) {
    const auto fin = std::chrono::steady_clock::now() + plazo;
    while (std::chrono::steady_clock::now() < fin) {
        if (cond()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return cond();
}

std::vector<std::string> corrida(const fs::path& dir, const std::string& nombre,
                                 const tbtest::ServiceFixture& web, int puerto) {
    return {TUMBOLT_HEADLESS,
            "--room",
            "rm_multijugador_online_espera",
            "--mode",
            "2J-Combate-Online",
            "--null-canvas",
            "--frames",
            "1000000",
            "--script",
            (dir / (nombre + ".script")).string(),
            "--cwd",
            (dir / nombre).string(),
            "--web-base1",
            web.base1(),
            "--web-base2",
            web.base2(),
            "--lan-port",
            std::to_string(puerto),
            "--lan-log",
            (dir / (nombre + ".log")).string(),
            "--net-wait",
            "20"};
}

TEST(LanDosProcesos, BothMachinesPlayTheHostsStageAndEveryAnswerMirrors) {
    const auto inicio = std::chrono::steady_clock::now();
    tbtest::ServiceFixture web;
    Carpeta dir;

    // Frames as each run counts them from its first. The network waits hold the host still
    // until its client connects (near host frame 8 and client frame 56) and then step the two
    // together, one host frame per client request; each button is clicked over a window with a
    // wide margin on both sides. The arrows start once the matches have begun (near host frame
    // 115 and client frame 160, after the crawl while one side waits in the handshake).
    Guion host;
    host.clic(5, centro_x, servidor_y)        // Server
        .clics(12, 56, 4, centro_x, listo_y)  // Next, once the client has come
        .clics(62, 102, 4, etapa_x, etapa3_y) // stage 3 (on the stage select from ~26)
        .clic(110, empezar_x, empezar_y)      // Start
        .flechas(260, frames_partida + 200, 120, 0);
    host.escribir(dir.path / "host.script");
    Guion cliente;
    cliente
        .clic(5, centro_x, cliente_y)             // Client
        .texto(12, "127.0.0.1")                   // into the address entry
        .tecla(35, "Enter", 2)                    // on to the lobby at ~56
        .clics(70, 110, 4, centro_x, listo_y)     // Play (on the stage select from ~75)
        .clics(120, 136, 4, empezar_x, empezar_y) // Start
        .flechas(300, frames_partida + 200, 90, 2);
    cliente.escribir(dir.path / "client.script");

    Proceso h(corrida(dir.path, "host", web, 0), dir.path / "host.out");
    ASSERT_TRUE(h.empezado());
    Registro rh;
    ASSERT_TRUE(esperar(20s, [&] {
        rh = leer_registro(dir.path / "host.log");
        return rh.puerto > 0 || !h.vivo();
    }));
    ASSERT_GT(rh.puerto, 0) << "the host never listened\n" << rh.texto;

    Proceso c(corrida(dir.path, "client", web, rh.puerto), dir.path / "client.out");
    ASSERT_TRUE(c.empezado());
    // Until the client has applied the answer to its request of the 3,000th match frame.
    Registro rc;
    const bool jugado = esperar(60s, [&] {
        rc = leer_registro(dir.path / "client.log");
        const Registro::Sala* p = rc.sala("rm_play");
        if (!p || !h.vivo() || !c.vivo()) return !h.vivo() || !c.vivo();
        return !rc.respuestas.empty() && rc.respuestas.rbegin()->first >= p->frame + frames_partida;
    });
    h.terminar();
    c.terminar();
    rh = leer_registro(dir.path / "host.log");
    rc = leer_registro(dir.path / "client.log");
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::cout << "two-process LAN battle: " << segundos << " s\n";
    for (const Registro* r : {&rh, &rc}) {
        std::cout << (r == &rh ? "host:" : "client:");
        for (const Registro::Sala& s : r->salas)
            std::cout << " " << s.nombre << "@" << s.frame << "/" << s.escenario;
        std::cout << ", " << r->warnings << " WARNING, " << r->respuestas.size() << " answers\n";
    }
    ASSERT_TRUE(jugado) << "host log:\n"
                        << rh.texto.substr(0, 2000) << "\nclient log:\n"
                        << rc.texto.substr(0, 2000);

    for (const Registro* r : {&rh, &rc}) {
        const Registro::Sala* p = r->sala("rm_play");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->escenario, 3) << (r == &rh ? "host" : "client");
        EXPECT_GE(r->warnings, 1) << (r == &rh ? "host" : "client");
    }
    int comparadas = 0, desiguales = 0, entradas = 0;
    for (const auto& [reloj, a] : rc.respuestas) {
        const auto e = rh.respuestas.find(reloj);
        if (e == rh.respuestas.end()) continue;
        ++comparadas;
        entradas = std::max(entradas, e->second.entradas);
        if (e->second.hash != a.hash && ++desiguales <= 5)
            ADD_FAILURE() << "answer " << reloj << ": host " << std::hex << e->second.hash
                          << ", client " << a.hash;
    }
    EXPECT_GE(comparadas, 2000);
    EXPECT_EQ(desiguales, 0);
    EXPECT_GE(entradas, 4) << "the registry held at least four entries at some answer";
}

} // namespace
