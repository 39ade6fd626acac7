// The LAN lobby and the match's link: two whole games in one process, each with its own LAN
// service on loopback, stepped alternately.
#include "game/online/lobby_lan.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>

#include "game/arena/items.hpp"
#include "game/characters/character_rooms.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/fin_del_juego.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "game/fight/seams.hpp"
#include "game/frontend/escenas.hpp"
#include "game/frontend/select_level.hpp"
#include "game/online/online_rooms.hpp"
#include "game/online/partida_lan.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/enlace_lan.hpp"
#include "game/shell/rooms.hpp"
#include "platform/asio/asio_lan.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using game::Global;

/// One machine: a game with every room, its own LAN service, in a LAN battle in a role.
struct Maquina {
    /// `seleccion_real`: the front end's own stage select with its LAN part beside it; else a
    /// stage-select room holding the LAN part alone.
    explicit Maquina(int rol, bool seleccion_real = false) {
        tbtest::GameOptions o;
        o.lan = &lan;
        o.texts = true;
        o.stand_in_png = true;
        h = std::make_unique<tbtest::GameHarness>(o);
        // Test programs run side by side: each draws its own discovery port.
        h->world().cosmetic_rng().reseed(static_cast<std::uint64_t>(::getpid()) * 2 +
                                         static_cast<std::uint64_t>(rol));
        game::Game& g = *h->game;
        game::register_shell_rooms(g);
        game::register_character_rooms(g);
        game::register_match_rooms(g);
        if (seleccion_real) {
            game::register_cutscene_rooms(g);
        } else {
            tb::RoomDef sel;
            sel.name = "rm_select_level";
            sel.populate = [](tb::World& wd) { (void)wd.create<game::select_level_lan>(0, 0); };
            g.world.add_room(std::move(sel));
        }
        game::register_online_rooms(g);
        // The role number picks the side: `Pareja` builds its host with 0 and its client with 1.
        // Mode name and address are the same for both, so what a machine does on the link follows
        // from the role and from the port it is given later.
        g.global.modo_juego_nombre = "2J-Combate-Online";
        g.global.servidor_cliente_online = rol;
        g.global.online_ipaddress = "127.0.0.1";
        g.global.online_ipaddressport = 0; // a free port; the client is told which
    }
    [[nodiscard]] Global& gl() const { return h->global(); }
    [[nodiscard]] tb::World& w() const { return h->world(); }
    [[nodiscard]] std::string room() const { return h->room(); }
    // Enters the room at once, without a step: tests read the sockets the room opened on the very
    // next line. `room_goto`, used further down, only asks for the change, and a step has to
    // follow before it shows.
    void go(std::string_view r) const { w().enter_room(w().room_id(r)); }
    template <class T> [[nodiscard]] T* first() const { return w().first<T>(); }
    [[nodiscard]] int dialogo() const {
        // Gives the kind of the open dialog, or -1 when there is none. With several `boton_base`
        // instances the last one visited wins, so a test comparing with 234 or 268 relies on a
        // single dialog being up.
        int n = -1;
        w().each<game::boton_base>([&](game::boton_base& d) { n = d.kind(); });
        return n;
    }

    // Declared before `h` on purpose: the harness is handed this object's address, and members are
    // destroyed in reverse order, so the game goes first and the service it points to is still
    // alive while it does.
    tb::platform::AsioLan lan;
    std::unique_ptr<tbtest::GameHarness> h;
};

/// Steps both machines alternately until `cond` holds, within a frame budget.
bool juntos(Maquina& a, Maquina& b, int frames, const std::function<bool()>& cond) {
    // `cond` is tested before each pair of steps, so a condition that already holds costs no
    // frame. Within a round the host is usually `a` and steps first. Passing a condition that is
    // always false turns this into "run both for exactly `frames` frames", and the result is then
    // ignored.
    for (int i = 0; i < frames; ++i) {
        if (cond()) return true;
        a.h->step();
        b.h->step();
    }
    // One more look after the last pair of steps; without it a condition met by the final frame
    // would count as a failure.
    return cond();
}

