/*
 * Runs a tug of war between player 2, caged on the left, and player 1, caged on the right, with a
 * spiked column between them. Pulls away from the column change one shared offset, ventaja, which
 * moves both players and both cages together. The step alternates between reading pulls and
 * putting everything back at its shifted place, and ends the event once either player is missing
 * or breaking. On a LAN client the offset comes from the host instead of from local pulls.
 */
#include "game/arena/interrupcion_sogatira.hpp"

#include <cmath>

#include "game/arena/efectos.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "game/online/registro/extras.hpp"

namespace game {

namespace {
constexpr tb::Color gris_humo = tb::make_color_rgb(128, 128, 128);

// Offsets from a cage's centre, then the horizontal and vertical scale of one wall piece.
struct Muro {
    double dx, dy, xs, ys;
};
// Top, left, bottom, right, by their top-left corners from the anchor.
// clang-format off
constexpr std::array<Muro, 4> muros{{
    {-178, -178, 3, 1},
    {-178, -178, 1, 3},
    {-178,   78, 3, 1},
    {  78, -178, 1, 3},
}};
// clang-format on

bool rota(const player_model* p) {
    // A missing player counts as broken, so the callers can use both pointers once this has
    // returned false.
    return !p || p->despedazarse != 0;
}
} // namespace

// ---- pull rule ---------------------------------------------------------------------------------

int cambio_tirones(bool tira2, bool tira1, double beneficia1, double beneficia2) {
    // The numbers cross over: beneficia1 weighs the pulls of player 2, who drags to the left, and
    // beneficia2 those of player 1. A pull by player 2 at weight 1.5 gives -15; two pulls at
    // weight 1 cancel out.
    int cambio = 0;
    if (tira2) cambio -= static_cast<int>(std::floor(10 * beneficia1));
    if (tira1) cambio += static_cast<int>(std::floor(10 * beneficia2));
    return cambio;
}

// Whoever has fewer pulls has no effect at all until the counts are level. With 16 pulls against
// 10 the weights are 1.5 and 0; at 16 each, both are 1.5. The bonus starts at the 16th pull.
Pesos pesos_tirones(int nclicks1, int nclicks2) {
    Pesos p;
    if (nclicks1 > nclicks2) {
        p = {1, 0};
    } else if (nclicks1 < nclicks2) {
        p = {0, 1};
    } else {
        p = {1, 1};
    }
    if (nclicks1 > 15) p.beneficia1 *= 1.5;
    if (nclicks2 > 15) p.beneficia2 *= 1.5;
    return p;
}

// ---- interrupcion6 -----------------------------------------------------------------------------

void interrupcion6::on_create() {
    if (!interrupcion_admitida(*this, *this, 15)) return;
    tb::World& w = world();
    depth = -40;
    // A waiting ghost comes back at once, with no life taken; player 2 first.
    if (!w.any<player2>())
        if (auto* g = w.first<player2_regreso>()) g->revivir();
    if (!w.any<player1>())
        if (auto* g = w.first<player1_regreso>()) g->revivir();
    const double ay = w.room_height / 2.0;
    const std::array<double, 2> anclas{w.room_width / 4.0, 3 * w.room_width / 4.0};
    std::size_t n = 0;
    for (double ax : anclas)
        for (const Muro& m : muros) {
            if (auto* p = w.spawn<interrupcion6b>(ax + m.dx, ay + m.dy)) {
                p->image_xscale = m.xs;
                p->image_yscale = m.ys;
                paredes[n] = p->id();
            }
            // The starting x is kept even if the wall could not be made, so both arrays stay
            // matched by index. Later moves add ventaja to this fixed value, so no error builds
            // up.
            paredes_x[n] = ax + m.dx;
            ++n;
        }
    columna = w.create<interrupcion6c>(w.room_width / 2.0, ay);
    // This comes after the ghosts' return, since colocar places only the players it finds.
    colocar();
    w.create<flash>(0, 0);
}

// Adding the same offset to both anchors keeps the players half a room apart. In a room 800 px
// wide, ventaja = -30 puts player 2 at 170 and player 1 at 570, nearer the column at 400.
void interrupcion6::colocar() {
    tb::World& w = world();
    const double ay = w.room_height / 2.0;
    if (auto* p = w.first<player2>()) {
        p->x = w.room_width / 4.0 + ventaja;
        p->y = ay;
        p->hspeed = p->vspeed = 0;
    }
    if (auto* p = w.first<player1>()) {
        p->x = 3 * w.room_width / 4.0 + ventaja;
        p->y = ay;
        p->hspeed = p->vspeed = 0;
    }
}

void interrupcion6::on_step() {
    // terminar leaves this object alive for a few more frames; without this test it would run
    // again on each of them.
    if (salir != 0) return;
    tb::World& w = world();
    player1* a = w.first<player1>();
    player2* b = w.first<player2>();
    if (rota(a) || rota(b)) {
        terminar();
        return;
    }
    ultima_x1 = a->x;
    ultima_x2 = b->x;
    const Global& gl = global();
    const tb::Input& in = input();
    const double ancla2 = w.room_width / 4.0 + ventaja, ancla1 = 3 * w.room_width / 4.0 + ventaja;
    // 1. Arming.
    if (in.keyboard_check_released(b->key_left)) rel1 = 1;
    if (in.keyboard_check_released(a->key_right)) rel2 = 1;
    // The LAN host also arms player 2 by position, once it stands more than 2 px left of its
    // anchor.
    if (gl.modo_juego_nombre == "2J-Combate-Online" && !is_lan_client(gl) && b->x < ancla2 - 2)
        rel1 = 1;
    // Against the CPU, player 2 is armed on every step, so its position alone decides whether it
    // pulls.
    if (gl.modo_juego_nombre == "2J-Combate-CPU") rel1 = 1;
    if (game().is_android())
        for (int dev = 0; dev < 2; ++dev)
            if (in.device_released(dev, tb::MouseButton::Left))
                (in.device_gui_x(dev) < gl.game_width / 2.0 ? rel1 : rel2) = 1;
    // 2. The pull cycle.
    if (turno == 0) {
        // A pull is a step away from the column, measured from the anchor as already shifted by
        // ventaja. The state moves on to 2 even when nobody has pulled.
        const bool tira2 = b->x < ancla2 && rel1 == 1;
        const bool tira1 = a->x > ancla1 && rel2 == 1;
        Game& g = game();
        const tb::SoundId cuerda = g.sound("sfx_rope");
        if (tira2) {
            rel1 = 0;
            ++nclicks1;
        }
        if (tira1) {
            rel2 = 0;
            ++nclicks2;
        }
        if ((tira1 || tira2) && !g.audio().is_playing(cuerda)) g.play(cuerda);
        if (tira2) w.create<gotas_sudor>(b->x, b->y);
        if (tira1) w.create<gotas_sudor>(a->x, a->y);
        int cambio = cambio_tirones(tira2, tira1, beneficia1, beneficia2);
        // The client still counts pulls and shows rope sound and sweat, but must not move the
        // offset itself, or it would drift from the value the host sends.
        if (is_lan_client(gl)) cambio = 0;
        ventaja += cambio;
        turno = 2;
    } else if (turno == 2) {
        turno = 3;
        alarm[timer_volver] = 2;
        // Putting the players back on their anchors wipes out the distance they walked, so the
        // next pull has to be made anew. The walls move in the same step to stay around them.
        colocar();
        for (std::size_t i = 0; i < paredes.size(); ++i)
            if (auto* p = w.get(paredes[i])) p->x = paredes_x[i] + ventaja;
    }
    // 3. The weights, from this frame's counts.
    const Pesos p = pesos_tirones(nclicks1, nclicks2);
    beneficia1 = p.beneficia1;
    beneficia2 = p.beneficia2;
}

void interrupcion6::terminar() {
    tb::World& w = world();
    for (tb::Handle h : paredes)
        if (auto* p = w.get(h)) p->instance_destroy();
    if (auto* c = w.get(columna)) {
        // The remains take over the column's place before it goes, so the spikes fade instead of
        // vanishing at once.
        w.create<interrupcion6c_die>(c->x, c->y);
        c->instance_destroy();
    }
    visible = false;
    salir = 1;
    const double ay = w.room_height / 2.0;
    // The smoke uses the last recorded positions because a player may no longer exist when the
    // event ends.
    game().particles.effect(tb::EffectKind::Smoke, ultima_x1, ay, tb::EffectSize::Large, gris_humo);
    game().particles.effect(tb::EffectKind::Smoke, ultima_x2, ay, tb::EffectSize::Large, gris_humo);
    alarm[timer_fin] = 5;
}

void interrupcion6::on_alarm(int i) {
    if (i == timer_volver && turno == 3) turno = 0;
    if (i == timer_fin) terminar_interrupcion(*this);
}

void interrupcion6::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    const player1* a = w.first<player1>();
    const player2* b = w.first<player2>();
    if (a && b) {
        const tb::SpriteId s = game().sprite("spr_cuerda_sogatira");
        for (const player_model* p :
             {static_cast<const player_model*>(a), static_cast<const player_model*>(b)}) {
            if (s != tb::no_sprite) {
                c.draw_sprite(s, 0, p->x, p->y + 29);
            } else {
                c.draw_set_color(tb::make_color_rgb(0x8a, 0x5a, 0x33));
                c.draw_circle(p->x, p->y + 29, 8, false);
            }
        }
        // Recorded here as well as in the step, so the smoke appears where the players were last
        // drawn.
        ultima_x1 = a->x;
        ultima_x2 = b->x;
    }
    c.draw_set_color(tb::c_white);
}

