/*
 * Takes two machines from the LAN role choice to the start of a match. The host opens a listener
 * and the client a connection; the role, the sockets and the packet buffer live in `Global`, so
 * they carry over from room to room. The client sends a request every step, the host answers from
 * `on_async`, and the flags exchanged this way let `on_step` ask for the next room. The order is
 * lobby, rival screen, stage select, handshake, match. The lobby, stage select and handshake check
 * at the end of their draw whether the player is leaving that sequence, and close the link if so.
 */
#include "game/online/lobby_lan.hpp"

#include <filesystem>

#include "engine/io/files.hpp"
#include "game/characters/garabato.hpp"
#include "game/online/pantallas_web.hpp"
#include "game/online/partida_lan.hpp"
#include "game/online/registro/paquetes.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/enlace_lan.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/strings.hpp"
#include "game/shell/text_entry.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr int alert_server_not_found = 234;
constexpr int tiempo_conexion_ms = 4000;
constexpr const char* modo_online = "2J-Combate-Online";

void texto_centrado(Game& g, tb::Canvas& c, double x, double y, const std::string& t,
                    const char* fuente = "fnt_buttonsXL") {
    c.draw_set_font(g.font(fuente));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    draw_text_border(c, x, y, t, 3);
}

void enviar_sala(Game& g, std::uint8_t tipo, int escenario, const PantallaLan& s) {
    Global& gl = g.global;
    // Without a socket nothing is written or sent, and `online_Result` keeps its old value.
    if (gl.online_Socket < 0) return;
    gl.online_Buffer.clear();
    PaqueteSala p;
    p.tipo = tipo;
    // The range is checked before narrowing to a byte: -1 goes out as 0, where a bare cast would
    // send 255.
    p.escenario =
        static_cast<std::uint8_t>(escenario >= 0 && escenario < escenarios ? escenario : 0);
    p.reloj = reloj_cliente(g);
    p.hajimaru = s.hajimaru == 1;
    p.handshake_hajimaru = s.handshake_hajimaru == 1;
    escribir_sala(gl.online_Buffer, p);
    enviar_buffer(g);
}

// The host's last answer carried both its flags.
int respuesta_completa(const PantallaLan& s) {
    return s.hajimaru == 1 && s.handshake_hajimaru == 1 ? 1 : 0;
}

} // namespace

// ---- the link's helpers -------------------------------------------------------------------

std::uint32_t reloj_cliente(Game& g) {
    if constexpr (tb::io::loopback_only_build) return static_cast<std::uint32_t>(g.world.frame());
    // The cast keeps the low 32 bits, so the millisecond count wraps to 0 about every 49.7 days.
    // Without a clock service the time stays 0.
    return g.services.clock ? static_cast<std::uint32_t>(g.services.clock->steady_ms()) : 0;
}

void enviar_buffer(Game& g) {
    Global& gl = g.global;
    // A missing network service, a missing socket and a failed send all end as -1. The host's
    // answers do not pass through here: `atender_red` sends them and leaves `online_Result` alone.
    const bool ok = g.services.lan && gl.online_Socket >= 0 &&
                    g.services.lan->send(gl.online_Socket, gl.online_Buffer.bytes());
    gl.online_Result = ok ? static_cast<int>(gl.online_Buffer.size()) : -1;
}

void cerrar_si_sale(Game& g) {
    // The rooms that keep the link. A new room in the LAN sequence has to be listed here, or going
    // to it closes the connection. The role choice is not among them, so returning there closes
    // it.
    static constexpr std::array<std::string_view, 5> secuencia = {
        room::multijugador_online_espera2, room::multijugador_transferir_skin, room::select_level,
        room::multijugador_online_espera3, room::play};
    const tb::RoomDef* d = g.world.room_def(g.world.pending_room());
    if (!d) return;
    const std::string_view destino = d->name;
    if (std::find(secuencia.begin(), secuencia.end(), destino) == secuencia.end())
        cerrar_conexion(g);
}

void conexion_perdida(Game& g) {
    cerrar_conexion(g);
    // A loss can be reported again while the dialog is open; the check keeps it to one dialog.
    if (!g.world.any<alert_conexion_perdida>())
        (void)crear_dialogo(g.world, alert_conexion_perdida::kind_info.id, 0, 0);
}

// ---- role choice ----------------------------------------------------------------------------

void multijugador_online_espera::on_create() {
    resoluciones(game());
    web::fondo_menu(game());
}

