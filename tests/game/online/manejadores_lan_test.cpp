// The LAN handlers on stand-in matches: the host's answer, the client's copy rules, and the
// lobby, stage-select and handshake pairs.
#include <gtest/gtest.h>

#include "tests/game/online/partida_prueba.hpp"

namespace {

using namespace prueba;
using game::Figura;
using game::ResultadoPaquete;

/// A client in a LAN match: its controller and both combatants.
struct Cliente : Maquina {
    // The base is built first, so the world exists when `controlador()` supplies the controller
    // that `ctrl` refers to. Both combatants are made here because the answers used by most tests
    // say that both exist.
    Cliente() : Maquina("2J-Combate-Online", 1), ctrl(controlador()) {
        w().create<player1>(0, 0);
        w().create<player2>(0, 0);
    }
    // The answer is turned into bytes and read back by the handler, so each test also exercises
    // the wire format. The last argument is the client's clock, from which the ping is worked out.
    ResultadoPaquete aplicar(const game::RespuestaPartida& r) {
        tb::io::ByteWriter b;
        game::escribir_respuesta_partida(b, r);
        return game::online_paquete_client_2(b.bytes(), vista, lan, 1000);
    }
    CTRL_nivel& ctrl;
    game::GlobalesLan lan;
};

game::RespuestaPartida con_figuras() {
    game::RespuestaPartida r;
    // The four flags stand for `player1`, `player2`, the ghost of the first and the ghost of the
    // second, in that order. This is the ordinary state: both combatants alive and no ghosts.
    r.existe = {true, true, false, false};
    r.vidas1 = 3;
    r.vidas2 = 3;
    return r;
}

game::RespuestaPartida con_entradas(std::initializer_list<game::EntradaRegistro> e) {
    game::RespuestaPartida r = con_figuras();
    // `n` is both the next free position and the count that is sent. Each entry reads x, y,
    // hspeed, vspeed, identity number, kind and extra, so {100, 50, 1.5, -0.3, 40, 2, 3} is object
    // 40 of kind 2 at (100, 50) with extra 3.
    for (const auto& x : e)
        r.entradas[std::size_t(r.n++)] = x;
    return r;
}

TEST(CopiaCliente, AnUnknownNumberMakesACopyAndTheNextAnswerMovesItAndAppliesItsExtra) {
    Cliente c;
    c.w().first<player1>()->ahorros = 1;
    ASSERT_EQ(c.aplicar(con_entradas({{100, 50, 1.5, -0.3, 40, 2, 3},
                                      {200, 60, 0, 0, 41, 12, 3525},
                                      {300, 70, 0, 0, 42, 5, 3007},
                                      {400, 80, 0, 0, 43, 7, 350}})),
              ResultadoPaquete::aplicado);
    auto* caja = c.w().first<objeto_caja_madera>();
    auto* quiz = c.w().first<interrupcion5>();
    ASSERT_TRUE(caja && quiz && c.w().any<coin>());
    EXPECT_EQ(caja->x, 100);
    EXPECT_EQ(caja->hspeed, 1.5);
    EXPECT_EQ(caja->vspeed, -0.3);
    // The extra was 3 in this very answer, yet the frame is still 0.
    EXPECT_EQ(caja->image_index, 0); // a new copy's extra waits for the next answer
    EXPECT_EQ(c.w().first<player1>()->ahorros, 1);
    EXPECT_EQ(c.ctrl.registro.ocupados(), 4);
    EXPECT_EQ(c.ctrl.registro.array_identidad_numerica[0], 40);

    // The same four identity numbers as before, so each entry must find its existing copy. Only
    // the crate's position and speed differ; the extras, unchanged, take effect now: 3 as the
    // crate's frame, 3007 as savings of 3 and 7, and 350 as an angle.
    ASSERT_EQ(c.aplicar(con_entradas({{110, 55, 2, 0, 40, 2, 3},
                                      {200, 60, 0, 0, 41, 12, 3525},
                                      {300, 70, 0, 0, 42, 5, 3007},
                                      {400, 80, 0, 0, 43, 7, 350}})),
              ResultadoPaquete::aplicado);
    EXPECT_EQ(c.w().first<objeto_caja_madera>(), caja); // the same copy, moved
    EXPECT_EQ(caja->x, 110);
    EXPECT_EQ(caja->image_index, 3);
    EXPECT_EQ((game::Pregunta{quiz->hazar, quiz->codigo_op_send, quiz->num1, quiz->num2}),
              (game::Pregunta{3, 1, 12, 5}));
    EXPECT_EQ(quiz->alarm[game::timer_pregunta], 1); // it rebuilds its question next frame
    EXPECT_EQ(c.w().first<player1>()->ahorros, 3);
    EXPECT_EQ(c.w().first<player2>()->ahorros, 7);
    EXPECT_EQ(c.w().first<interrupcion1>()->angulo, 350);
    // One crate and one coin in total: the second answer moved what was there and made no
    // duplicates.
    EXPECT_EQ(c.w().count<objeto_caja_madera>() + c.w().count<coin>(), 2);

    // An extra outside the kind's range is ignored.
    ASSERT_EQ(c.aplicar(con_entradas({{110, 55, 2, 0, 40, 2, 9}, {200, 60, 0, 0, 41, 12, 0}})),
              ResultadoPaquete::aplicado);
    EXPECT_EQ(caja->image_index, 3);
    EXPECT_EQ(quiz->hazar, 3);
}

TEST(CopiaCliente, AnAnswerWithNoEntriesRemovesEveryCopyThroughItsDestruction) {
    Cliente c;
    ASSERT_EQ(c.aplicar(con_entradas(
                  {{0, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 2, 2, 0}, {0, 0, 0, 0, 3, 6, 0}})),
              ResultadoPaquete::aplicado);
    ASSERT_EQ(c.ctrl.registro.ocupados(), 3);
    // The figures are still listed, but the entry list is empty. Whatever the registry holds is
    // then no longer known to the host and has to go.
    ASSERT_EQ(c.aplicar(con_figuras()), ResultadoPaquete::aplicado);
    EXPECT_EQ(c.ctrl.registro.ocupados(), 0);
    EXPECT_FALSE(c.w().any<objeto_bomba>() || c.w().any<objeto_caja_madera>() ||
                 c.w().any<objeto_bola_pinchos>());
    // Each destruction leaves its name in the controller's list, so the list shows that the copies
    // went through their own end and were not just removed. The order is that of the entries:
    // kinds 1, 2 and 6.
    EXPECT_EQ(c.ctrl.explosiones, (std::vector<std::string>{"objeto_bomba", "objeto_caja_madera",
                                                            "objeto_bola_pinchos"}));
}

TEST(CopiaCliente, ACopyMadeByTheHandlerSkipsTheCapTheHostAlreadyApplied) {
    Cliente c;
    for (int i = 0; i < 14; ++i)
        c.w().create<relleno>(0, 0);
    // Makes sure the setup does its job: if the cap were raised above the number of instances made
    // here, the copy below would be admitted anyway and the test would show nothing.
    ASSERT_GT(c.w().instance_count(), game::cap_objetos_lan);
    ASSERT_EQ(c.aplicar(con_entradas({{0, 0, 0, 0, 9, 1, 0}})), ResultadoPaquete::aplicado);
    EXPECT_TRUE(c.w().any<objeto_bomba>());
    EXPECT_TRUE(c.ctrl.explosiones.empty()); // no refused copy blew up
    EXPECT_EQ(c.ctrl.registro.ocupados(), 1);
    // The flag must be down again once the handler returns. Left up, it would blur the difference
    // between a copy and an object of the client's own, which the next check still expects to be
    // refused.
    EXPECT_FALSE(c.ctrl.registro.creando_copia);
    // The client's own objects still meet the cap.
    EXPECT_FALSE(c.w().exists(c.w().create<objeto_bomba>(0, 0)));
}

TEST(CopiaCliente, TheInterruptionFlagStartsTheWarningOncePerRise) {
    Cliente c;
    game::RespuestaPartida r = con_figuras();
    r.interrupcion = true;
    // The host repeats the flag in each answer for as long as the interruption lasts. A hundred
    // such answers must give one warning, so the client has to react to the change from false to
    // true and not to the value. One answer with false arms it again.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(c.aplicar(r), ResultadoPaquete::aplicado);
        c.h.step();
    }
    EXPECT_EQ(c.ctrl.warnings, 1);
    r.interrupcion = false;
    c.aplicar(r);
    c.h.step();
    r.interrupcion = true;
    c.aplicar(r);
    c.h.step();
    EXPECT_EQ(c.ctrl.warnings, 2);
}