void interrupcion6::on_destroy() {
    delete_from_array(*this);
}

void interrupcion6::hash_state(tb::StateHasher& h) const {
    hash_sincronizado(h);
    h.field("ventaja", ventaja);
    h.field("turno", turno);
    h.field("nclicks1", nclicks1);
    h.field("nclicks2", nclicks2);
    h.field("salir", salir);
}

std::uint16_t interrupcion6::extra_a_enviar() const {
    return empaquetar_ventaja(ventaja);
}

void interrupcion6::aplicar_extra(std::uint16_t extra) {
    const int v = desempaquetar_ventaja(extra);
    // An offset beyond half the room is ignored and the old one stays: in a room 800 px wide, 400
    // is taken and 401 is not. Players and walls follow when the cycle next reaches state 2.
    if (std::abs(v) <= world().room_width / 2) ventaja = v;
}

// ---- cage wall ---------------------------------------------------------------------------------

void interrupcion6b::on_create() {
    set_shape(tb::Shape::box(0, 0, pieza_jaula, pieza_jaula));
    sprite_index = game().sprite("spr_pared_jaula");
    depth = -30;
}

void interrupcion6b::on_draw(tb::Canvas& c) {
    if (sprite_index != tb::no_sprite) {
        // The picture is repeated three times along the wall's long side instead of being
        // stretched; the plain rectangle below uses the scales directly.
        for (int i = 0; i < 3; ++i)
            c.draw_sprite(sprite_index, 0, x + (image_xscale > 1 ? i * pieza_jaula : 0),
                          y + (image_yscale > 1 ? i * pieza_jaula : 0));
        return;
    }
    c.draw_set_color(tb::make_color_rgb(0x8c, 0x8c, 0x96));
    c.draw_rectangle(x, y, x + pieza_jaula * image_xscale, y + pieza_jaula * image_yscale, false);
    c.draw_set_color(tb::c_white);
}

