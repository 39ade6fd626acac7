/*
 * Turns LAN packets into state changes and answers: the host functions parse a request, store what
 * the client sent and write a reply, and the client functions parse that reply and copy it into
 * local state. Types 1 to 3 share leer_peticion_sala and differ in the stage they carry; type 4
 * goes through respuesta_partida on the host, then copiar_figuras and copiar_registro on the
 * client. The host echoes the request's clock, so the client measures the round trip with its own
 * clock alone. Registry entries are matched by numero, since slot positions may differ between the
 * two sides.
 */
#include "game/online/registro/manejadores_lan.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"

namespace game {

using tb::io::ByteWriter;

namespace {

// The empty test comes first so that p[0] is not read from an empty span; an empty packet thus
// counts as another type and is ignored, not refused.
bool es_tipo(std::span<const std::uint8_t> p, std::uint8_t tipo) {
    return !p.empty() && p[0] == tipo;
}

bool escenario_valido(int e) {
    return e >= 0 && e < escenarios;
}

// Starts from a cleared buffer, so nothing of the previous answer is left in front. The clock is
// the client's, returned untouched, while the two flags are this side's own.
void responder_sala(ByteWriter& out, std::uint8_t tipo, int escenario, std::uint32_t reloj,
                    const PantallaLan& s) {
    out.clear();
    // The range is checked on the int, before narrowing to a byte: 257 goes out as 0, where the
    // cast alone would turn it into 1.
    escribir_sala(out,
                  {tipo, static_cast<std::uint8_t>(escenario_valido(escenario) ? escenario : 0),
                   reloj, s.hajimaru != 0, s.handshake_hajimaru != 0});
}

// The host's steps shared by types 1 to 3: check, read, take the client's flags.
bool leer_peticion_sala(std::span<const std::uint8_t> p, std::uint8_t tipo, PantallaLan& s,
                        PaqueteSala& q, ResultadoPaquete& r) {
    // The type is settled before parsing, so a packet meant for another screen ends as ignorado
    // and does not cost the link as rechazado would. Nothing in s is written until both tests
    // pass.
    if (!es_tipo(p, tipo)) {
        r = ResultadoPaquete::ignorado;
        return false;
    }
    if (!leer_sala(p, q)) {
        r = ResultadoPaquete::rechazado;
        return false;
    }
    // Only the other_ pair is taken from the packet; this side's own hajimaru and
    // handshake_hajimaru stay as they are. On success r is left alone, so each caller sets or
    // returns its own result.
    s.other_hajimaru = q.hajimaru ? 1 : 0;
    s.other_handshake_hajimaru = q.handshake_hajimaru ? 1 : 0;
    return true;
}

// The client's: the same, and the round trip.
bool leer_respuesta_sala(std::span<const std::uint8_t> p, std::uint8_t tipo, PantallaLan& s,
                         GlobalesLan& lan, std::uint32_t ahora, PaqueteSala& q,
                         ResultadoPaquete& r) {
    if (!leer_peticion_sala(p, tipo, s, q, r)) return false;
    // The subtraction is unsigned, so it survives the clock wrapping: sent at 4294967290 and
    // answered at 5, it gives 11.
    lan.online_Ping = static_cast<int>(ahora - q.reloj);
    r = ResultadoPaquete::aplicado;
    return true;
}

} // namespace

// ---- types 1 to 3 ----------------------------------------------------------------------------

ResultadoPaquete online_paquete_server_1(std::span<const std::uint8_t> p, PantallaLan& s, Global& g,
                                         GlobalesLan&, ByteWriter& out) {
    PaqueteSala q;
    ResultadoPaquete r{};
    if (!leer_peticion_sala(p, paquete_lobby, s, q, r)) return r;
    s.nombre_rival = "Client";
    g.online_nombre_rival = "Client";
    // No stage is settled in the lobby: 0 fills the byte, and online_paquete_client_1 does not
    // read it.
    responder_sala(out, paquete_lobby, 0, q.reloj, s);
    return ResultadoPaquete::respondido;
}

ResultadoPaquete online_paquete_server_1b(std::span<const std::uint8_t> p, PantallaLan& s,
                                          Global& g, GlobalesLan& lan, ByteWriter& out) {
    PaqueteSala q;
    ResultadoPaquete r{};
    if (!leer_peticion_sala(p, paquete_escenario, s, q, r)) return r;
    // A stage outside 0 to 7 keeps the rival's previous choice, yet the request is still answered
    // and its flags have already been taken.
    if (escenario_valido(q.escenario)) {
        s.rival_nivel_elegido = q.escenario;
        lan.escenario_skin_rival = q.escenario;
    }
    // The answer carries the host's own stage, not the one just received; online_paquete_client_1b
    // then adopts it.
    responder_sala(out, paquete_escenario, g.escenario_skin, q.reloj, s);
    return ResultadoPaquete::respondido;
}

ResultadoPaquete online_paquete_server_1c(std::span<const std::uint8_t> p, PantallaLan& s, Global&,
                                          GlobalesLan&, ByteWriter& out) {
    PaqueteSala q;
    ResultadoPaquete r{};
    if (!leer_peticion_sala(p, paquete_handshake, s, q, r)) return r;
    // The stage in the request is not used: the host sends its escenario_definitivo, and the
    // client replaces its own with it.
    responder_sala(out, paquete_handshake, s.escenario_definitivo, q.reloj, s);
    return ResultadoPaquete::respondido;
}

ResultadoPaquete online_paquete_client_1(std::span<const std::uint8_t> p, PantallaLan& s, Global& g,
                                         GlobalesLan& lan, std::uint32_t ahora) {
    PaqueteSala q;
    ResultadoPaquete r{};
    if (!leer_respuesta_sala(p, paquete_lobby, s, lan, ahora, q, r)) return r;
    s.nombre_rival = "Server";
    g.online_nombre_rival = "Server";
    return r;
}

ResultadoPaquete online_paquete_client_1b(std::span<const std::uint8_t> p, PantallaLan& s,
                                          Global& g, GlobalesLan& lan, std::uint32_t ahora) {
    PaqueteSala q;
    ResultadoPaquete r{};
    if (!leer_respuesta_sala(p, paquete_escenario, s, lan, ahora, q, r)) return r;
    // A bad stage only skips this block; the ping and the host's flags are already stored and the
    // result is still aplicado.
    if (escenario_valido(q.escenario)) {
        s.rival_nivel_elegido = q.escenario;
        lan.escenario_skin_rival = q.escenario;
        g.escenario_skin = q.escenario; // the host's stage becomes the client's
    }
    return r;
}

ResultadoPaquete online_paquete_client_1c(std::span<const std::uint8_t> p, PantallaLan& s, Global&,
                                          GlobalesLan& lan, std::uint32_t ahora) {
    PaqueteSala q;
    ResultadoPaquete r{};
    if (!leer_respuesta_sala(p, paquete_handshake, s, lan, ahora, q, r)) return r;
    if (escenario_valido(q.escenario)) s.escenario_definitivo = q.escenario;
    return r;
}

// ---- type 4: the host ------------------------------------------------------------------------

namespace {

/// The highest speed the host lets the client impose on its combatant, px a frame.
constexpr double velocidad_red_max = 64;

// An absent instance yields a default record, and the powerup argument is then dropped.
CombatienteRed estado_de(const tb::Instance* i, int powerup) {
    if (!i) return {};
    return {i->x, i->y, i->hspeed, i->vspeed, powerup};
}

// An object that does not derive from Sincronizado gives 0.
int dni_de(const tb::Instance& o) {
    const auto* s = dynamic_cast<const Sincronizado*>(&o);
    return s ? s->dni : 0;
}

} // namespace

RespuestaPartida respuesta_partida(VistaPartida& v, std::uint32_t reloj) {
    // Each figure is looked up once: the answer only reads them.
    std::array<tb::Instance*, figuras> f{};
    for (int k = 0; k < figuras; ++k)
        f[static_cast<std::size_t>(k)] = v.figura(static_cast<Figura>(k));
    RespuestaPartida a;
    a.reloj = reloj;
    // Indices 0 and 1 are taken as the combatants, 2 and 3 as the figures that replace them, so
    // the order of Figura matters here. When a replacement is used its position travels in the
    // same record, with power-up 0.
    a.c1 = estado_de(f[0] ? f[0] : f[2], f[0] ? v.powerup(1) : 0);
    a.c2 = estado_de(f[1] ? f[1] : f[3], f[1] ? v.powerup(2) : 0);
    for (std::size_t k = 0; k < f.size(); ++k)
        a.existe[k] = f[k] != nullptr;
    // Without a registry the lives, both flags and the entries keep their defaults; only the clock
    // and the figures are filled in.
    if (RegistroPartida* reg = v.registro()) {
        a.vidas1 = v.vidas1();
        a.vidas2 = v.vidas2();
        a.interrupcion = v.se_va_a_haber_una_interrupcion1() != 0;
        a.finalizacion = v.se_va_a_haber_una_finalizacion1() != 0;
        for (int s = 0; s < slots_registro; ++s) {
            const auto su = static_cast<std::size_t>(s);
            if (reg->array_identidad_numerica[su] == -1) continue;
            const tb::Instance* o = v.world().get(reg->array_identidad_instance[su]);
            if (!o) continue; // gone without leaving its slot: nothing to show
            // Entries are packed without gaps: occupied slots 0, 3 and 5 become entries 0, 1 and
            // 2, with n ending at 3. An entry's index therefore says nothing about the host's
            // slot.
            EntradaRegistro& e = a.entradas[static_cast<std::size_t>(a.n++)];
            e.x = o->x;
            e.y = o->y;
            e.hspeed = o->hspeed;
            e.vspeed = o->vspeed;
            e.numero = reg->array_identidad_numerica[su];
            e.dni = reg->array_dni[su];
            // With no table there is nothing to encode the extra with, so it goes as 0.
            e.extra = reg->tabla ? extra_de(*reg->tabla, *o, e.dni, v) : 0;
        }
    }
    return a;
}

std::uint64_t hash_espejo(const RespuestaPartida& r) {
    // Only the registry's entries, in number order, without their extra: a copy made by an
    // answer carries no extra of its own, and each side may hold its slots in another order.
    RespuestaPartida solo;
    // All but the entries stays at its default, so clock, lives and figures cannot make the hashes
    // differ. The bound keeps the copy inside the array.
    solo.n = std::min(r.n, max_entradas_respuesta);
    std::copy_n(r.entradas.begin(), solo.n, solo.entradas.begin());
    // With this order, a host listing numbers 7, 3 and a client listing 3, 7 hash the same bytes.
    std::sort(
        solo.entradas.begin(), solo.entradas.begin() + solo.n,
        [](const EntradaRegistro& a, const EntradaRegistro& b) { return a.numero < b.numero; });
    for (int k = 0; k < solo.n; ++k)
        solo.entradas[static_cast<std::size_t>(k)].extra = 0;
    ByteWriter w;
    escribir_respuesta_partida(w, solo);
    // The order within the loop, XOR and then multiply, is part of the algorithm; both sides must
    // keep it or equal registries would hash differently.
    std::uint64_t h = 14695981039346656037ull; // FNV-1a
    for (const std::uint8_t b : w.bytes()) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

ResultadoPaquete online_paquete_server_2(std::span<const std::uint8_t> p, VistaPartida& v,
                                         ByteWriter& out) {
    if (!es_tipo(p, paquete_partida)) return ResultadoPaquete::ignorado;
    PeticionPartida q;
    if (!leer_peticion_partida(p, q)) return ResultadoPaquete::rechazado;

    // The client's input goes to its combatant, or to its ghost while it has none.
    const Figura objetivo = v.figura(Figura::player2) ? Figura::player2 : Figura::player2_regreso;
    // With neither figure present the input is dropped, but the request is still answered.
    if (tb::Instance* t = v.figura(objetivo)) {
        v.set_entrada_red(objetivo, {q.enter ? 1 : 0, q.boton ? 1 : 0, q.izquierda ? 1 : 0,
                                     q.derecha ? 1 : 0, q.arriba ? 1 : 0, q.abajo ? 1 : 0});
        // Motion changes only while boton is set; otherwise the figure keeps the motion it has. A
        // direction of 370 becomes 10, a speed of 200 becomes 64 and one of -5 becomes 0.
        if (q.boton)
            t->motion_set(tb::wrap_degrees(q.intencion_dir),
                          std::clamp(q.intencion_spd, 0.0, velocidad_red_max));
    }

    // Gathered after the input is stored, so the answer reads the figure with this request already
    // applied.
    const RespuestaPartida a = respuesta_partida(v, q.reloj);
    out.clear();
    escribir_respuesta_partida(out, a);
    return ResultadoPaquete::respondido;
}

// ---- type 4: the client's copy rules ---------------------------------------------------------

namespace {

void colocar(tb::Instance& i, double x, double y, double hspeed, double vspeed) {
    i.x = x;
    i.y = y;
    i.hspeed = hspeed;
    i.vspeed = vspeed;
}

// Marks the registry while the handler creates a copy, so the copy skips the LAN cap.
class CreandoCopia {
  public:
    // The earlier value is remembered and put back, not simply set to false, so a nested guard
    // does not end the outer one's mark.
    explicit CreandoCopia(RegistroPartida& r) : r_(r), antes_(r.creando_copia) {
        r_.creando_copia = true;
    }
    ~CreandoCopia() { r_.creando_copia = antes_; }
    CreandoCopia(const CreandoCopia&) = delete;
    CreandoCopia& operator=(const CreandoCopia&) = delete;

  private:
    RegistroPartida& r_;
    bool antes_;
};

void copiar_figuras(VistaPartida& v, const RespuestaPartida& a) {
    // Existence: first remove what the host no longer has, then create what it has.
    for (int f = 0; f < figuras; ++f)
        if (tb::Instance* i = v.figura(static_cast<Figura>(f)); i && !a.existe[std::size_t(f)])
            i->instance_destroy();
    for (int f = 0; f < figuras; ++f)
        if (!v.figura(static_cast<Figura>(f)) && a.existe[std::size_t(f)])
            v.crear_figura(static_cast<Figura>(f));

    // Figures are looked up again here because the two loops above may have removed or created
    // them. gestionar_powerups runs while the stored power-up is still the old one; set_powerup
    // replaces it afterwards.
    if (tb::Instance* p1 = v.figura(Figura::player1)) {
        colocar(*p1, a.c1.x, a.c1.y, a.c1.hspeed, a.c1.vspeed);
        v.gestionar_powerups(1, a.c1.powerup);
        v.set_powerup(1, a.c1.powerup);
    }
    if (tb::Instance* p2 = v.figura(Figura::player2)) {
        colocar(*p2, a.c2.x, a.c2.y, a.c2.hspeed, a.c2.vspeed);
        v.gestionar_powerups(2, a.c2.powerup);
        v.set_powerup(2, a.c2.powerup);
    }
    // The replacement figures read the same c1 and c2 records as the combatants, as estado_de
    // filled them, but take no power-up.
    if (tb::Instance* g1 = v.figura(Figura::player1_regreso))
        colocar(*g1, a.c1.x, a.c1.y, a.c1.hspeed, a.c1.vspeed);
    if (tb::Instance* g2 = v.figura(Figura::player2_regreso))
        colocar(*g2, a.c2.x, a.c2.y, a.c2.hspeed, a.c2.vspeed);
}

// Works in two passes: the first updates or creates a copy for each listed entry and marks its
// slot, the second removes what was left unmarked. If the host lists 4 and 9 while the client
// holds 4 and 6, then 4 is moved, 9 is created and 6 is destroyed.
void copiar_registro(VistaPartida& v, RegistroPartida& reg, const RespuestaPartida& a) {
    tb::World& w = v.world();
    // Indexed by the client's own slots, not by the position of the entry in the answer.
    std::array<bool, slots_registro> marcado{};
    for (int k = 0; k < a.n; ++k) {
        const EntradaRegistro& e = a.entradas[static_cast<std::size_t>(k)];
        int s = reg.slot_de_numero(e.numero);
        if (s != -1) {
            const auto su = static_cast<std::size_t>(s);
            if (tb::Instance* copia = w.get(reg.array_identidad_instance[su])) {
                colocar(*copia, e.x, e.y, e.hspeed, e.vspeed);
                // The extra is decoded by the dni kept in the slot, not by the one in the entry.
                if (reg.tabla) aplicar_extra(*reg.tabla, *copia, reg.array_dni[su], e.extra, v);
                marcado[su] = true;
                continue;
            }
            reg.vaciar(s); // its copy went without leaving the slot: make it again
        }
        // Without a table existing copies are still moved, but no new ones can be made.
        if (!reg.tabla) continue;
        tb::Handle h;
        {
            // The inner block ends the mark as soon as the copy exists, so creations made later
            // are not taken for copies.
            CreandoCopia guardia(reg);
            h = crear_por_dni(*reg.tabla, w, e.dni, e.x, e.y);
        }
        tb::Instance* copia = w.get(h);
        if (!copia) continue; // removed while being created: the next answer tries again
        // Creation receives only a position, so the speeds are set here. The extra is not applied
        // yet: the next answer listing this number finds the slot and applies it.
        colocar(*copia, e.x, e.y, e.hspeed, e.vspeed);
        s = reg.slot_libre();
        if (s == -1) {
            // Every slot holds a copy this answer has not listed yet (only a peer sending more
            // than the registry holds gets here): an unregistered copy would never be removed.
            copia->instance_destroy();
            continue;
        }
        // The copy's own kind decodes its extras from now on.
        reg.ocupar(s, h, e.numero, dni_de(*copia));
        // Without this mark the pass below would destroy the copy just made.
        marcado[static_cast<std::size_t>(s)] = true;
    }
    // What the host no longer lists goes, through its ordinary destruction.
    for (int s = 0; s < slots_registro; ++s) {
        const auto su = static_cast<std::size_t>(s);
        if (reg.array_identidad_numerica[su] == -1 || marcado[su]) continue;
        // The instance may already be gone; the slot is emptied either way, so the number stops
        // matching.
        if (tb::Instance* copia = w.get(reg.array_identidad_instance[su]))
            copia->instance_destroy();
        reg.vaciar(s);
    }
}

} // namespace

ResultadoPaquete online_paquete_client_2(std::span<const std::uint8_t> p, VistaPartida& v,
                                         GlobalesLan& lan, std::uint32_t ahora) {
    if (!es_tipo(p, paquete_partida)) return ResultadoPaquete::ignorado;
    RespuestaPartida a;
    if (!leer_respuesta_partida(p, a)) return ResultadoPaquete::rechazado;

    RegistroPartida* reg = v.registro();
    // Without a registry this block and the copies are skipped, but the figures and the ping are
    // still updated.
    if (reg) {
        v.vidas1() = a.vidas1;
        v.vidas2() = a.vidas2;
        // Each interruption starts the WARNING once, however many answers carry the flag.
        int& visto = v.se_va_a_haber_una_interrupcion2();
        // visto remembers that the current interruption was handled. Flags arriving as 1, 1, 0, 1
        // start the warning on the first and the fourth answer: the 0 sets visto back and arms it
        // again.
        if (a.interrupcion && visto == 0) {
            visto = 1;
            v.iniciar_warning();
        } else if (!a.interrupcion && visto == 1) {
            visto = 0;
        }
        v.se_va_a_haber_una_finalizacion1() = a.finalizacion ? 1 : 0;
        // The existence test keeps repeated answers with the flag set from creating a second one.
        if (a.finalizacion && !v.fin_del_juego_existe()) v.crear_fin_del_juego();
    }
    copiar_figuras(v, a);
    if (reg) copiar_registro(v, *reg, a);
    // Reached only after a well-formed answer, so a refused packet leaves the last ping in place.
    lan.online_Ping = static_cast<int>(ahora - a.reloj);
    return ResultadoPaquete::aplicado;
}

void escribir_peticion(ByteWriter& buffer, const PeticionPartida& p) {
    // The buffer is reused, so without clearing it the new request would follow the previous one's
    // bytes.
    buffer.clear();
    escribir_peticion_partida(buffer, p);
}

} // namespace game
