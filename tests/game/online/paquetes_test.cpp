// The LAN packets byte for byte, their framing, and what a hostile peer's bytes come to.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/lan.hpp"
#include "game/online/registro/paquetes.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Splits on whitespace, so the expected strings can group fields with double spaces: "37  ff"
// gives {0x37, 0xff}. A token such as "zz" makes stoi throw, which fails the test.
Bytes hex(const std::string& s) {
    std::istringstream in(s);
    Bytes b;
    std::string byte;
    while (in >> byte)
        b.push_back(static_cast<std::uint8_t>(std::stoi(byte, nullptr, 16)));
    return b;
}
// Leaves a space after the last copy too, so results can be joined with + without two bytes fusing
// into one token.
std::string repetir(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s + " ";
    return r;
}

game::RespuestaPartida respuesta_de_prueba() {
    game::RespuestaPartida r;
    r.reloj = 0x11223344;
    // Fractions that show the rounding: 100.4 is written as 100 and -200.6 as -201, while the
    // halves 1.5 and -2.5 move away from zero, to 2 and -3.
    r.c1 = {100.4, -200.6, 1.5, -2.5, 1};
    // Out of range on purpose: 40000 saturates to 32767 in its 16-bit field and -300 to -128 in
    // its signed byte, where wrapping would give other values.
    r.c2 = {40000, 0, -300, 0, 2};
    r.vidas1 = 3;
    r.vidas2 = -1;
    r.existe = {true, false, false, true};
    r.interrupcion = true;
    r.n = 2;
    r.entradas[0] = {10, 20, 1.5, -0.3, 7, 6, 3007};
    // 255 needs an unsigned byte, and 3525 (0x0dc5) is written low byte first, as c5 0d.
    r.entradas[1] = {-1, 2, 20, -20, 255, 12, 3525};
    return r;
}
// The header of respuesta_de_prueba up to its entry count.
const std::string cabecera_de_prueba = "04 44 33 22 11  64 00 37 ff ff 7f 00 00  02 fd 80 00"
                                       "  01 02 03 ff  01 00 00 01  01 00 ";

// Compares whole packets with literal bytes, so a field moved or widened in both writer and
// reader, which a round trip would miss, still fails here.
TEST(Paquetes, EveryPacketIsWrittenAtItsOffsets) {
    struct Caso {
        const char* nombre;
        std::function<void(tb::io::ByteWriter&)> escribir;
        std::string bytes;
    };
    // -90 becomes the 16-bit a6 ff and 3.6 rounds to 4. The first two flags take two bytes each,
    // the four arrows one byte each.
    game::PeticionPartida peticion{7, -90, 3.6, true, false, true, false, false, true};
    const Caso casos[] = {
        {"lobby",
         [](auto& w) {
             // The second value has no byte in a type 1 packet, which makes it 7 bytes long where
             // types 2 and 3 have 8.
             game::escribir_sala(w, {1, 0, 0x01020304, true, false});
         },
         "01 04 03 02 01 01 00"},
        {"stage select",
         [](auto& w) {
             game::escribir_sala(w, {2, 5, 1000, false, false});
         },
         "02 05 e8 03 00 00 00 00"},
        {"handshake",
         [](auto& w) {
             game::escribir_sala(w, {3, 7, 1, true, true});
         },
         "03 07 01 00 00 00 01 01"},
        {"match request", [&](auto& w) { game::escribir_peticion_partida(w, peticion); },
         "04 07 00 00 00 a6 ff 04 00 01 00 00 00 01 00 00 01 " + repetir("01", 5) +
             repetir("01 00", 3) + repetir("01", 6) + repetir("01 00 00 00 01 00 00 00 01 00", 10)},
        {"match answer, no entries",
         [](auto& w) {
             game::RespuestaPartida r = respuesta_de_prueba();
             r.n = 0;
             game::escribir_respuesta_partida(w, r);
         },
         cabecera_de_prueba + "00"},
        // Speeds in tenths: 1.5 as 15, -0.3 as -3, 20 saturated to 127.
        {"match answer, two entries",
         [](auto& w) { game::escribir_respuesta_partida(w, respuesta_de_prueba()); },
         cabecera_de_prueba + "02  0a 00 14 00 0f fd 07 06 bf 0b" +
             " ff ff 02 00 7f 80 ff 0c c5 0d"},
    };
    // Matched to casos by position, so a case added there needs its length at the same index here.
    // 134 is 17 bytes of fields plus 117 constant ones; 28 is the answer's header, and 48 adds two
    // entries of 10 bytes.
    const std::size_t largos[] = {7, 8, 8, 134, 28, 48};
    std::size_t k = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tb::io::ByteWriter w;
        c.escribir(w);
        EXPECT_EQ(w.bytes(), hex(c.bytes));
        EXPECT_EQ(w.size(), largos[k++]);
    }
}