/// A host in its lobby and a client connecting to it.
struct Pareja {
    Maquina host, cliente;
    explicit Pareja(bool seleccion_real = false)
        : host(0, seleccion_real), cliente(1, seleccion_real) {
        // The host must enter its lobby first. That is what opens the listener, and the client's
        // port can only be read from `online_Server` once it is listening. The client is told the
        // port here but does not connect until `conectar`.
        host.go("rm_multijugador_online_espera2");
        cliente.gl().online_ipaddressport = host.lan.server_port(host.gl().online_Server);
    }
    void conectar() {
        cliente.go("rm_multijugador_online_espera2");
        // Both ends are checked, since one can be ready before the other: the client must have
        // cleared `saliendo_sin_conex` and the host must hold an accepted socket. A failed
        // `ASSERT` returns from this function alone, so the calling test would carry on with an
        // unconnected pair.
        ASSERT_TRUE(juntos(host, cliente, 200, [&] {
            const auto* l = cliente.first<game::multijugador_online_espera2>();
            return l && l->saliendo_sin_conex == 0 && host.gl().online_SocketList >= 0;
        }));
    }
    // The pointer is not checked, so this may be called only while that machine is in the lobby
    // room; after the move to the stage select there is no such instance to return.
    game::multijugador_online_espera2& lobby(Maquina& m) {
        return *m.first<game::multijugador_online_espera2>();
    }
    // Requires both rooms in the same frame, not one after the other. A machine that passes
    // through `r` and goes on before its partner arrives makes this run out of frames and return
    // false.
    bool ambos_en(std::string_view r, int frames = 200) {
        return juntos(host, cliente, frames,
                      [&] { return host.room() == r && cliente.room() == r; });
    }
};

std::string leer(const std::filesystem::path& p) {
    // Binary mode keeps line ends as they are on disk, because the callers compare whole files
    // byte for byte. A file that cannot be opened yields an empty string and so fails the
    // comparison rather than throwing.
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(LobbyLan, BothReachTheStageSelectWhicheverSidePressesFirst) {
    for (bool host_primero : {true, false}) {
        SCOPED_TRACE(host_primero ? "Next before Play" : "Play before Next");
        Pareja p;
        p.conectar();
        EXPECT_EQ(p.lobby(p.host).b.s.nombre_rival, "Client");
        EXPECT_EQ(p.lobby(p.cliente).b.s.nombre_rival, "Server");
        EXPECT_GT(p.cliente.gl().online_Result, 0);
        // The ready flag is set directly on the lobby's state, so what is tested is the exchange
        // of flags between the machines and not the buttons. The 30 frames that follow leave ample
        // time for a wrong early move to show.
        Maquina& primero = host_primero ? p.host : p.cliente;
        Maquina& segundo = host_primero ? p.cliente : p.host;
        p.lobby(primero).b.s.hajimaru = 1;
        // Nothing moves on while one side is not ready.
        juntos(p.host, p.cliente, 30, [] { return false; });
        EXPECT_EQ(p.host.room(), "rm_multijugador_online_espera2");
        EXPECT_EQ(p.cliente.room(), "rm_multijugador_online_espera2");
        p.lobby(segundo).b.s.hajimaru = 1;
        ASSERT_TRUE(p.ambos_en("rm_select_level"));
        // The rival's folder holds exactly the twelve lines, whatever was there before.
        const std::string want = "#TUMBOLT CHARACTER#\n\n#NAME=Cibernetic\n#FACE=3160880\n"
                                 "#BODY=3160880\n#ARMS=3160880\n#BOTTOM=3160880\n#LEGS=3160880\n"
                                 "#HANDS=4768078\n#SHOES=4768078\n\n#END#\n";
        // The folder depends on the role: the host stores its rival's data under `Temp0`, the
        // client under `Temp1`. Each machine has its own work folder, so neither check can be
        // satisfied by a file the other one wrote.
        EXPECT_EQ(leer(p.host.h->work_folder() / "Temp0" / "data.txt"), want);
        EXPECT_EQ(leer(p.cliente.h->work_folder() / "Temp1" / "data.txt"), want);
        EXPECT_TRUE(std::filesystem::exists(p.host.h->work_folder() / "Temp0" / "surface.png"));
    }
}

TEST(LobbyLan, TheRivalFileIsReplacedWhole) {
    Maquina m(0);
    std::filesystem::create_directories(m.h->work_folder() / "Temp0");
    // The temporary stream is closed at the end of this statement, so the 500 bytes are on disk
    // before the call. The proper text is 147 bytes long; writing over the old file without
    // truncating it would leave 353 of these letters behind.
    std::ofstream(m.h->work_folder() / "Temp0" / "data.txt") << std::string(500, 'x');
    ASSERT_TRUE(game::online_temp_skin_data(*m.h->game, game::texto_rival() + "%extra%lines"));
    const std::string t = leer(m.h->work_folder() / "Temp0" / "data.txt");
    // Twelve line ends means the two pieces appended with `%` were dropped. The search for `x`
    // covers both dangers at once, as the letter occurs in the old filler and in "extra" but not
    // in the twelve proper lines.
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 12);
    EXPECT_EQ(t.find('x'), std::string::npos);
}

