/*
 * Runs the spike ball from its placement to its pop. The update step carries jugar from 0 through
 * 0.5 to 1, the drawing step aims a gravity that the world's motion phase applies in the next
 * frame, and the collision handler bounces the ball, counts contacts with other balls or destroys
 * it. So the drawing step changes game state. The random draws come from the replay stream, so
 * their number and order matter.
 */
#include "game/arena/bola_pinchos.hpp"

#include "engine/core/maths.hpp"
#include "game/arena/items.hpp"
#include "game/arena/paredes.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"

namespace game {

namespace {
const std::array<tb::KindId, 7> tocados{
    objeto_rebotador::kind_info.id,         objeto_bola_pinchos::kind_info.id,
    borde_pantalla_solido::kind_info.id,    borde_pantalla_solidoBE::kind_info.id,
    bloque_colision_powerup1::kind_info.id, efecto_bomba_onda_expansiva::kind_info.id,
    borde_pantalla_solido2::kind_info.id};

// Leaves alone a speed that rounding in set_speed(8) put a hair above 8, which would otherwise be
// rescaled in every frame.
constexpr double tolerancia = 1e-9;

bool libre(const objeto_bola_pinchos& b, tb::World& w, bool con_bolas) {
    return w.place_free(b, b.x, b.y) &&
           !(con_bolas && w.place_meeting(b, b.x, b.y, objeto_bola_pinchos::kind_info.id));
}

// The ball's push-outs count the other spike balls as solid too: two balls locked together
// are what the 80 px push is for, and neither is solid for anybody else. Moves 1 px at a time
// along `dir` until free, at most `max_px`. After the end of the match only the walls count,
// so balls left touching each other stay where they stopped.
void salir(objeto_bola_pinchos& b, double dir, int max_px) {
    tb::World& w = b.world();
    const bool con_bolas = !fin_existe(w);
    for (int i = 0; i < max_px && !libre(b, w, con_bolas); ++i) {
        b.x += tb::lengthdir_x(1, dir);
        b.y += tb::lengthdir_y(1, dir);
    }
}
} // namespace

void objeto_bola_pinchos::on_create() {
    dni = 6;
    if (!add_to_array(*this)) return;
    sprite_index = game().sprite("spr_objeto_bola_pinchos");
    image_speed = 0;
    set_shape(tb::Shape::circle(0, 0, 22));
    depth = 100;
    angle = world().rng().irandom(359);
    rotsign = world().rng().choose({-1.0, 1.0});
    const Global& g = global();
    const bool contrareloj =
        g.modo_juego_nombre == "1J-Contrareloj" || g.modo_juego_nombre == "2J-Contrareloj";
    if (!contrareloj && g.aventura_ITpinchos == 0) alarm[timer_vida] = 600;
}

void objeto_bola_pinchos::on_step() {
    tb::World& w = world();
    if (jugar == 0) {
        // One try a frame, in two statements so the draws keep a fixed order. A 603 px high room
        // gives y = -40 or 643; a solid there leaves jugar at 0 and the next frame tries again.
        const double px = w.rng().random(w.room_width);
        const double py = w.rng().choose({-40.0, w.room_height + 40.0});
        if (w.place_free(*this, px, py)) {
            x = px;
            y = py;
            jugar = 0.5;
        }
        return;
    }
    if (jugar == 0.5) {
        if (ready_de(w) <= 0) jugar = 1;
        return;
    }
    envolver(*this, ancho_imagen(*this), alto_imagen(*this));
    // Once the match has ended the ball stops for good (its drawing step holds it still).
    if (!fin_existe(w)) {
        if (hspeed == 0) hspeed = velocidad_inicial(w.rng());
        if (vspeed == 0) vspeed = velocidad_inicial(w.rng());
    }
    if (x == xprevious && y == yprevious)
        ++parao;
    else
        parao = 0;
    // The count is not reset here, so random(360) is drawn in every step above 30, even when salir
    // finds the ball free and leaves it in place.
    if (parao > 30) salir(*this, w.rng().random(360), 8);
}

void objeto_bola_pinchos::on_draw(tb::Canvas& c) {
    angle += speed() * rotsign;
    c.draw_sprite_ext(sprite_index, 0, x, y, 1, 1, angle, tb::c_white, 1);
    tb::World& w = world();
    const bool fin = fin_existe(w);
    if (jugar == 1 && !fin) {
        const tb::Instance* objetivo = nullptr;
        if (global().aventura_proteger == 0)
            objetivo = w.nearest<player_model>(x, y);
        else
            objetivo = w.nearest<objeto_rebotador>(x, y);
        // Without a target the last pull stays in force. The cap acts after motion, so a ball at 8
        // pulled straight ahead moves 8.01 px in the next frame before it is cut back.
        if (objetivo) {
            gravity = 0.01;
            gravity_direction = tb::point_direction(x, y, objetivo->x, objetivo->y);
            if (speed() > 8 + tolerancia) set_speed(8);
        }
    }
    if (fin) {
        hspeed = 0;
        vspeed = 0;
        // Gravity goes too, or the next motion phase would set the ball moving again.
        gravity = 0;
    }
}

void objeto_bola_pinchos::on_alarm(int i) {
    if (i == timer_vida) instance_destroy();
    if (i == timer_contacto) t_parche_colision = 0;
}

void objeto_bola_pinchos::on_collision(tb::Instance& other) {
    Game& g = game();
    const tb::SoundId pinchos = g.sound("sfx_spikes");
    const auto sonar = [&] {
        if (speed() > 2 && !g.audio().is_playing(pinchos)) g.play(pinchos);
    };
    if (other.is_a(bloque_colision_powerup1::kind_info.id) ||
        other.is_a(efecto_bomba_onda_expansiva::kind_info.id)) {
        instance_destroy();
    } else if (other.is_a(borde_pantalla_solido::kind_info.id)) {
        hspeed = -hspeed;
        sonar();
    } else if (other.is_a(borde_pantalla_solidoBE::kind_info.id)) {
        alejarse_de(*this, other);
        sonar();
    } else if (other.is_a(borde_pantalla_solido2::kind_info.id)) {
        vspeed = -vspeed;
    } else if (other.is_a(objeto_rebotador::kind_info.id)) {
        sonar();
        regla_rebote(*this, other);
    } else if (other.is_a(objeto_bola_pinchos::kind_info.id)) {
        regla_rebote(*this, other);
        // Each contact rearms the timer, so the count clears only after a gap: touched in frame
        // 10, it reads 1 in frame 11, and without a new touch then it fires in frame 12.
        alarm[timer_contacto] = 2;
        // The 21st contact pushes, and so does each later one until the timer clears the count.
        if (++t_parche_colision > 20) salir(*this, world().rng().irandom(359), 80);
    }
}

std::span<const tb::KindId> objeto_bola_pinchos::collides_with() const {
    return tocados;
}

void objeto_bola_pinchos::hash_state(tb::StateHasher& h) const {
    h.field("jugar", jugar);
    h.field("parao", parao);
    h.field("gravity", gravity);
    h.field("t_parche_colision", t_parche_colision);
    hash_sincronizado(h);
}

void objeto_bola_pinchos::on_destroy() {
    world().create<efecto_bola_pinchos>(x, y);
    delete_from_array(*this);
}

void efecto_bola_pinchos::on_create() {
    sprite_index = game().sprite("spr_objeto_bola_pinchos");
    image_speed = 0;
    depth = -50;
}

void efecto_bola_pinchos::on_step() {
    // Whole hundredths avoid adding up rounding errors: 18 steps go from 95 to 10, and the 19th
    // reaches 5 and destroys the effect.
    centesimas -= 5;
    image_xscale = image_yscale = image_alpha = centesimas / 100.0;
    if (centesimas < 10) instance_destroy();
}

} // namespace game