// The expected values are those the wire can carry, not those first set: -200.6 comes back as -201
// and 40000 as 32767.
TEST(Paquetes, ReadersGiveBackWhatWasWritten) {
    tb::io::ByteWriter w;
    game::escribir_respuesta_partida(w, respuesta_de_prueba());
    game::RespuestaPartida r;
    ASSERT_TRUE(game::leer_respuesta_partida(w.bytes(), r));
    EXPECT_EQ(r.reloj, 0x11223344u);
    EXPECT_EQ(r.c1.x, 100);
    EXPECT_EQ(r.c1.y, -201);
    EXPECT_EQ(r.c2.x, 32767);
    EXPECT_EQ(r.c2.hspeed, -128);
    EXPECT_EQ(r.c1.powerup, 1);
    EXPECT_EQ(r.vidas2, -1);
    EXPECT_EQ(r.existe, (std::array<bool, 4>{true, false, false, true}));
    // An ASSERT, because the entries checked below mean nothing if the count is wrong.
    ASSERT_EQ(r.n, 2);
    EXPECT_EQ(r.entradas[0].hspeed, 1.5);
    // This equality is exact, so the reader has to produce the same double as the literal: -3 /
    // 10.0 does, -3 * 0.1 does not.
    EXPECT_EQ(r.entradas[0].vspeed, -0.3);
    EXPECT_EQ(r.entradas[1].hspeed, 12.7);
    EXPECT_EQ(r.entradas[1].numero, 255);
    EXPECT_EQ(r.entradas[1].extra, 3525);

    // The answer is still in the writer; without this the request would not start at offset 0.
    w.clear();
    game::escribir_peticion_partida(w, {9, 45, 2, false, true, false, true, true, false});
    game::PeticionPartida p;
    ASSERT_TRUE(game::leer_peticion_partida(w.bytes(), p));
    EXPECT_EQ(p.reloj, 9u);
    EXPECT_EQ(p.intencion_dir, 45);
    EXPECT_TRUE(p.boton && p.derecha && p.arriba);
    EXPECT_FALSE(p.enter || p.izquierda || p.abajo);

    game::PaqueteSala s;
    ASSERT_TRUE(game::leer_sala(hex("02 05 e8 03 00 00 01 00"), s));
    EXPECT_EQ(s, (game::PaqueteSala{2, 5, 1000, true, false}));
}

TEST(Paquetes, APowerUpOutsideItsRangeReadsAsNone) {
    tb::io::ByteWriter w;
    game::RespuestaPartida r = respuesta_de_prueba();
    r.c1.powerup = 3;
    r.c2.powerup = -1;
    game::escribir_respuesta_partida(w, r);
    // Reads back into the struct that still holds 3 and -1, so the zeros below show that the
    // reader overwrites both fields.
    ASSERT_TRUE(game::leer_respuesta_partida(w.bytes(), r));
    EXPECT_EQ(r.c1.powerup, 0);
    EXPECT_EQ(r.c2.powerup, 0);
}