double multijugador_online_espera::boton_y(const tb::World& w, int k) {
    return web::centro_vista(w).y + (k == 0 ? -64 : 64);
}

void multijugador_online_espera::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const double x = web::centro_vista(world()).x;
    if (draw_botonSXL(g, c, x, boton_y(world(), 0), ui::texto(g, txt::lan_server), 600) == 1) {
        // The role must be set before the lobby exists, because its `on_create` picks listener or
        // connection from it: 0 is the server and 1 the client.
        gl.servidor_cliente_online = 0;
        web::guardar_fondo_menu(g);
        world().room_goto(room::multijugador_online_espera2);
    }
    if (draw_botonSXL(g, c, x, boton_y(world(), 1), ui::texto(g, txt::lan_client), 600) == 1) {
        gl.servidor_cliente_online = 1;
        abrir_entrada = 1;
    }
    draw_header(*this, c, ui::texto(g, txt::lan_title));
    if (abrir_entrada == 1) {
        abrir_entrada = 0;
        web::guardar_fondo_menu(g);
        (void)world().create<escribir_estandar>(0, 0);
    }
}

void multijugador_online_espera::on_user_event(int n) {
    if (n != ev_back) return;
    web::guardar_fondo_menu(game());
    world().room_goto(room::character_list);
}

// ---- lobby ----------------------------------------------------------------------------------

void multijugador_online_espera2::on_create() {
    Game& g = game();
    Global& gl = global();
    tb::io::Lan* lan = services().lan;
    saliendo_sin_conex = 0;
    resoluciones(g);
    web::fondo_menu(g);
    if (es_host()) {
        // Each role has its own framing, set before the socket opens so that the first bytes are
        // already split by the right rule. Without a network service the sockets become -1 and
        // `atender_red` ignores their events.
        if (lan) lan->set_framing(framing_host(), largo_respuesta_max);
        gl.online_Server = lan ? lan->tcp_listen(gl.online_ipaddressport, 1) : -1;
        reservar(gl.online_Buffer, largo_respuesta_max);
        gl.online_SocketList = -1;
        (void)world().create<multijugador_get_IPadress>(0, 0);
    } else {
        if (lan) lan->set_framing(framing_cliente(), largo_respuesta_max);
        gl.online_Socket =
            lan ? lan->tcp_connect(gl.online_ipaddress, gl.online_ipaddressport, tiempo_conexion_ms)
                : -1;
        reservar(gl.online_Buffer, largo_respuesta_max);
        gl.online_Result = 0;
        gl.online_Ping = 0;
        // Stays 1 until the first answer is applied, and hides the client's part of the screen for
        // that long.
        saliendo_sin_conex = 1;
        alarm[7] = espera_respuesta;
    }
    b = {};
    b.s.nombre_rival = "¿¿¿???";
}

void multijugador_online_espera2::on_step() {
    // Updated before sending, so a client that has just seen the host ready says so in this
    // frame's request instead of the next one.
    b.actualizar();
    if (!es_host()) enviar_sala(game(), paquete_lobby, 0, b.s);
    // Example for the host: all four flags are 1, but its last answer left before
    // `handshake_hajimaru` was set. `respuesta_completa` is then 0, so the host stays for one more
    // request; leaving now would keep the client waiting for a flag it never got.
    if (b.listos(es_host())) {
        web::guardar_fondo_menu(game());
        world().room_goto(room::multijugador_transferir_skin);
    }
}

void multijugador_online_espera2::on_alarm(int i) {
    // The alert is only noted here and opens at the end of the draw. A first answer within the 10
    // frames has already set `saliendo_sin_conex` to 0, and the alarm then does nothing.
    if (i == 7 && saliendo_sin_conex == 1) crear_alerta = 1;
}