TEST(CopiaCliente, TheFinishFlagOnManyAnswersMakesOneEndOfMatch) {
    Cliente c;
    game::RespuestaPartida r = con_figuras();
    r.finalizacion = true;
    // No step is taken between these answers, so the end-of-match object made by the first must
    // already stop the second from making another.
    for (int i = 0; i < 30; ++i)
        c.aplicar(r);
    EXPECT_EQ(c.w().count<fin_del_juego>(), 1);
    EXPECT_EQ(c.ctrl.se_va_a_haber_una_finalizacion1, 1);
}

TEST(CopiaCliente, FiguresFollowTheAnswerAndAGoneCombatantLeavesOnlyItsGhost) {
    Cliente c;
    c.w().first<player1>()->x = 5;
    game::RespuestaPartida r = con_figuras();
    // The first combatant is gone and its ghost present, the second is alive. `c1` and `c2` hold
    // position, speed and powerup for whichever figure of that side exists, so the 300 and the -1
    // in `c1` land on the ghost here.
    r.existe = {false, true, true, false};
    r.c1 = {300, 200, 1, -1, 0};
    r.c2 = {40, 50, 0, 2, 2};
    r.vidas1 = 2;
    ASSERT_EQ(c.aplicar(r), ResultadoPaquete::aplicado);
    EXPECT_FALSE(c.w().any<player1>());
    ASSERT_EQ(c.w().count<player1_regreso>(), 1);
    EXPECT_EQ(c.w().first<player1_regreso>()->x, 300);
    EXPECT_EQ(c.w().first<player1_regreso>()->vspeed, -1);
    EXPECT_EQ(c.w().first<player2>()->y, 50);
    EXPECT_EQ(c.w().first<player2>()->powerup, 2);
    EXPECT_EQ(c.vista.gestionados, std::vector<int>{22}); // before the value is copied
    c.aplicar(r); // the next answer sets the lives right again
    EXPECT_EQ(c.ctrl.vidas1, 2);

    // A figure the host has and the client lacks is made.
    r.existe = {true, true, false, true};
    c.aplicar(r);
    EXPECT_TRUE(c.w().any<player1>());
    EXPECT_EQ(c.w().first<player1>()->x, 300);
    EXPECT_EQ(c.w().count<player2_regreso>(), 1);
}

