/*
 * Drives a boss whose timers form a loop: each handler does one piece of work and arms what
 * follows, from ball wave to tridents, flings, bomb and back to the start. The orbiting balls and
 * the tridents look the boss up in the world instead of keeping a pointer, so they cope with it
 * being gone. Both also destroy themselves once the match has ended.
 */
#include "game/arena/boss1.hpp"

#include <algorithm>
#include <array>

#include "engine/core/maths.hpp"
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"

namespace game {

namespace {
constexpr std::array<tb::KindId, 1> tocados_boss1{efecto_bomba_onda_expansiva::kind_info.id};
// boss1_bola::on_collision casts its partner to player_model without a test, so another kind
// listed here would break that cast.
constexpr std::array<tb::KindId, 1> tocados_bola{player_model::kind_info.id};
constexpr int bolas_interiores = 9;
constexpr double velocidad_lanzada = 8, velocidad_tridente = 15;

/// The fling's target: player 1 first, else its ghost (the boss's own order for flings).
tb::Instance* objetivo_lanzar(const tb::World& w) {
    if (auto* p = w.first<player1>()) return p;
    return w.first<player1_regreso>();
}
} // namespace

// ---- boss 1 ------------------------------------------------------------------------------------

void boss1::on_alarm(int i) {
    boss_base::on_alarm(i);
    tb::World& w = world();
    switch (i) {
    case timer_ciclo:
        // Fifteen balls make 9 boss1b and 6 boss1b2; nine make boss1b only. Ten frames apart at 6
        // degrees a frame, the six sit 60 degrees apart and fill the circle. The last of fifteen
        // comes 60 + 14 * 10 = 200 frames from here, before the first trident at 300.
        npinchos = vidas2() == 0 ? 15 : 9;
        ipinchos = 0;
        alarm[timer_bolas] = 60;
        ntridentes = 12;
        itridentes = 0;
        alarm[timer_tridentes] = 300;
        break;
    case timer_bolas:
        if (ipinchos < npinchos) {
            if (ipinchos < bolas_interiores)
                w.create<boss1b>(x, y - 100);
            else
                w.create<boss1b2>(x, y - 100);
            ++ipinchos;
            alarm[timer_bolas] = 10;
        }
        break;
    case timer_tridentes:
        if (itridentes < ntridentes) {
            w.create<boss1c>(0, 0);
            // Counted after create, because the trident reads itridentes while it is being made:
            // the first sees 0, the twelfth 11. The waits then shrink from 69 to 58 frames.
            ++itridentes;
            alarm[timer_tridentes] = 70 - itridentes;
        } else {
            alarm[timer_lanzar] = 60;
        }
        break;
    case timer_lanzar:
        // Flung balls still in flight count too, so the bomb waits until no ball is left.
        if (w.any<boss1_bola>()) {
            lanzar();
            alarm[timer_lanzar] = 60;
        } else {
            alarm[timer_bomba] = 60;
        }
        break;
    case timer_bomba:
        w.create<objeto_bomba>(0, 0);
        alarm[timer_esperar_bomba] = 60;
        break;
    case timer_esperar_bomba:
        if (w.any<objeto_bomba>())
            alarm[timer_esperar_bomba] = 60;
        else
            alarm[timer_ciclo] = 60;
        break;
    default:
        break;
    }
}

void boss1::lanzar() {
    tb::World& w = world();
    tb::Instance* t = objetivo_lanzar(w);
    if (!t) return;
    boss1_bola* b = w.any<boss1b2>() ? static_cast<boss1_bola*>(w.nearest<boss1b2>(t->x, t->y))
                                     : w.nearest<boss1b>(t->x, t->y);
    // The nearest ball may be one already in flight; then nothing is flung and the next try comes
    // 60 frames later.
    if (b && b->girar == 1) b->lanzar_hacia(t->x, t->y);
}

void boss1::on_collision(tb::Instance& other) {
    if (other.is_a(efecto_bomba_onda_expansiva::kind_info.id)) golpe(&other);
}

std::span<const tb::KindId> boss1::collides_with() const {
    return tocados_boss1;
}

// ---- orbiting spike balls ----------------------------------------------------------------------

void boss1_bola::on_create() {
    if (fin_existe(world())) {
        instance_destroy();
        return;
    }
    sprite_index = game().sprite("spr_boss1_bola");
    set_shape(tb::Shape::circle(0, 0, 22));
    image_xscale = image_yscale = 0;
    image_alpha = 0;
    depth = 50;
}

void boss1b2::on_create() {
    boss1_bola::on_create();
    if (is_destroyed()) return;
    sprite_index = game().sprite("spr_boss1_bola2");
    rad = 144;
    paso = -6;
}

void boss1_bola::lanzar_hacia(double tx, double ty) {
    girar = 0;
    motion_set(tb::point_direction(x, y, tx, ty), velocidad_lanzada);
}

void boss1_bola::on_step() {
    tb::World& w = world();
    if (fin_existe(w)) {
        instance_destroy();
        return;
    }
    if (tocado == 1) {
        w.create<efecto_bola_pinchos>(x, y);
        instance_destroy();
        return;
    }
    if (girar == 1) {
        if (const boss1* b = w.first<boss1>()) {
            angle += paso;
            if (angle > 360) angle -= 360;
            if (angle < 0) angle += 360;
            image_angle += paso > 0 ? -2 : 2;
            // Position is set outright from the boss, so the orbit follows it; subtracting the
            // sine puts angle 90 above, since y grows downwards.
            x = b->x + rad * tb::dcos(angle);
            y = b->y - rad * tb::dsin(angle);
        }
    } else if (x < 0 || x > w.room_width || y < -64 || y > w.room_height + 64) {
        instance_destroy();
    }
}

void boss1_bola::on_draw(tb::Canvas& c) {
    if (trans1 == 0) {
        // f is taken before the count goes up, so five draws give 0, 0.2, 0.4, 0.6 and 0.8, and
        // the ball keeps 0.8.
        const double f = 0.2 * trans2;
        image_xscale = image_yscale = f;
        image_alpha = f;
        if (++trans2 >= 5) trans1 = 1;
    }
    draw_self(c);
}

void boss1_bola::on_collision(tb::Instance& other) {
    // The combatant breaks apart on its own touch of the deadly class; the ball pops on its
    // next step, so the touch is seen from both sides in this frame.
    const auto* p = static_cast<const player_model*>(&other);
    if (girar == 0 && p->despedazarse == 0) tocado = 1;
}

std::span<const tb::KindId> boss1_bola::collides_with() const {
    return tocados_bola;
}

void boss1_bola::hash_state(tb::StateHasher& h) const {
    h.field("angle", angle);
    h.field("girar", girar);
    h.field("trans2", trans2);
}

// ---- trident -----------------------------------------------------------------------------------

void boss1c::on_create() {
    tb::World& w = world();
    if (fin_existe(w)) {
        instance_destroy();
        return;
    }
    sprite_index = game().sprite("spr_tridente");
    image_angle = 180; // prongs down
    set_shape(tb::Shape::box(-10, -60, 10, 64));
    depth = 40;
    if (const boss1* b = w.first<boss1>()) restar = b->itridentes;
    // Later tridents drop sooner: 45 frames for the first, 45 - 22 = 23 for the twelfth; the min
    // keeps the delay at 3 or more.
    alarm[0] = 45 - std::min(42, 2 * restar);
    y = -100;
    vspeed = velocidad_tridente;
    if (const tb::Instance* t = objetivo_boss(w)) x = t->x;
}

void boss1c::on_step() {
    tb::World& w = world();
    if (fin_existe(w)) {
        instance_destroy();
        return;
    }
    if (seguir == 1) {
        // From -100 at 15 a frame, ten moves reach 50, which does not pass the test, and the
        // eleventh stops it at 65.
        if (y > 50) vspeed = 0;
        if (const tb::Instance* t = objetivo_lanzar(w)) x = t->x;
    } else if (y > w.room_height + 100) {
        instance_destroy();
    }
}

void boss1c::on_alarm(int i) {
    if (i != 0) return;
    // Timers fire before the update steps, so x stays where the previous frame's step left it.
    seguir = 0;
    vspeed = velocidad_tridente;
}

void boss1c::hash_state(tb::StateHasher& h) const {
    h.field("seguir", seguir);
    h.field("restar", restar);
}

} // namespace game
