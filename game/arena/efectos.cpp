/*
 * Short-lived visual effects that end themselves by alarm or by fading out. The splinter effects
 * share one cycle: `empezar` sets the picture and the first timer, `on_step` moves, ages and emits
 * particles, and the second timer removes the effect. Their randomness comes from the cosmetic
 * stream. The sweat drops keep a handle to a combatant and are drawn wherever it is now.
 */
#include "game/arena/efectos.hpp"

#include "engine/core/maths.hpp"
#include "game/fight/player_model.hpp"

namespace game {

// ---- splinters and shards ----------------------------------------------------------------------

void efecto_astillas_base::empezar(tb::SpriteId picture) {
    picture_ = picture;
    depth = -50;
    // 30 frames of 3 a frame: never more than 90 alive, so the list never grows after this.
    particulas_.reserve(90);
    alarm[timer_emitir] = 30;
}

void efecto_caja_madera_astillas::on_create() {
    empezar(game().sprite("spr_astilla_madera"));
}

void efecto_diamante_destrozado::on_create() {
    empezar(game().sprite("spr_esquirla_diamante"));
}

void efecto_astillas_base::on_step() {
    tb::Random& r = world().cosmetic_rng();
    for (Particula& p : particulas_) {
        p.x += tb::lengthdir_x(5, p.dir);
        p.y += tb::lengthdir_y(5, p.dir);
        // The turn is 0 to 20 degrees a frame, so a particle never spins backwards.
        p.angulo += 10 + r.random_range(-10, 10);
        ++p.edad;
    }
    std::erase_if(particulas_, [](const Particula& p) { return p.edad >= vida_particula; });
    // New particles come after the ageing pass, so they are first drawn at age 0, at the spot
    // where they were made.
    if (emitiendo == 1)
        for (int i = 0; i < 3; ++i)
            particulas_.push_back({x, y, r.random(360), r.random(360), 0});
}

void efecto_astillas_base::on_alarm(int i) {
    if (i == timer_emitir) {
        emitiendo = 0;
        alarm[timer_fin] = 60;
    } else if (i == timer_fin) {
        particulas_.clear();
        instance_destroy();
    }
}

void efecto_astillas_base::on_draw(tb::Canvas& c) {
    for (const Particula& p : particulas_) {
        // Opacity rises from 0 to 1 over the first half of its life and falls back to 0.
        const double t = static_cast<double>(p.edad) / (vida_particula - 1);
        // Age 0 gives 0 and age 29, the last one drawn, gives 0 again; dividing by life minus 1
        // makes the fade end exactly there.
        const double a = t < 0.5 ? t * 2 : (1 - t) * 2;
        c.draw_sprite_ext(picture_, 0, p.x, p.y, 1, 1, p.angulo, tb::c_white, a);
    }
}

// ---- flash
// ---------------------------------------------------------------------------------------

void flash::on_create() {
    depth = -50;
    alarm[0] = frames;
}

void flash::on_alarm(int) {
    instance_destroy();
}

void flash::on_draw(tb::Canvas& c) {
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
    c.draw_rectangle(0, 0, world().room_width, world().room_height, false);
}

// ---- sweat drops
// ---------------------------------------------------------------------------------

void gotas_sudor::on_create() {
    // The count includes this new object, hence more than 1.
    if (world().count<gotas_sudor>() > 1) {
        instance_destroy();
        return;
    }
    sprite_index = game().sprite("spr_gotas_sudor");
    image_speed = 0;
    depth = -50;
    if (x > world().room_width / 2) espejo = -1;
    if (auto* p = world().nearest<player_model>(x, y)) objetivo = p->id();
}

void gotas_sudor::on_step() {
    centesimas -= 5;
    // From 100 in steps of 5, the last opacity drawn is 0.10; the 19th step reaches 5 and removes
    // the drops.
    if (centesimas < 10) instance_destroy();
}

void gotas_sudor::on_draw(tb::Canvas& c) {
    // The handle is looked up on each draw, so a combatant that has gone simply leaves nothing to
    // draw.
    if (auto* p = world().get(objetivo))
        c.draw_sprite_ext(sprite_index, 0, p->x, p->y, espejo, 1, 0, tb::c_white,
                          centesimas / 100.0);
}

} // namespace game