TEST(CopiaCliente, ARefusedOrForeignPacketChangesNothing) {
    Cliente c;
    ASSERT_EQ(c.aplicar(con_entradas({{0, 0, 0, 0, 1, 1, 0}})), ResultadoPaquete::aplicado);
    tb::io::ByteWriter b;
    game::RespuestaPartida r = con_entradas({});
    // The lives differ from the 3 held now, and the entry list is empty. If this packet were
    // applied in part, either the lives would drop to 0 or the registered copy would vanish, and
    // the last two checks would notice.
    r.vidas1 = 0;
    game::escribir_respuesta_partida(b, r);
    std::vector<std::uint8_t> mala = b.bytes();
    // A bool byte may be 0 or 1. Any other value makes the handler refuse the whole packet before
    // it changes anything.
    mala[22] = 2; // a bool byte 2
    EXPECT_EQ(game::online_paquete_client_2(mala, c.vista, c.lan, 0), ResultadoPaquete::rechazado);
    // The first byte is the packet's type. The bad bool byte is still in place, but the result is
    // now "ignored" and not "refused", so the type is looked at first: a packet of another screen
    // is not an error. An empty packet is treated the same way.
    mala[0] = 3;
    EXPECT_EQ(game::online_paquete_client_2(mala, c.vista, c.lan, 0), ResultadoPaquete::ignorado);
    EXPECT_EQ(game::online_paquete_client_2({}, c.vista, c.lan, 0), ResultadoPaquete::ignorado);
    EXPECT_EQ(c.ctrl.vidas1, 3);
    EXPECT_EQ(c.ctrl.registro.ocupados(), 1);
}

