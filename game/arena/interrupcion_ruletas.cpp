/*
 * Drives a prize reel from its spin to its payout, with the motion done inside the drawing step.
 * The reel turns at a constant speed until a combatant's touch sets bajar and stores the claimant;
 * each drawn frame then slows it until avanzar stops it and sets the payout alarm. The host or
 * offline game pays and destroys the reel, and the destroy step resumes the match once no other
 * reel remains.
 */
#include "game/arena/interrupcion_ruletas.hpp"

#include <cmath>

#include "game/arena/bola_pinchos.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/fight/player_model.hpp"
#include "game/online/registro/extras.hpp"

namespace game {

namespace {
// collides_with returns a view of this array, so it must outlive every reel.
const std::array<tb::KindId, 1> combatientes{player_model::kind_info.id};
constexpr tb::Color tinta = tb::make_color_rgb(0x1b, 0x1b, 0x24);

void parar_sonido(Game& g) {
    g.audio().stop(g.sound("sfx_ruleta"));
}
} // namespace

int bolas_del_premio(std::string_view modo) {
    return modo == "2J-Combate-Online" ? 7 : 20;
}

void interrupcion3::on_create() {
    // A refused reel is destroyed by the registry; its destroy step hands the match back once
    // no reel is left.
    if (!interrupcion_admitida(*this, *this, 8, false)) return;
    Game& g = game();
    set_shape(tb::Shape::box(-50, -50, 50, 50));
    depth = -80;
    // The order must match k as pagar reads it: spike balls, ring, confusion. The fallback colours
    // in on_draw follow the same order.
    premio = {g.sprite("spr_premio_pinchos"), g.sprite("spr_premio_anillo"),
              g.sprite("spr_premio_confusion")};
    sprite_index = g.sprite("spr_ruleta_marco");
}

void interrupcion3::avanzar() {
    // Only whole pixels count, so a speed of 1.9 moves 1 px. At the full speed of 10 a picture
    // takes 17 positions from -80 to 80, then the next prize enters at -80.
    i += static_cast<int>(std::floor(vel.value()));
    if (i > ventana_ruleta) {
        i = -ventana_ruleta;
        k = (k + 1) % 3;
    }
    // A slow reel with its picture above the window creeps down 1 px a frame and snaps to 0 from
    // -3. If the picture is already lower, say at 50, it jumps back to 0 with the same prize. The
    // test on vel keeps a stopped reel from setting the alarm again.
    if (vel != 0 && i > -4 && vel < 1.2) {
        vel = 0;
        i = 0;
        parar_sonido(game());
        alarm[timer_pago] = 120;
    }
}

void interrupcion3::on_draw(tb::Canvas& c) {
    Game& g = game();
    const tb::SoundId s = g.sound("sfx_ruleta");
    // The reels share this sound. When one stops it, another that is still turning finds it silent
    // and starts it again.
    if (vel != 0 && !g.audio().is_playing(s)) g.play(s);
    const double cx = x + decax, cy = y + decay;
    c.draw_set_color(tb::c_white);
    c.draw_rectangle(cx - 50, cy - 50, cx + 50, cy + 50, false);
    const tb::SpriteId p = premio[static_cast<std::size_t>(k)];
    // The picture is cut to the window as it scrolls down: at i = 30 its top 50 rows are drawn 30
    // px lower, at i = -30 its bottom 50 rows are drawn at the window's top.
    const double top = cy - ventana_ruleta / 2.0, left = cx - ventana_ruleta / 2.0;
    if (p != tb::no_sprite) {
        if (i > 0)
            c.draw_sprite_part(p, 0, 0, 0, ventana_ruleta, ventana_ruleta - i, left, top + i);
        else
            c.draw_sprite_part(p, 0, 0, -i, ventana_ruleta, ventana_ruleta + i, left, top);
    } else {
        // Without its pictures a prize shows as a coloured band in the window.
        constexpr std::array<tb::Color, 3> bandas{tb::make_color_rgb(0x8c, 0x8c, 0x96),
                                                  tb::make_color_rgb(0xf2, 0x8c, 0x28),
                                                  tb::make_color_rgb(0x8e, 0x54, 0xc9)};
        c.draw_set_color(bandas[static_cast<std::size_t>(k)]);
        const double y1 = i > 0 ? top + i : top,
                     y2 = i > 0 ? top + ventana_ruleta : top + ventana_ruleta + i;
        c.draw_rectangle(left, y1, left + ventana_ruleta, y2, false);
    }
    avanzar();
    if (sprite_index != tb::no_sprite) {
        c.draw_sprite(sprite_index, 0, cx, cy);
    } else {
        c.draw_set_color(tinta);
        c.draw_rectangle(cx - 50, cy - 50, cx + 50, cy + 50, true);
    }
    c.draw_set_color(tb::c_white);
    // From 10 down to 1 this takes about 90 frames. Speed never reaches 0 here; only the stop test
    // in avanzar sets that.
    if (bajar == 1 && vel > 1) vel -= 0.1;
}

void interrupcion3::on_collision(tb::Instance& other) {
    if (bajar == 1) return;
    auto* p = dynamic_cast<player_model*>(&other);
    if (!p) return;
    bajar = 1;
    amigo = p->id();
    // The knock moves the drawing only, against the toucher's motion, for 10 frames: an hspeed of
    // 5 shifts it 10 px to the left. The reel's own x and y stay put.
    decax = -2 * p->hspeed;
    decay = -2 * p->vspeed;
    alarm[timer_golpe] = 10;
}

void interrupcion3::on_alarm(int n) {
    if (n == timer_golpe) {
        decax = decay = 0;
    } else if (n == timer_pago && en_host_u_offline(global())) {
        pagar();
    }
}

void interrupcion3::pagar() {
    tb::World& w = world();
    if (k == 0) {
        const int n = bolas_del_premio(global().modo_juego_nombre);
        for (int b = 0; b < n; ++b)
            w.create<objeto_bola_pinchos>(-200, -200);
    } else if (auto* p = w.get<player_model>(amigo); p && p->powerup == 0) {
        // The claimant may be gone by now or hold another power; the prize is then lost, but the
        // reel still goes.
        if (k == 1) {
            p->dar_anillo();
        } else {
            p->dar_confusion();
        }
    }
    instance_destroy(); // the last reel hands the match back as it goes
}

void interrupcion3::on_destroy() {
    delete_from_array(*this);
    parar_sonido(game());
    // This reel has already left the queries: none left means it was the last.
    if (en_host_u_offline(global()) && !world().any<interrupcion3>())
        reanudar_interrupcion(world());
}

std::span<const tb::KindId> interrupcion3::collides_with() const {
    return combatientes;
}

void interrupcion3::hash_state(tb::StateHasher& h) const {
    hash_sincronizado(h);
    h.field("k", k);
    h.field("i", i);
    h.field("vel", vel.value());
    h.field("bajar", bajar);
}

std::uint16_t interrupcion3::extra_a_enviar() const {
    return empaquetar_premio(k);
}

void interrupcion3::aplicar_extra(std::uint16_t extra) {
    if (auto v = desempaquetar_premio(extra)) k = *v;
}

} // namespace game