TEST(LobbyLan, WithoutAHostServerNotFoundOpensAtFrameTenAndTheLinkIsClosed) {
    Maquina c(1);
    // A port nobody listens on: a listener opened and closed again.
    const int s = c.lan.tcp_listen(0, 1);
    // The port has to be read while the listener is open, as the handle is given up on the next
    // line. Connecting to a port that was free a moment ago gets no listener, which is the case
    // wanted here.
    c.gl().online_ipaddressport = c.lan.server_port(s);
    c.lan.close(s);
    int primero = -1;
    for (int intento = 0; intento < 2; ++intento) {
        c.go("rm_multijugador_online_espera2");
        const int sock = c.gl().online_Socket;
        EXPECT_GE(sock, 0);
        // On the first pass `primero` is -1 and this holds for any valid handle. On the second
        // pass it holds the handle of the first attempt, so a link that was kept or reused would
        // be caught.
        EXPECT_NE(sock, primero) << "a second attempt opens a fresh socket";
        primero = sock;
        // Nine frames and then one: the dialog must be absent after the ninth and present after
        // the tenth. The socket is checked right after it, which ties closing the link to the same
        // frame and not to a later one.
        c.h->step(9);
        EXPECT_EQ(c.dialogo(), -1) << "not before frame 10";
        c.h->step(1);
        EXPECT_EQ(c.dialogo(), 234);
        EXPECT_EQ(c.gl().online_Socket, -1);
    }
}

TEST(LobbyLan, ASecondClientIsRefusedAndANewOneMayComeAfterTheFirstLeaves) {
    Pareja p;
    p.conectar();
    const int primero = p.host.gl().online_SocketList;
    Maquina otro(1);
    otro.gl().online_ipaddressport = p.cliente.gl().online_ipaddressport;
    otro.go("rm_multijugador_online_espera2");
    // The first client is not stepped here; the host and the newcomer run alone. Twenty frames is
    // twice the ten after which an unanswered client shows 234, so the dialog has had time to
    // open, while the host's accepted socket must still be the first one.
    juntos(p.host, otro, 20, [] { return false; });
    EXPECT_EQ(p.host.gl().online_SocketList, primero);
    EXPECT_EQ(otro.dialogo(), 234) << "the second client never hears an answer";

    // The first client goes Back: the host waits again (text 244), keeping its ready flag.
    p.lobby(p.host).b.s.hajimaru = 1;
    // Going back happens on the client alone. The host learns of it through the link, so the test
    // waits for `online_SocketList` to drop below zero before it looks at the host's flag and at
    // the rival's name.
    p.cliente.first<game::multijugador_online_espera2>()->event_user(15);
    ASSERT_TRUE(juntos(p.host, p.cliente, 200, [&] { return p.host.gl().online_SocketList < 0; }));
    EXPECT_EQ(p.lobby(p.host).b.s.hajimaru, 1);
    EXPECT_EQ(p.lobby(p.host).b.s.nombre_rival, "¿¿¿???");

    Maquina nuevo(1);
    nuevo.gl().online_ipaddressport = p.cliente.gl().online_ipaddressport;
    nuevo.go("rm_multijugador_online_espera2");
    // The host's ready flag is still 1 from above, but the newcomer's is not set, so neither side
    // leaves the lobby. That is why the lobby instance can be dereferenced here without a check.
    ASSERT_TRUE(juntos(p.host, nuevo, 200, [&] {
        return nuevo.first<game::multijugador_online_espera2>()->saliendo_sin_conex == 0;
    }));
    EXPECT_GE(p.host.gl().online_SocketList, 0);
}

