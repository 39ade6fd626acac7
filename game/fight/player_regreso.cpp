/*
 * Keeps a side on the field between two lives, as a ghost moved by its player, the CPU routine or
 * network flags. The step parks a side that is out, stops once the match has ended, and otherwise
 * hands over to `paso_lado`, which tints, may revive early, then accelerates, caps, drags and
 * wraps. The draw step also carries the countdown and the timed revival. Both routes end in
 * `revivir`, which destroys the ghost, so its caller must return at once.
 */
#include "game/fight/player_regreso.hpp"

#include <string>

#include "engine/core/maths.hpp"
#include "game/arena/bosses.hpp"
#include "game/arena/paredes.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/seams.hpp"

namespace game {

namespace {
const std::array<tb::KindId, 2> paredes{borde_pantalla_solido::kind_info.id,
                                        borde_pantalla_solido2::kind_info.id};
const std::array<tb::KindId, 3> paredes_y_jefes{borde_pantalla_solido::kind_info.id,
                                                borde_pantalla_solido2::kind_info.id,
                                                boss_cuerpo::kind_info.id};
constexpr int vk_w = 'W', vk_a = 'A', vk_s = 'S', vk_d = 'D';
} // namespace

// ---- both ghosts -------------------------------------------------------------------------------

void player_regreso::on_create() {
    sprite_ = game().sprite("spr_player_regreso");
    sprite_index = sprite_;
    fuente_ = game().font("fnt_timer_death");
    set_shape(tb::Shape::box(figura_x1, figura_y1, figura_x2, figura_y2));
    depth = 50;
    image_blend = tinte_libre;
    image_alpha = 0.5;
    extra_tactil = game().is_android() ? 1 : 0.5;
    mouse_x2touch = input().mouse_x();
    mouse_y2touch = input().mouse_y();
    // The respawn key may still be held from the fight, and the steps test for a held key, so
    // without this the ghost could revive on its first clear step.
    input().keyboard_clear(tecla_revivir());
    if (vidas() < 0) aparcar();
}

void player_regreso::aparcar() {
    x = aparcado_x;
    y = aparcado_y;
}

bool player_regreso::libre() const {
    // Tests solids only; a boss body is not solid, so a ghost lying over one still counts as
    // clear.
    return world().place_free(*this, x, y);
}

void player_regreso::revivir() {
    crear_combatiente();
    instance_destroy();
}

void player_regreso::tenir(bool clear) {
    image_blend = clear ? tinte_libre : tinte_bloqueado;
    if (!clear) input().keyboard_clear(tecla_revivir()); // a press on red does not linger
}

void player_regreso::acelerar(bool u, bool d, bool l, bool r) {
    hspeed += 1.5 * (static_cast<int>(r) - static_cast<int>(l));
    vspeed += 1.5 * (static_cast<int>(d) - static_cast<int>(u));
}

void player_regreso::arrastre(bool u, bool d, bool l, bool r) {
    if (!r && hspeed > 0.5) hspeed -= 0.25;
    if (!l && hspeed < -0.5) hspeed += 0.25;
    if (!d && vspeed > 0.5) vspeed -= 0.25;
    if (!u && vspeed < -0.5) vspeed += 0.25;
}

void player_regreso::teclas(bool sumar, bool arrastrar) {
    const tb::Input& in = input();
    const bool u = in.keyboard_check(key_up), d = in.keyboard_check(key_down);
    const bool l = in.keyboard_check(key_left), r = in.keyboard_check(key_right);
    if (sumar) acelerar(u, d, l, r);
    if (arrastrar) arrastre(u, d, l, r);
}

void player_regreso::on_step() {
    // A parked ghost stays parked: the wrap would otherwise bring it back to the arena's edge.
    if (vidas() < 0) {
        aparcar();
        return;
    }
    if (fin_existe(world())) return;
    paso_lado();
}

void player_regreso::on_collision(tb::Instance& other) {
    tb::World& w = world();
    if (other.is_a(borde_pantalla_solido::kind_info.id)) {
        // Just the axis across the wall is stopped, so the ghost can slide along it. The push of
        // at most 8 px points towards the middle of the room: 0 is right, 270 down.
        hspeed = 0;
        w.move_contact_solid(*this, x < w.room_width / 2.0 ? 0 : 180, 8);
    } else if (other.is_a(borde_pantalla_solido2::kind_info.id)) {
        vspeed = 0;
        w.move_contact_solid(*this, y < w.room_height / 2.0 ? 270 : 90, 8);
    }
}

std::span<const tb::KindId> player_regreso::collides_with() const {
    return paredes;
}

void player_regreso::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(sprite_, 0, x, y, 1, 1, 0, image_blend, 0.5);
    c.draw_set_font(fuente_);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    c.draw_text_color(x, y, std::to_string(sec), image_blend, 0.5);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    // `ms` counts draws: the first drop comes on draw 62 and later ones every 61 draws, so 5
    // reaches 0 on draw 306. There the count holds, and the revival is tried on each draw until
    // the spot is clear.
    if (ms > 60) {
        ms = 0;
        sec -= 1;
    }
    if (sec == 0) {
        // A parked ghost (its side out of lives) never comes back.
        if (libre() && !fin_existe(world()) && vidas() >= 0) {
            revivir();
            return;
        }
    } else {
        ms += 1;
    }
    // In this mode `ia_luchas_volver` moves the left ghost from its step, so the pointer must not
    // steer it as well.
    if (lado == "R" || global().modo_juego_nombre != "2J-Combate-CPU") {
        mover_raton(*this);
        clicar_raton(*this, tecla_revivir());
    }
}