// ---- the host --------------------------------------------------------------------------------

struct Host : Maquina {
    Host() : Maquina("2J-Combate-Online", 0), ctrl(controlador()) {
        w().create<player1>(10, 20);
        w().create<player2>(30, 40);
    }
    // Requests also travel as bytes. The writer is a member so that a test can hand the answer on
    // to a client; it holds the answer to the latest request.
    ResultadoPaquete atender(const game::PeticionPartida& p) {
        tb::io::ByteWriter b;
        game::escribir_peticion(b, p);
        respuesta.clear();
        return game::online_paquete_server_2(b.bytes(), vista, respuesta);
    }
    CTRL_nivel& ctrl;
    tb::io::ByteWriter respuesta;
};

TEST(RespuestaHost, TheClientsInputSteersItsCombatantWithinBounds) {
    Host h;
    // Both numbers are out of range on purpose: the direction -90 comes out as 270 and the speed
    // 500 is held to 64.
    ASSERT_EQ(h.atender({5, -90, 500, true, true, true, false, true, false}),
              ResultadoPaquete::respondido);
    auto* p2 = h.w().first<player2>();
    EXPECT_NEAR(p2->direction(), 270, 1e-9);
    EXPECT_NEAR(p2->speed(), 64, 1e-9);
    EXPECT_EQ(p2->red.bool_enter_online, 1);
    EXPECT_EQ(p2->red.dedo_en_pantalla_wifi, 1);
    EXPECT_EQ(p2->red.bool_left_online, 1);
    EXPECT_EQ(p2->red.bool_up_online, 1);
    EXPECT_EQ(p2->red.bool_right_online, 0);

    // Without the button the speeds stay; without player2 its ghost takes the input.
    p2->instance_destroy();
    auto* g2 = h.w().first<player2_regreso>();
    ASSERT_NE(g2, nullptr);
    // The request below carries speed 0. If it were applied although the button is not held, this
    // 3 would be overwritten.
    g2->hspeed = 3;
    h.atender({5, 0, 0, true, false, false, false, false, true});
    EXPECT_EQ(g2->hspeed, 3);
    EXPECT_EQ(g2->red.bool_down_online, 1);
    // A request of another screen gets no answer.
    tb::io::ByteWriter lobby;
    game::escribir_sala(lobby, {3, 0, 1, true, false});
    EXPECT_EQ(game::online_paquete_server_2(lobby.bytes(), h.vista, h.respuesta),
              ResultadoPaquete::ignorado);
}

TEST(RespuestaHost, AHostsAnswerShowsEveryRegisteredObjectOnTheClient) {
    Host h;
    h.ctrl.vidas2 = 1;
    h.ctrl.se_va_a_haber_una_interrupcion1 = 1;
    h.w().spawn<objeto_bomba>(100, 100)->hspeed = 1.5;
    h.w().spawn<objeto_bomba>(200, 100);
    h.w().spawn<objeto_caja_madera>(300, 100)->image_index = 2;
    h.w().spawn<objeto_bola_pinchos>(400, 100);
    h.w().first<player1>()->powerup = 1;
    h.respuesta.clear();
    ASSERT_EQ(h.atender({77, 0, 0, false, false, false, false, false, false}),
              ResultadoPaquete::respondido);
    // The fixed part takes 28 bytes and each entry 10. Two bombs, a crate and a spiked ball make
    // four entries, so 28 + 4 * 10 = 68.
    ASSERT_EQ(h.respuesta.size(), 28u + 40u);
    EXPECT_EQ(h.respuesta.bytes()[game::offset_cuenta_entradas], 4);

    Cliente c;
    // The host's bytes are fed unchanged to a client in a world of its own. The values checked
    // below were chosen to differ from what a new `Cliente` holds: for example, its `player1`
    // starts at x 0 and has to end at 10.
    EXPECT_EQ(game::online_paquete_client_2(h.respuesta.bytes(), c.vista, c.lan, 100),
              ResultadoPaquete::aplicado);
    EXPECT_EQ(c.w().count<objeto_bomba>(), 2);
    EXPECT_EQ(c.w().count<objeto_caja_madera>(), 1);
    EXPECT_EQ(c.w().count<objeto_bola_pinchos>(), 1);
    EXPECT_EQ(c.w().first<objeto_bomba>()->hspeed, 1.5);
    EXPECT_EQ(c.w().first<player1>()->x, 10);
    EXPECT_EQ(c.w().first<player1>()->powerup, 1);
    EXPECT_EQ(c.w().first<player2>()->y, 40);
    EXPECT_EQ(c.ctrl.vidas2, 1);
    EXPECT_EQ(c.ctrl.se_va_a_haber_una_interrupcion2, 1);
    // The answer returns the request's clock, 77, and the client's clock is 100, so the ping is
    // 100 - 77 = 23.
    EXPECT_EQ(c.lan.online_Ping, 23);
    // The crate's frame arrives with the second answer.
    game::online_paquete_client_2(h.respuesta.bytes(), c.vista, c.lan, 100);
    EXPECT_EQ(c.w().first<objeto_caja_madera>()->image_index, 2);
}