TEST(LobbyLan, DiscoveryNamesTheLoopbackAddressAndATakenPortShowsNone) {
    {
        Maquina m(0);
        m.go("rm_multijugador_online_espera2");
        auto* d = m.first<game::multijugador_get_IPadress>();
        ASSERT_NE(d, nullptr);
        EXPECT_GE(d->puerto, 49152);
        ASSERT_TRUE(m.h->run_until(200, [&] { return !d->my_ip.empty(); }));
        EXPECT_EQ(d->my_ip, "127.0.0.1");
    }
    {
        Maquina m(0);
        tb::platform::AsioLan otro;
        int puerto = -1, ocupado = -1;
        // Tries ports 50000 to 50099 and stops at the first one that can be taken, as other
        // programs may hold some of them. `otro` keeps the port for the rest of the block, which
        // is what makes it occupied for the game.
        for (int p = 50000; p < 50100 && ocupado < 0; ++p)
            if ((ocupado = otro.udp_listen(p)) >= 0) puerto = p;
        ASSERT_GE(ocupado, 0);
        // With the lower and the upper bound equal, the random draw has one possible result, and
        // the game is bound to pick the occupied port.
        m.gl().puerto_descubrimiento_min = m.gl().puerto_descubrimiento_max = puerto;
        m.go("rm_multijugador_online_espera2");
        auto* d = m.first<game::multijugador_get_IPadress>();
        ASSERT_NE(d, nullptr);
        // If the game could listen as well, the port is not really taken and the case cannot be
        // staged. Skipping here ends the test, but the loopback half above has already run its
        // checks.
        if (d->escucha >= 0) GTEST_SKIP() << "this platform shares UDP ports";
        m.h->step(20);
        EXPECT_EQ(d->my_ip, "");
    }
}

TEST(LobbyLan, BothPlayTheHostsStageEvenWhenItChangesJustBeforeStart) {
    Pareja p;
    p.conectar();
    p.lobby(p.host).b.s.hajimaru = 1;
    p.lobby(p.cliente).b.s.hajimaru = 1;
    ASSERT_TRUE(p.ambos_en("rm_select_level"));
    p.host.gl().escenario_skin = 2;
    ASSERT_TRUE(juntos(p.host, p.cliente, 100, [&] { return p.cliente.gl().escenario_skin == 2; }));
    // The client presses Start; the host changes its mind and starts in the same frame.
    p.cliente.go("rm_multijugador_online_espera3");
    p.host.gl().escenario_skin = 3;
    p.host.go("rm_multijugador_online_espera3");
    ASSERT_TRUE(p.ambos_en("rm_play"));
    EXPECT_EQ(p.host.gl().escenario_skin, 3);
    EXPECT_EQ(p.cliente.gl().escenario_skin, 3);
    EXPECT_TRUE(p.host.w().any<game::online_play_controller>());
}

TEST(LobbyLan, AClientQuittingOnTheStageSelectIsNoticed) {
    Pareja p;
    p.conectar();
    p.lobby(p.host).b.s.hajimaru = 1;
    p.lobby(p.cliente).b.s.hajimaru = 1;
    ASSERT_TRUE(p.ambos_en("rm_select_level"));
    // Closes the client's link directly, with no message or button of the stage select involved.
    // The host must find out from its own side, open dialog 268 and release its listener too.
    game::cerrar_conexion(*p.cliente.h->game);
    ASSERT_TRUE(juntos(p.host, p.cliente, 200, [&] { return p.host.dialogo() == 268; }));
    EXPECT_EQ(p.host.gl().online_Server, -1);
}

