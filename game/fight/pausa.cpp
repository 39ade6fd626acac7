#include "game/fight/pausa.hpp"

#include "game/fight/partida.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {
constexpr int txt_pausa = 85, txt_continuar = 86, txt_salir = 87;
} // namespace

void abrir_pausa(tb::World& w) {
    w.after_draw([&w] {
        if (!w.any<pausa>()) w.create<pausa>(0, 0);
    });
}

pausa::~pausa() {
    liberar_fondo();
}

void pausa::liberar_fondo() {
    if (fondo != tb::no_sprite) {
        world().canvas().sprite_delete(fondo);
        fondo = tb::no_sprite;
    }
}

void pausa::on_create() {
    depth = -500;
    // 1. The picture of the frame: the view's width, the arena's height.
    const Vista v = vista(world());
    fondo = world().canvas().sprite_create_from_screen(0, 0, static_cast<int>(v.ancho),
                                                       world().room_height, 0, 0);
    // 2. Everything else stands still; the music is left alone.
    world().suspend_all_except(id());
}

void pausa::on_draw(tb::Canvas& c) {
    Game& g = game();
    const Vista v = vista(world());
    const double H = world().room_height;
    if (fondo != tb::no_sprite) c.draw_sprite(fondo, 0, v.izq, 0);
    // The veil covers the view itself, wherever it stands in the arena.
    c.draw_set_color(tb::c_black);
    c.draw_set_alpha(0.5);
    c.draw_rectangle(v.izq, 0, v.der(), H, false);
    c.draw_set_alpha(1);
    c.draw_set_font(g.font("fnt_ready_go"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    draw_text_border(c, v.centro(), 150, texto_partida(g, txt_pausa), 4);
    c.draw_set_halign(tb::HAlign::Left);
    if (draw_botonXL(g, c, v.centro(), 400, texto_partida(g, txt_continuar))) {
        instance_destroy();
        return;
    }
    if (draw_botonXL(g, c, v.centro(), 500, texto_partida(g, txt_salir))) {
        // Leaving judges and posts nothing.
        g.audio().stop_all();
        world().room_goto(global().modo_juego_nombre == "Aventura" ? "rm_menu_aventura2"
                                                                   : "rm_titlescreen");
    }
}

void pausa::on_destroy() {
    liberar_fondo();
    world().resume_all();
}

} // namespace game