// Bytes a peer may send: each must be refused without reading past the end.
TEST(Paquetes, MalformedPacketsAreRefused) {
    tb::io::ByteWriter w;
    game::escribir_respuesta_partida(w, respuesta_de_prueba());
    const Bytes buena = w.bytes();
    // Returns a changed copy of the good packet, so each case has a single fault and the damage
    // does not carry over to the next.
    auto con = [&](std::size_t at, std::uint8_t v) {
        Bytes b = buena;
        b[at] = v;
        return b;
    };
    struct Caso {
        const char* nombre;
        Bytes bytes;
    };
    // The cut packets still announce two entries and the changed counts keep 48 bytes, so the
    // length has to equal 28 + 10 x count exactly.
    const Caso respuestas[] = {
        {"empty", {}},
        {"type only", {4}},
        {"short header", Bytes(buena.begin(), buena.begin() + 20)},
        {"one entry short", Bytes(buena.begin(), buena.end() - 10)},
        {"one byte short", Bytes(buena.begin(), buena.end() - 1)},
        {"one byte long",
         [&] {
             Bytes b = buena;
             b.push_back(0);
             return b;
         }()},
        {"count 1 for two entries", con(27, 1)},
        {"count 3 for two entries", con(27, 3)},
        {"count 33",
         [] {
             // 28 + 33 x 10 = 358 bytes, so length and count agree and the refusal has to come
             // from the limit on entries.
             Bytes b(28 + 330, 0);
             b[0] = 4;
             b[27] = 33;
             return b;
         }()},
        {"existence byte 2", con(21, 2)},
        {"finish byte 2", con(26, 2)},
        {"another type", con(0, 3)},
    };
    for (const Caso& c : respuestas) {
        SCOPED_TRACE(c.nombre);
        game::RespuestaPartida r;
        EXPECT_FALSE(game::leer_respuesta_partida(c.bytes, r));
    }

    w.clear();
    game::escribir_peticion_partida(w, {});
    const Bytes peticion = w.bytes();
    // The first 17 bytes hold all the variable fields, so the short case is refused for its
    // missing constant tail.
    const Caso peticiones[] = {
        {"short", Bytes(peticion.begin(), peticion.begin() + 17)},
        {"enter word 2",
         [&] {
             Bytes b = peticion;
             // Offset 9 is the low byte of the two-byte enter flag, which accepts 0 or 1.
             b[9] = 2;
             return b;
         }()},
        {"arrow byte 2",
         [&] {
             Bytes b = peticion;
             b[15] = 2;
             return b;
         }()},
    };
    for (const Caso& c : peticiones) {
        SCOPED_TRACE(c.nombre);
        game::PeticionPartida p;
        EXPECT_FALSE(game::leer_peticion_partida(c.bytes, p));
    }
    game::PaqueteSala s;
    EXPECT_FALSE(game::leer_sala(hex("01 00 00 00 00 02 00"), s));       // bool byte 2
    EXPECT_FALSE(game::leer_sala(hex("01 00 00 00 00 00"), s));          // short
    EXPECT_FALSE(game::leer_sala(hex("02 00 00 00 00 00 00 00 00"), s)); // long
    EXPECT_FALSE(game::leer_sala(hex("09 00 00 00 00 00 00 00"), s));    // unknown type
}

TEST(Paquetes, FramingCutsJoinedAndSplitPacketsAndRefusesUnknownOnes) {
    tb::io::ByteWriter w;
    game::escribir_respuesta_partida(w, respuesta_de_prueba());
    const Bytes larga = w.bytes();
    const Bytes corta = hex("01 04 03 02 01 01 00");

    // Joined: two answers and a lobby answer in one piece; then one answer a byte at a time.
    tb::io::FrameAssembler a(game::framing_cliente());
    std::vector<Bytes> frames;
    auto recoger = [&](Bytes&& f) { frames.push_back(std::move(f)); };
    Bytes junto = larga;
    junto.insert(junto.end(), corta.begin(), corta.end());
    junto.insert(junto.end(), larga.begin(), larga.end());
    ASSERT_TRUE(a.feed(junto, recoger));
    // The assembler has to hold these bytes until the count at offset 27 gives the length, then
    // until byte 48 completes the frame.
    for (std::uint8_t b : larga)
        ASSERT_TRUE(a.feed(std::span(&b, 1), recoger));
    // Guards the indexing below; frames[3] is the answer that came byte by byte.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], larga);
    EXPECT_EQ(frames[1], corta);
    EXPECT_EQ(frames[3], larga);
    EXPECT_EQ(a.pending(), 0u);

    struct Caso {
        const char* nombre;
        tb::io::FrameLengthFn framing;
        Bytes bytes;
    };
    // The header alone is enough: its last byte is the count, so the framing can refuse before any
    // entry arrives.
    Bytes n33(28, 0);
    n33[0] = 4;
    n33[27] = 33;
    const Caso rotos[] = {
        {"answer count 33", game::framing_cliente(), n33},
        {"unknown answer type", game::framing_cliente(), {0}},
        {"unknown request type", game::framing_host(), {5, 0, 0}},
    };
    for (const Caso& c : rotos) {
        SCOPED_TRACE(c.nombre);
        tb::io::FrameAssembler roto(c.framing);
        EXPECT_FALSE(roto.feed(c.bytes, recoger));
        // A count over the limit is reported with the same error as an unknown type.
        EXPECT_EQ(roto.error(), tb::io::FrameAssembler::Error::UnknownType);
    }
    // Requests have fixed lengths by type.
    const std::size_t esperados[] = {0, 7, 8, 8, 134, 0};
    for (std::uint8_t t = 0; t < 6; ++t)
        EXPECT_EQ(game::largo_peticion(std::span(&t, 1)), esperados[t]);
}

} // namespace