TEST(LobbyLan, ClosingTheLinkReleasesOnlyItsOwnRolesResources) {
    for (int rol : {0, 1}) {
        SCOPED_TRACE(rol);
        Maquina m(rol);
        Global& g = m.gl();
        g.online_Server = m.lan.tcp_listen(0, 1);
        // A marker and not a handle the service returned: the test only needs a value that can be
        // told from -1, to see whether the field was reset or left alone.
        g.online_SocketList = 41;
        // The machine connects to its own listener, so it holds the resources of both roles at
        // once. This lets one call to `cerrar_conexion` show what it closes for the given role and
        // what it leaves.
        g.online_Socket = m.lan.tcp_connect("127.0.0.1", m.lan.server_port(g.online_Server), 100);
        const int servidor = g.online_Server, socket = g.online_Socket;
        g.online_Buffer.u8(1);
        game::cerrar_conexion(*m.h->game);
        EXPECT_EQ(g.online_Buffer.size(), 0U);
        // The two branches mirror each other. A host gives up the listener and the accepted socket
        // and keeps `online_Socket`; a client does the reverse. The buffer belongs to both roles,
        // so its one byte is gone in either case.
        if (rol == 0) {
            EXPECT_EQ(g.online_Server, -1);
            EXPECT_EQ(g.online_SocketList, -1);
            EXPECT_EQ(g.online_Socket, socket);
        } else {
            EXPECT_EQ(g.online_Socket, -1);
            EXPECT_EQ(g.online_Server, servidor);
            EXPECT_EQ(g.online_SocketList, 41);
        }
    }
}

} // namespace