void multijugador_online_espera2::on_async(const tb::AsyncEvent& e) {
    Game& g = game();
    Global& gl = global();
    const EventoRed r = atender_red(
        g, e,
        [&](std::span<const std::uint8_t> p, tb::io::ByteWriter& out) {
            const ResultadoPaquete res = online_paquete_server_1(p, b.s, gl, gl, out);
            // Taken at once, while the flags are still those the answer was written from. Other
            // results send no answer, so the old value stands.
            if (res == ResultadoPaquete::respondido) b.respuesta_completa = respuesta_completa(b.s);
            return res;
        },
        [&](std::span<const std::uint8_t> p, std::uint32_t ahora) {
            return online_paquete_client_1(p, b.s, gl, gl, ahora);
        });
    // The first applied answer ends the search: alarm 7 no longer has an effect and the client's
    // status text starts to show.
    if (r == EventoRed::recibido && !es_host()) saliendo_sin_conex = 0;
    if (r != EventoRed::perdido) return;
    if (es_host()) {
        // The client left: wait for another, keeping our own ready flag.
        const int listo = b.s.hajimaru;
        // The departed client's flags and `respuesta_completa` go back to 0, so the next client
        // has to become ready and receive a full answer itself. The kept flag spares the host a
        // second press on Next.
        b = {};
        b.s.hajimaru = listo;
        b.s.nombre_rival = "¿¿¿???";
    } else if (saliendo_sin_conex == 0) {
        // A loss before the first answer is not reported here; alarm 7 opens "Server not found."
        // instead, so the player gets one message.
        conexion_perdida(g);
    }
}

double multijugador_online_espera2::boton_y() const {
    return web::centro_vista(world()).y + 90;
}

void multijugador_online_espera2::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const web::Punto centro = web::centro_vista(world());
    const double y = centro.y - 60;
    const std::string conectado = ui::texto(g, txt::lan_connected_prefix) + b.s.nombre_rival + "!";
    if (es_host()) {
        if (gl.online_SocketList < 0) {
            texto_centrado(g, c, centro.x, y, ui::texto(g, txt::lan_waiting_client));
        } else {
            texto_centrado(g, c, centro.x, y, conectado);
            if (b.s.hajimaru == 0 &&
                draw_botonSXL(g, c, centro.x, boton_y(), ui::texto(g, txt::lan_next), 300) == 1)
                b.s.hajimaru = 1;
        }
    } else if (saliendo_sin_conex == 0) {
        if (gl.online_Result == 0) {
            texto_centrado(g, c, centro.x, y, ui::texto(g, txt::lan_connecting));
        } else {
            texto_centrado(g, c, centro.x, y, conectado);
            texto_centrado(g, c, centro.x, y + 50, "Ping: " + std::to_string(gl.online_Ping),
                           "fnt_buttonsSXL");
            if (b.s.hajimaru == 0 &&
                draw_botonSXL(g, c, centro.x, boton_y(), ui::texto(g, txt::lan_play), 300) == 1)
                b.s.hajimaru = 1;
        }
    }
    draw_header(*this, c, ui::texto(g, txt::lan_title));
    if (crear_alerta == 1) {
        crear_alerta = 0;
        // Leaving through the dialog closes the link as Back does; close it now.
        cerrar_conexion(g);
        (void)crear_por_numero(g, alert_server_not_found, 0, 0);
    }
    // Has to come after the header, whose buttons may have just asked for another room.
    cerrar_si_sale(g);
}

void multijugador_online_espera2::on_user_event(int n) {
    if (n != ev_back) return;
    cerrar_conexion(game());
    web::guardar_fondo_menu(game());
    world().room_goto(room::multijugador_online_espera);
}

void multijugador_online_espera2::hash_state(tb::StateHasher& h) const {
    h.field("hajimaru", b.s.hajimaru);
    h.field("handshake_hajimaru", b.s.handshake_hajimaru);
    h.field("other_hajimaru", b.s.other_hajimaru);
    h.field("other_handshake_hajimaru", b.s.other_handshake_hajimaru);
    h.field("saliendo_sin_conex", saliendo_sin_conex);
}

// ---- discovery ------------------------------------------------------------------------------

void multijugador_get_IPadress::on_create() {
    Global& gl = global();
    tb::io::Lan* lan = services().lan;
    // The cosmetic stream: reseeding the game's generator would disturb the match to come.
    tb::Random& rng = world().cosmetic_rng();
    puerto = rng.irandom_range(gl.puerto_descubrimiento_min, gl.puerto_descubrimiento_max);
    // The listener opens before the broadcast, so the returning datagram finds it ready. If it
    // cannot open, nothing is broadcast and the address stays empty.
    escucha = lan ? lan->udp_listen(puerto) : -1;
    if (escucha >= 0) {
        for (auto& byte : nonce)
            byte = static_cast<std::uint8_t>(rng.irandom(255));
        (void)lan->udp_broadcast(gl.destino_descubrimiento, puerto,
                                 std::vector<std::uint8_t>(nonce.begin(), nonce.end()));
    }
    my_ip.clear();
}