// ---- types 1 to 3 ----------------------------------------------------------------------------

TEST(PaquetesSala, LobbyStageAndHandshakeHandlersAnswerAndStoreWhatTheyRead) {
    tbtest::GameHarness h;
    // One set of globals serves both sides, while the screens and the LAN values are separate. A
    // value written to `g` is therefore seen by the host's handler and by the client's in the same
    // round trip.
    game::Global& g = h.global();
    game::PantallaLan host, cliente;
    game::GlobalesLan lan_host, lan_cliente;
    tb::io::ByteWriter peticion, respuesta;
    host.hajimaru = 1;
    // Runs one request through the host's handler and its answer through the client's. The
    // client's clock is set 40 past the request's, which is the ping expected later. Request and
    // answer have the same layout, hence the comparison of their sizes.
    auto ida_y_vuelta = [&](game::PaqueteSala p, auto server, auto client) {
        peticion.clear();
        game::escribir_sala(peticion, p);
        EXPECT_EQ(server(peticion.bytes(), host, g, lan_host, respuesta),
                  ResultadoPaquete::respondido);
        EXPECT_EQ(respuesta.size(), peticion.size());
        EXPECT_EQ(client(respuesta.bytes(), cliente, g, lan_cliente, p.reloj + 40),
                  ResultadoPaquete::aplicado);
    };

    ida_y_vuelta({1, 0, 500, true, false}, game::online_paquete_server_1,
                 game::online_paquete_client_1);
    EXPECT_EQ(host.nombre_rival, "Client");
    EXPECT_EQ(cliente.nombre_rival, "Server");
    EXPECT_EQ(host.other_hajimaru, 1);
    EXPECT_EQ(cliente.other_hajimaru, 1);
    EXPECT_EQ(lan_cliente.online_Ping, 40);

    // The host answers with this 6 while the client's request says 5, so each side has to store
    // the other's number: 5 on the host, 6 on the client.
    g.escenario_skin = 6;
    ida_y_vuelta({2, 5, 600, false, false}, game::online_paquete_server_1b,
                 game::online_paquete_client_1b);
    EXPECT_EQ(host.rival_nivel_elegido, 5);
    EXPECT_EQ(lan_host.escenario_skin_rival, 5);
    EXPECT_EQ(cliente.rival_nivel_elegido, 6);
    EXPECT_EQ(g.escenario_skin, 6);
    // A stage byte outside 0 to 7 keeps the stage held before.
    ida_y_vuelta({2, 200, 600, false, false}, game::online_paquete_server_1b,
                 game::online_paquete_client_1b);
    EXPECT_EQ(lan_host.escenario_skin_rival, 5);

    host.escenario_definitivo = 4;
    ida_y_vuelta({3, 0, 700, true, true}, game::online_paquete_server_1c,
                 game::online_paquete_client_1c);
    EXPECT_EQ(cliente.escenario_definitivo, 4);
    EXPECT_EQ(host.other_handshake_hajimaru, 1);

    // A late type-3 request on the stage select is dropped; a broken one refused.
    peticion.clear();
    // A well-formed packet of type 3 given to the stage-select handler. Being of another screen it
    // is ignored; the same bytes cut short by one are then given to the handler that does take
    // type 3, which refuses them for their length.
    game::escribir_sala(peticion, {3, 0, 1, true, true});
    EXPECT_EQ(game::online_paquete_server_1b(peticion.bytes(), host, g, lan_host, respuesta),
              ResultadoPaquete::ignorado);
    std::vector<std::uint8_t> rota = peticion.bytes();
    rota.pop_back();
    EXPECT_EQ(game::online_paquete_server_1c(rota, host, g, lan_host, respuesta),
              ResultadoPaquete::rechazado);
}

} // namespace