namespace {

/// A pair that has passed the lobby and the handshake and plays on stage 0.
struct EnPartida : Pareja {
    EnPartida() {
        conectar();
        // Goes straight from the lobby to the handshake, without the stage select, so the stage
        // stays at its initial 0. `EXPECT` is used below because the fatal macros cannot return
        // from a constructor; the test body still runs after a failure.
        host.go("rm_multijugador_online_espera3");
        cliente.go("rm_multijugador_online_espera3");
        EXPECT_TRUE(ambos_en("rm_play"));
    }
    bool hasta_go() {
        // Watches the host's controller only. The controller may not exist in the first frames,
        // hence the null check before `ready` is read.
        return juntos(host, cliente, 400, [&] {
            const auto* c = host.first<game::CTRL_nivel>();
            return c && c->ready == 1;
        });
    }
};

TEST(PartidaLan, TheClientsEnterBringsItsGhostBackOnTheHost) {
    EnPartida p;
    ASSERT_TRUE(p.hasta_go());
    // Set on the host, which decides who is alive. The client is not told here; it has to get the
    // ghost through the host's answers, as checked below.
    p.host.first<game::player2>()->despedazarse = 1;
    ASSERT_TRUE(
        juntos(p.host, p.cliente, 300, [&] { return p.host.w().any<game::player2_regreso>(); }));
    juntos(p.host, p.cliente, 20, [] { return false; });
    ASSERT_TRUE(p.host.w().any<game::player2_regreso>()) << "nothing brings it back by itself";
    // The copies agree with the host: the client sees its own ghost too.
    EXPECT_TRUE(p.cliente.w().any<game::player2_regreso>());
    // The key goes to the client's window alone, so the return of `player2` on the host proves
    // that the key press crossed the link in a request and was acted on there.
    p.cliente.h->send(tbtest::ev::key_down(tb::vk_enter));
    ASSERT_TRUE(juntos(p.host, p.cliente, 60, [&] { return p.host.w().any<game::player2>(); }));
    EXPECT_FALSE(p.host.w().any<game::player2_regreso>());
}

TEST(PartidaLan, TheClientsCopiesMirrorTheHostsAnswers) {
    EnPartida p;
    std::map<std::uint32_t, std::uint64_t> escritas, aplicadas;
    // Each machine reports the answer's clock and a hash of its registry, the host for what it
    // wrote and the client for what it applied. Keying both maps by that clock allows a comparison
    // of the same answer even though the two sides handle it in different frames.
    p.host.h->game->hooks.registro_respuesta = [&](std::uint32_t r, std::uint64_t h, int) {
        escritas[r] = h;
    };
    p.cliente.h->game->hooks.registro_respuesta = [&](std::uint32_t r, std::uint64_t h, int) {
        aplicadas[r] = h;
    };
    ASSERT_TRUE(p.hasta_go());
    // Both sides steer, so the registry fills with moving objects.
    p.host.h->send(tbtest::ev::key_down(tb::vk_left));
    p.cliente.h->send(tbtest::ev::key_down(tb::vk_right));
    juntos(p.host, p.cliente, 400, [] { return false; });
    int comparadas = 0;
    for (const auto& [reloj, hash] : aplicadas) {
        // An applied answer may have no partner, for example one written before the hooks were in
        // place. Such entries are passed over and not counted as a mismatch.
        const auto e = escritas.find(reloj);
        if (e == escritas.end()) continue;
        ++comparadas;
        EXPECT_EQ(hash, e->second) << "answer " << reloj;
    }
    // Guards against an empty success: were the two maps to share few clocks, the loop above would
    // have compared almost nothing and still passed.
    EXPECT_GT(comparadas, 300);
    // The answers carried changing entries, not only an empty registry.
    std::set<std::uint64_t> distintas;
    for (const auto& [reloj, hash] : escritas)
        distintas.insert(hash);
    EXPECT_GT(distintas.size(), 1U);
}

TEST(PartidaLan, TheEndOfMatchsExitClosesTheLink) {
    EnPartida p;
    ASSERT_TRUE(game::enlace_abierto(p.host.gl()));
    auto& salir = p.host.h->game->hooks.cerrar_conexion;
    // An unset hook would throw when called, so its presence is asserted first. Calling it
    // directly spares playing a match to its end; the result is read on the host alone.
    ASSERT_TRUE(salir);
    salir(p.host.w());
    EXPECT_FALSE(game::enlace_abierto(p.host.gl()));
}

TEST(PartidaLan, ASilentOtherMachineEndsTheMatchOnBothRoles) {
    for (int callado : {1, 0}) {
        SCOPED_TRACE(callado == 1 ? "the client goes silent" : "the host goes silent");
        EnPartida p;
        Maquina& habla = callado == 1 ? p.host : p.cliente;
        // Silence is staged by not stepping the other machine: its sockets stay open, so no
        // disconnect is reported and only the count of quiet frames can end the match. Two frames
        // short of the limit there must be no dialog, and at most five more may pass until it
        // opens.
        habla.h->step(game::frames_enlace_perdido - 2);
        EXPECT_EQ(habla.dialogo(), -1);
        ASSERT_TRUE(habla.h->run_until(5, [&] { return habla.dialogo() == 268; }));
        EXPECT_FALSE(game::enlace_abierto(habla.gl()));
    }
}

TEST(PartidaLan, GestionarPowerupsMirrorsTheHostsGrant) {
    struct Caso {
        int jugador, antes, valor;
        int powerup, tiempo; // afterwards; tiempo -1: untouched
        bool bloque;         // a fire-ring block follows player 1
    };
    // clang-format off
    const Caso casos[] = {
        {1, 0, 1, 1, 600, true},   // the fire ring starts with its block
        {1, 0, 2, 2, 600, false},  // confused
        {1, 0, 0, 0, -1,  false},  // nothing to start
        {1, 1, 2, 1, -1,  false},  // already has one: not restarted
        {3, 0, 1, 0, -1,  false},  // the ghosts take nothing
        {4, 0, 2, 0, -1,  false},
    };
    // clang-format on
    EnPartida p;
    ASSERT_TRUE(p.hasta_go());
    tb::World& w = p.cliente.w();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.jugador << " " << c.antes << " " << c.valor);
        // The first row leaves a fire-ring block behind. Without this clearing, the following rows
        // would still find it and report a block they did not create.
        w.each<game::bloque_colision_powerup1>(
            [](game::bloque_colision_powerup1& b) { b.instance_destroy(); });
        game::player1* j = w.first<game::player1>();
        ASSERT_NE(j, nullptr);
        j->powerup = c.antes;
        // Seven is a marker that differs from the 600 a fresh powerup gets. In the row {1, 1, 2},
        // the player already has powerup 1: it stays 1, the timer still reads 7 and no block
        // appears, which together show that nothing was restarted.
        j->tiempo_powerup = 7;
        // Called directly on the client's world with no step between the rows, so neither a
        // running timer nor an answer from the host can change the values before they are checked.
        game::gestionar_powerups(w, c.jugador, c.valor);
        EXPECT_EQ(j->powerup, c.powerup);
        EXPECT_EQ(j->tiempo_powerup, c.tiempo < 0 ? 7 : c.tiempo);
        bool sigue = false;
        w.each<game::bloque_colision_powerup1>(
            [&](game::bloque_colision_powerup1& b) { sigue = sigue || b.seguir == j->id(); });
        EXPECT_EQ(sigue, c.bloque);
    }
}

} // namespace

