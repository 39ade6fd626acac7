#include "game/frontend/comun.hpp"

#include <string>

#include "engine/io/lan.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/rooms.hpp"

namespace game {

std::string texto(const Game& g, int id) {
    return g.texts.texto_idioma(g.global.idioma, id);
}

void preparar_sala_menu(Object& screen) {
    Game& g = screen.game();
    tb::World& w = g.world;
    w.room_width = g.global.game_width;
    w.room_height = g.global.game_height;
    tb::BackgroundLayer fondo;
    fondo.sprite = g.sprite("bg_menu");
    fondo.x = g.global.bg_x_menu;
    fondo.y = g.global.bg_y_menu;
    fondo.hspeed = fondo.vspeed = 0.5;
    // Replaces whatever layers the room had with this single one, which is why guardar_fondo_menu
    // reads index 0.
    w.backgrounds.assign(1, fondo);
}

void guardar_fondo_menu(Object& screen) {
    const tb::World& w = screen.world();
    if (w.backgrounds.empty()) return;
    screen.global().bg_x_menu = w.backgrounds[0].x;
    screen.global().bg_y_menu = w.backgrounds[0].y;
}

void ganar_moneda(Global& g) {
    if (g.dinero < dinero_maximo) ++g.dinero;
}

void poner_banner_abajo(Game& g) {
    tb::io::Adverts* a = g.services.adverts;
    if (!g.is_android() || !a || !g.services.display) return;
    const int dw = g.services.display->display_width();
    const int dh = g.services.display->display_height();
    // On a display 1080 wide a banner of 320 starts at (1080 - 320) / 2 = 380.
    a->add_banner_at(g.global.publicidad_id, 0, (dw - a->banner_width()) / 2,
                     dh - a->banner_height() - 2);
}

bool envio_seguro(std::string_view url) {
    if (url.starts_with("https://")) return true;
    if (!url.starts_with("http://")) return false;
    std::string_view host = url.substr(7);
    host = host.substr(0, host.find('/'));
    if (host.starts_with('[')) {
        host = host.substr(1, host.find(']') == std::string_view::npos ? 0 : host.find(']') - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return host == "localhost" || tb::io::is_loopback_address(host);
}

int fecha_hoy(const Game& g) {
    const tb::io::LocalTime t =
        g.services.clock ? g.services.clock->local_time() : tb::io::LocalTime{};
    // Month and day get two digits each, so the numbers sort in date order.
    return t.year * 10000 + t.month * 100 + t.day;
}

void suplente(Game& g, const char* nombre, const char* atras) {
    if (g.world.room_id(nombre) != tb::no_room) return;
    tb::RoomDef d;
    d.name = nombre;
    // The name is copied into the callback, which is stored with the room and may run after the
    // caller's pointer is gone.
    d.populate = [atras = std::string(atras)](tb::World& w) {
        (void)w.create<placeholder_screen>(0, 0, atras);
        (void)w.create<ctrl_fade_out>(0, 0);
    };
    g.world.add_room(std::move(d));
}

} // namespace game