// ---- the column and its remains ----------------------------------------------------------------

void dibujar_pinchos_columna(Game& g, tb::Canvas& c, double x, double xs, double a) {
    const tb::SpriteId s = g.sprite("spr_pincho_columna");
    for (int i = 0; i < pinchos_columna; ++i) {
        // Heights count from the room's top, not from the column's y. Only the width follows xs,
        // so a widening column keeps its height.
        const double py = 36 + paso_pinchos * i;
        if (s != tb::no_sprite) {
            c.draw_sprite_ext(s, 0, x, py, xs, 1, 0, tb::c_white, a);
        } else {
            c.draw_set_alpha(a);
            c.draw_set_color(tb::make_color_rgb(0xe2, 0x3d, 0x28));
            c.draw_triangle(x - 24 * xs, py + 30, x + 24 * xs, py + 30, x, py - 36, false);
            c.draw_set_alpha(1);
        }
    }
    c.draw_set_color(tb::c_white);
}

void interrupcion6c::on_create() {
    // The shape is one spike step high and the vertical scale is the number of spikes. The drawing
    // spaces the spikes itself and does not read that scale.
    set_shape(tb::Shape::box(-20, -paso_pinchos / 2, 20, paso_pinchos / 2));
    image_yscale = pinchos_columna;
    depth = -20;
}

void interrupcion6c::on_draw(tb::Canvas& c) {
    const player1* a = world().first<player1>();
    const player2* b = world().first<player2>();
    if (a && b) {
        // The wide dark line goes first and the narrow light one over it, which leaves a dark edge
        // on the rope. The spikes are drawn last and cover it.
        c.draw_line_width_color(a->x, a->y + 29, b->x, b->y + 29, 8, tb::make_color_rgb(73, 49, 25),
                                tb::make_color_rgb(73, 49, 25));
        c.draw_line_width_color(a->x, a->y + 29, b->x, b->y + 29, 4,
                                tb::make_color_rgb(143, 103, 63), tb::make_color_rgb(143, 103, 63));
    }
    dibujar_pinchos_columna(game(), c, x, 1, 1);
}

void interrupcion6c_die::on_create() {
    depth = -20;
}

void interrupcion6c_die::on_draw(tb::Canvas& c) {
    // The spikes widen as they fade: at factor 0.5 they are twice as wide and half transparent.
    // The object goes once the factor falls below 0.1.
    dibujar_pinchos_columna(game(), c, x, 1 + (1 - factor.value()) * 2, factor.value());
    factor -= 0.05;
    if (factor < 0.1) instance_destroy();
}

} // namespace game