void multijugador_get_IPadress::cerrar() {
    // Reached from both `on_destroy` and the destructor; after the first call `escucha` is -1, so
    // the listener is closed once.
    if (escucha >= 0 && services().lan) services().lan->close(escucha);
    escucha = -1;
}

void multijugador_get_IPadress::on_destroy() {
    cerrar();
}

multijugador_get_IPadress::~multijugador_get_IPadress() {
    cerrar();
}

// Another host on the network can broadcast to the same port, so the port alone does not identify
// a datagram. The size is compared before the contents because `std::equal` reads 32 bytes from
// the received ones.
void multijugador_get_IPadress::on_async(const tb::AsyncEvent& e) {
    if (e.kind != tb::AsyncEvent::Kind::Network || e.net != tb::AsyncEvent::Net::Broadcast ||
        escucha < 0 || e.socket != escucha)
        return;
    // Only our own datagram tells our address.
    if (e.bytes.size() == nonce.size() && std::equal(nonce.begin(), nonce.end(), e.bytes.begin()))
        my_ip = e.ip;
}

void multijugador_get_IPadress::on_draw(tb::Canvas& c) {
    Game& g = game();
    const ViewRect v = view_rect(world());
    const double x = v.x + v.w / 2;
    texto_centrado(g, c, x, v.y + v.h - 90, ui::texto(g, txt::lan_ip_prefix) + my_ip);
    texto_centrado(g, c, x, v.y + v.h - 50, ui::texto(g, txt::lan_same_network), "fnt_buttonsSXL");
}

// ---- rival screen ---------------------------------------------------------------------------

std::string texto_rival() {
    // Split at '%', this gives exactly 12 pieces; each "%%" adds an empty one, the second and the
    // eleventh, which become blank lines in `data.txt`.
    return "#TUMBOLT CHARACTER#%%#NAME=Cibernetic%#FACE=3160880%#BODY=3160880%#ARMS=3160880%"
           "#BOTTOM=3160880%#LEGS=3160880%#HANDS=4768078%#SHOES=4768078%%#END#";
}

namespace {
// `Temp0` on the host, `Temp1` on the client; the role is 0 or 1 and nothing else names it.
std::filesystem::path carpeta_rival(const Game& g) {
    return g.paths.work / (g.global.servidor_cliente_online == 1 ? "Temp1" : "Temp0");
}
} // namespace

bool online_temp_skin_data(Game& g, std::string_view text) {
    std::vector<std::string> partes;
    string_split_into(partes, text, '%');
    const auto dir = carpeta_rival(g);
    if (!tb::io::make_folder(dir)) return false;
    std::string contenido;
    for (std::size_t i = 0; i < partes.size() && i < 12; ++i)
        contenido += partes[i] + "\n";
    return tb::io::write_file_atomic(dir / "data.txt", contenido);
}

bool online_temp_skin_surface(Game& g) {
    if (!g.services.images) return false;
    const auto dir = carpeta_rival(g);
    if (!tb::io::make_folder(dir)) return false;
    tb::Canvas& c = g.canvas();
    const tb::SpriteId s = c.sprites().find("spr_garabato_rival");
    // A missing sprite is replaced by a transparent doodle, so there is still a picture to write.
    const tb::Image garabato =
        s == tb::no_sprite ? garabato_transparente() : c.image_from_sprite(s, 0);
    const auto png = g.services.images->encode_png(garabato);
    return png && tb::io::write_file_atomic(dir / "surface.png", *png);
}

void multijugador_transferir_skin::on_create() {
    Game& g = game();
    resoluciones(g);
    web::fondo_menu(g);
    (void)online_temp_skin_data(g, texto_rival());
    (void)online_temp_skin_surface(g);
    web::guardar_fondo_menu(g);
    // The screen lasts only for this call: both writes finish before the change of room is asked
    // for, and it is asked for whether they succeeded or not.
    world().room_goto(room::select_level);
}

// ---- stage select ---------------------------------------------------------------------------

void select_level_lan::on_create() {
    // The object is attached to the stage select room itself, so it is created in the other modes
    // too and must remove itself there.
    if (global().modo_juego_nombre != modo_online) {
        instance_destroy();
        return;
    }
    s = {};
    depth = profundidad_ultima; // drawn after the stage select, its header included
}

void select_level_lan::on_draw(tb::Canvas&) {
    // Nothing is drawn. At depth -100000 this runs after the header has handled its buttons, so a
    // room asked for in this frame is seen.
    cerrar_si_sale(game());
}