namespace {

TEST(LobbyLan, LeavingTheSequenceByTheHeaderClosesTheLink) {
    Pareja p;
    p.conectar();
    p.lobby(p.host).b.s.hajimaru = 1;
    p.lobby(p.cliente).b.s.hajimaru = 1;
    ASSERT_TRUE(p.ambos_en("rm_select_level"));
    // The next screen of the sequence keeps the link; any other room closes it first.
    p.host.w().room_goto("rm_multijugador_online_espera3");
    p.host.h->step();
    EXPECT_GE(p.host.gl().online_Server, 0);
    p.cliente.w().room_goto("rm_character_list_simple");
    p.cliente.h->step();
    EXPECT_EQ(p.cliente.gl().online_Socket, -1);
}

} // namespace

namespace {

// ---- the front end's stage select on the LAN ----------------------------------------------

/// A connected pair on the real stage select, both past its fade-in.
struct EnSeleccion : Pareja {
    EnSeleccion() : Pareja(true) {
        conectar();
        lobby(host).b.s.hajimaru = 1;
        lobby(cliente).b.s.hajimaru = 1;
        EXPECT_TRUE(ambos_en("rm_select_level"));
        // The clicks and events of these tests are meant for a settled screen, so both fades must
        // be over. `sel` can be used in the condition because both machines have just been seen in
        // the room that holds the instance.
        EXPECT_TRUE(juntos(host, cliente, 60, [&] {
            return sel(host).trans_flag == 0 && sel(cliente).trans_flag == 0;
        }));
    }
    static game::select_level& sel(Maquina& m) { return *m.first<game::select_level>(); }
    static void etapa(Maquina& m, int k) {
        m.h->click(game::select_level::boton_x(m.w().room_width), game::select_level::boton_y(k));
    }
    static void empezar(Maquina& m) {
        m.h->click(game::select_level::vista_x(m.w().room_width), game::select_level::empezar_y);
    }
};

TEST(SeleccionLan, TheHostChoosesTheClientFollowsAndStartGoesStraightToTheHandshake) {
    EnSeleccion p;
    // The client's stage buttons do nothing (checked before the next answer could undo a
    // choice): it keeps the host's stage.
    EnSeleccion::etapa(p.cliente, 2);
    EXPECT_EQ(p.cliente.gl().escenario_skin, 0);
    EnSeleccion::etapa(p.host, 4);
    EXPECT_EQ(p.host.gl().escenario_skin, 4);
    ASSERT_TRUE(juntos(p.host, p.cliente, 20, [&] { return p.cliente.gl().escenario_skin == 4; }));

    // Start, on either machine, sets the match music and goes on at once, with no fade.
    for (Maquina* m : {&p.cliente, &p.host}) {
        SCOPED_TRACE(m == &p.host ? "host" : "client");
        // The default song and the one playing are given different numbers, so finding 2
        // afterwards shows that Start switched the music and did not merely leave it as it was.
        m->gl().cancion_por_defecto = 2;
        m->gl().cancion_sonando_actual = 5;
        EnSeleccion::empezar(*m);
        EXPECT_EQ(m->room(), "rm_multijugador_online_espera3");
        EXPECT_EQ(m->gl().cancion_sonando_actual, 2);
        EXPECT_TRUE(game::enlace_abierto(m->gl()));
    }
    ASSERT_TRUE(p.ambos_en("rm_play"));
    EXPECT_EQ(p.host.gl().escenario_skin, 4);
    EXPECT_EQ(p.cliente.gl().escenario_skin, 4);
}

TEST(SeleccionLan, BackClosesTheLinkAndTheOtherMachineNotices) {
    for (int rol : {0, 1}) {
        SCOPED_TRACE(rol == 0 ? "the host goes back" : "the client goes back");
        EnSeleccion p;
        Maquina& atras = rol == 0 ? p.host : p.cliente;
        Maquina& otro = rol == 0 ? p.cliente : p.host;
        EnSeleccion::sel(atras).event_user(game::select_level::ev_back);
        ASSERT_TRUE(juntos(p.host, p.cliente, 60,
                           [&] { return atras.room() == "rm_multijugador_online_espera"; }));
        EXPECT_FALSE(game::enlace_abierto(atras.gl()));
        // What must be closed depends on who goes back: the host drops its listener and its
        // accepted socket, the client its one connection. The machine that stayed is then expected
        // to show 268 and to end with its own link closed as well.
        if (rol == 0) {
            EXPECT_EQ(atras.gl().online_Server, -1);
            EXPECT_EQ(atras.gl().online_SocketList, -1);
        } else {
            EXPECT_EQ(atras.gl().online_Socket, -1);
        }
        ASSERT_TRUE(juntos(p.host, p.cliente, 200, [&] { return otro.dialogo() == 268; }));
        EXPECT_FALSE(game::enlace_abierto(otro.gl()));
    }
}

} // namespace