void player_regreso::hash_state(tb::StateHasher& h) const {
    h.field("sec", sec);
    h.field("ms", ms);
}

// ---- player1_regreso ---------------------------------------------------------------------------

void player1_regreso::on_create() {
    lado = "R";
    key_up = tb::vk_up;
    key_down = tb::vk_down;
    key_left = tb::vk_left;
    key_right = tb::vk_right;
    player_regreso::on_create();
}

// Only a negative count means out: at 0 the side still returns, and a missing controller also
// gives 0.
int player1_regreso::vidas() const {
    const CTRL_nivel* c = ctrl_nivel(world());
    return c ? c->vidas1 : 0;
}

void player1_regreso::crear_combatiente() {
    world().create<player1>(x, y);
}

void player1_regreso::paso_lado() {
    const bool cliente = is_lan_client(global());
    const bool clear = libre();
    tenir(clear);
    if (clear && !cliente && input().keyboard_check(tb::vk_enter)) {
        // This flag takes away the control picture over player 1's ghost; a revival by the count
        // leaves it as it was.
        if (CTRL_nivel* c = ctrl_nivel(world())) c->recordar_ctrls_P1R = 1;
        revivir();
        return;
    }
    // On the LAN client this ghost is the host's: the local keyboard does not steer it.
    if (!cliente) teclas(true, false);
    // The cap is 8 on the desktop and 16 on Android. Dragging after it makes a released key slow
    // the ghost at once: 8 becomes 7.75 in the same step.
    limitar_velocidad(*this, 16 * extra_tactil);
    if (!cliente) teclas(false, true);
    envolver(*this, figura_ancho, figura_alto);
}

void player1_regreso::on_collision(tb::Instance& other) {
    if (other.is_a(boss_cuerpo::kind_info.id)) {
        // Boss bodies are not solid: step back against the motion while touching one.
        const double d = direction() - 180;
        tb::World& w = world();
        // At most eight steps of one pixel a frame. Moving right gives -180 degrees, so x falls by
        // 1 each step; y is subtracted because it grows downwards. The heading has to be read
        // before the speeds are zeroed.
        for (int i = 0; i < 8 && w.place_meeting(*this, x, y, boss_cuerpo::kind_info.id); ++i) {
            x += tb::dcos(d);
            y -= tb::dsin(d);
        }
        hspeed = 0;
        vspeed = 0;
        return;
    }
    player_regreso::on_collision(other);
}

std::span<const tb::KindId> player1_regreso::collides_with() const {
    return paredes_y_jefes;
}

// ---- player2_regreso ---------------------------------------------------------------------------

void player2_regreso::on_create() {
    lado = "L";
    key_up = vk_w;
    key_down = vk_s;
    key_left = vk_a;
    key_right = vk_d;
    player_regreso::on_create();
}

int player2_regreso::vidas() const {
    const CTRL_nivel* c = ctrl_nivel(world());
    return c ? c->vidas2 : 0;
}

void player2_regreso::crear_combatiente() {
    world().create<player2>(x, y);
}

void player2_regreso::paso_lado() {
    const Global& g = global();
    const std::string& modo = g.modo_juego_nombre;
    const bool clear = libre();
    tenir(clear);
    if (clear && modo == "2J-Combate-Offline" && input().keyboard_check(tb::vk_space)) {
        if (CTRL_nivel* c = ctrl_nivel(world())) c->recordar_ctrls_P2R = 1;
        revivir();
        return;
    }
    const bool online = modo == "2J-Combate-Online";
    if (modo == "2J-Combate-CPU" || modo == "Aventura") {
        ia_luchas_volver(*this);
        // The routine may have revived the ghost, and a destroyed one must not be moved further.
        if (is_destroyed()) return;
    } else if (online) {
        // A tap counts on release and needs at least two steps: finger readings 0, 1, 1, 0 set
        // `press_and_release` on the second step and `bool_enter_online` on the fourth.
        if (press_and_release == 0 && dedo_en_pantalla_wifi == 1)
            press_and_release = 1;
        else if (press_and_release == 1 && dedo_en_pantalla_wifi == 0)
            bool_enter_online = 1;
        // Neither LAN revival tests for a clear spot.
        if (bool_enter_online == 1 || (is_lan_client(g) && input().keyboard_check(tb::vk_enter))) {
            revivir();
            return;
        }
        acelerar(bool_up_online != 0, bool_down_online != 0, bool_left_online != 0,
                 bool_right_online != 0);
    } else {
        teclas(true, false);
    }
    limitar_velocidad(*this, 16 * extra_tactil);
    if (online)
        arrastre(bool_up_online != 0, bool_down_online != 0, bool_left_online != 0,
                 bool_right_online != 0);
    else if (modo == "2J-Combate-CPU" || modo == "Aventura")
        arrastre(false, false, false, false); // nobody's keys hold the CPU's ghost
    else
        teclas(false, true);
    envolver(*this, figura_ancho, figura_alto);
}

void player2_regreso::hash_state(tb::StateHasher& h) const {
    player_regreso::hash_state(h);
    h.field("press_and_release", press_and_release);
    h.field("bool_enter_online", bool_enter_online);
}

} // namespace game