void select_level_lan::on_step() {
    if (global().servidor_cliente_online == 1)
        enviar_sala(game(), paquete_escenario, global().escenario_skin, s);
}

void select_level_lan::on_async(const tb::AsyncEvent& e) {
    Global& gl = global();
    const EventoRed r = atender_red(
        game(), e,
        [&](std::span<const std::uint8_t> p, tb::io::ByteWriter& out) {
            return online_paquete_server_1b(p, s, gl, gl, out);
        },
        [&](std::span<const std::uint8_t> p, std::uint32_t ahora) {
            return online_paquete_client_1b(p, s, gl, gl, ahora);
        });
    if (r == EventoRed::perdido) conexion_perdida(game());
}

// ---- final handshake ------------------------------------------------------------------------

void multijugador_online_espera3::on_create() {
    Game& g = game();
    resoluciones(g);
    web::fondo_menu(g);
    b = {};
    // There is no ready button here, so what remains is for each side to see the other's flag and
    // confirm it.
    b.s.hajimaru = 1;
    // The host plays its own stage and tells the client, which adopts it before the match.
    if (global().servidor_cliente_online == 0) b.s.escenario_definitivo = global().escenario_skin;
}

void multijugador_online_espera3::on_step() {
    Global& gl = global();
    const bool host = gl.servidor_cliente_online == 0;
    b.actualizar();
    if (!host) enviar_sala(game(), paquete_handshake, 0, b.s);
    if (b.listos(host)) {
        // Copied before the change of room, so the match starts with the host's stage on both
        // machines.
        if (!host) gl.escenario_skin = b.s.escenario_definitivo;
        world().room_goto(room::play);
    }
}

void multijugador_online_espera3::on_async(const tb::AsyncEvent& e) {
    Global& gl = global();
    const EventoRed r = atender_red(
        game(), e,
        [&](std::span<const std::uint8_t> p, tb::io::ByteWriter& out) {
            const ResultadoPaquete res = online_paquete_server_1c(p, b.s, gl, gl, out);
            if (res == ResultadoPaquete::respondido) b.respuesta_completa = respuesta_completa(b.s);
            return res;
        },
        [&](std::span<const std::uint8_t> p, std::uint32_t ahora) {
            return online_paquete_client_1c(p, b.s, gl, gl, ahora);
        });
    // Unlike in the lobby, a loss ends the attempt for the host too, since no new client is
    // awaited.
    if (r == EventoRed::perdido) conexion_perdida(game());
}

void multijugador_online_espera3::on_draw(tb::Canvas& c) {
    Game& g = game();
    const ViewRect v = view_rect(world());
    c.draw_set_font(g.font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    draw_text_border(c, v.x + 24, v.y + 96, ui::texto(g, txt::lan_connecting), 3);
    draw_header(*this, c, ui::texto(g, txt::lan_title));
    cerrar_si_sale(g);
}

void multijugador_online_espera3::on_user_event(int n) {
    if (n != ev_back) return;
    cerrar_conexion(game());
    web::guardar_fondo_menu(game());
    world().room_goto(room::multijugador_online_espera);
}

// ---- rooms ----------------------------------------------------------------------------------

namespace {
// `populate` is a plain function pointer, so the lambdas passed in cannot capture anything; they
// get the world as an argument.
tb::RoomDef sala(std::string_view name, void (*populate)(tb::World&)) {
    tb::RoomDef d;
    d.name = std::string(name);
    d.populate = populate;
    return d;
}
} // namespace

void register_lan_rooms(Game& game) {
    tb::World& w = game.world;
    w.add_room(sala(room::multijugador_online_espera2,
                    [](tb::World& wd) { (void)wd.create<multijugador_online_espera2>(0, 0); }));
    w.add_room(sala(room::multijugador_transferir_skin,
                    [](tb::World& wd) { (void)wd.create<multijugador_transferir_skin>(0, 0); }));
    w.add_room(sala(room::multijugador_online_espera3,
                    [](tb::World& wd) { (void)wd.create<multijugador_online_espera3>(0, 0); }));
    // The role choice gets no room here; it is offered as a hook that creates the object in the
    // world it is given.
    game.hooks.crear_multijugador_online_espera = [](tb::World& wd) {
        return wd.create<multijugador_online_espera>(0, 0);
    };
    game.hooks.room_extras[std::string(room::select_level)].push_back(
        [](tb::World& wd) { (void)wd.create<select_level_lan>(0, 0); });
    enchufar_partida_lan(game);
}

} // namespace game