namespace {

TEST(PartidaLan, PlayAgainKeepsTheLinkWhileTheOtherMachineStillShowsItsResult) {
    for (bool host_primero : {true, false}) {
        SCOPED_TRACE(host_primero ? "the host plays again first" : "the client plays again first");
        EnPartida p;
        ASSERT_TRUE(p.hasta_go());
        // Changed on the host alone, like every other match state. The client reaches its own end
        // of match through the host's answers, so the wait asks for `fin_del_juego` on both
        // machines.
        p.host.first<game::CTRL_nivel>()->vidas2 = -1;
        ASSERT_TRUE(juntos(p.host, p.cliente, 300, [&] {
            return p.host.w().any<game::fin_del_juego>() &&
                   p.cliente.w().any<game::fin_del_juego>();
        }));
        // One machine's requests or answers stop while the other still shows its result: that
        // ends nothing.
        Maquina& primero = host_primero ? p.host : p.cliente;
        Maquina& segundo = host_primero ? p.cliente : p.host;
        primero.w().room_goto("rm_select_level");
        // Runs 20 frames past the limit at which a silent partner opens dialog 268 during play.
        // Nothing may open here, because a machine that shows its result has to wait for a partner
        // that is already choosing the next stage.
        juntos(p.host, p.cliente, game::frames_enlace_perdido + 20, [] { return false; });
        EXPECT_EQ(primero.room(), "rm_select_level");
        EXPECT_EQ(segundo.room(), "rm_play");
        EXPECT_EQ(p.host.dialogo(), -1);
        EXPECT_EQ(p.cliente.dialogo(), -1);
        segundo.w().room_goto("rm_select_level");
        ASSERT_TRUE(p.ambos_en("rm_select_level"));
        // A stage chosen now and seen by the client proves that the kept link still carries data,
        // and not just that its handles are still open. The second handshake then has to work over
        // the same connection.
        p.host.gl().escenario_skin = 5;
        ASSERT_TRUE(
            juntos(p.host, p.cliente, 100, [&] { return p.cliente.gl().escenario_skin == 5; }));
        p.host.go("rm_multijugador_online_espera3");
        p.cliente.go("rm_multijugador_online_espera3");
        ASSERT_TRUE(p.ambos_en("rm_play"));
        EXPECT_EQ(p.cliente.gl().escenario_skin, 5);
        EXPECT_TRUE(game::enlace_abierto(p.host.gl()));
        EXPECT_TRUE(game::enlace_abierto(p.cliente.gl()));
    }
}

} // namespace