// ---- hostile bytes ---------------------------------------------------------------------------

// Random packets of every length into every handler (run under the sanitizers, this shows that
// none reads past the end or trips over a value), and whatever they are, the client's registry
// stays within itself.
TEST(PaquetesHostiles, RandomBytesNeverCrashAHandler) {
    Cliente c;
    Host h;
    game::PantallaLan s;
    game::GlobalesLan lan;
    tb::io::ByteWriter out;
    // Fixed seeds give the same packets on each run, so a failure can be repeated. The two worlds,
    // the screen and the LAN values are kept over all 4000 packets, which lets odd states build
    // up.
    tb::Random rng(7, 11);
    std::vector<std::uint8_t> p;
    int aplicadas = 0;
    for (int i = 0; i < 4000; ++i) {
        // Mostly well-framed type-4 answers with random fields, else anything at all.
        const bool respuesta = i % 2 == 0;
        const int n = static_cast<int>(rng.irandom(33));
        // The length follows from the entry count, 28 + 10 per entry: with n = 3 that is 58 bytes,
        // and byte 27 is later set to the same 3. A framed packet thus agrees with itself and gets
        // past the length check.
        p.assign(respuesta ? 28 + 10 * std::size_t(n) : std::size_t(rng.irandom(140)), 0);
        for (auto& b : p)
            b = static_cast<std::uint8_t>(rng.irandom(255));
        if (respuesta) {
            p[0] = 4;
            p[27] = static_cast<std::uint8_t>(n);
            // Bytes 21 to 26 are the bool bytes, and a value other than 0 or 1 has the packet
            // refused. Left fully random, hardly any packet would reach the rules for copies.
            for (std::size_t k = 21; k < 27; ++k)
                p[k] = static_cast<std::uint8_t>(rng.irandom(1));
        } else if (!p.empty()) {
            // Low type numbers are drawn so that the loose packets often carry a type one of the
            // handlers accepts and are read further than their first byte.
            p[0] = static_cast<std::uint8_t>(rng.irandom(5));
        }
        aplicadas +=
            game::online_paquete_client_2(p, c.vista, c.lan, 0) == ResultadoPaquete::aplicado;
        // Every packet goes to every handler, whatever its type, and the screen state `s` is
        // shared by host and client handlers alike.
        game::online_paquete_server_2(p, h.vista, out);
        game::online_paquete_server_1(p, s, h.h.global(), lan, out);
        game::online_paquete_server_1b(p, s, h.h.global(), lan, out);
        game::online_paquete_server_1c(p, s, h.h.global(), lan, out);
        game::online_paquete_client_1(p, s, c.h.global(), lan, 0);
        game::online_paquete_client_1b(p, s, c.h.global(), lan, 0);
        game::online_paquete_client_1c(p, s, c.h.global(), lan, 0);
        if (i % 50 == 0) { // frees what was destroyed
            c.h.step();
            h.h.step();
        }
        // Checked after each packet, so a failure points at the one that caused it: the registry
        // may not exceed its slots nor an answer its greatest length.
        ASSERT_LE(c.ctrl.registro.ocupados(), game::slots_registro);
        ASSERT_LE(out.size(), game::largo_respuesta_max);
    }
    // Half of the 4000 packets are framed, so at least three quarters of those 2000 must have been
    // applied.
    EXPECT_GT(aplicadas, 1500); // most answers were well formed, so the copy rules ran
    EXPECT_GE(c.h.global().escenario_skin, 0);
    EXPECT_LT(c.h.global().escenario_skin, game::escenarios);
    // Only listed copies remain.
    EXPECT_LE(c.w().instance_count(), 3 + 4 + game::slots_registro);
}
