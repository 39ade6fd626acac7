/*
 * Runs three timed interruptions of a fight: a rocket that aims and charges, a series of
 * fireworks, and a curse that combatants pass on by touch until its time runs out. Each is driven
 * by alarms and ends through `terminar_interrupcion`. The rocket's steering and braking and the
 * curse's countdown advance in `on_draw`, not in `on_step`. Only the host or an offline game arms
 * the rocket's aiming and breaks the curse's holder. Each object owns its particle trail and
 * empties it when destroyed.
 */
#include "game/arena/interrupcion_cazadores.hpp"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/maths.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/online/registro/extras.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {
// The `collides_with` methods return a span over this array, so it must outlive every call; a
// local array would leave the span dangling.
const std::array<tb::KindId, 1> combatientes{player_model::kind_info.id};
constexpr tb::Color gris = tb::make_color_rgb(128, 128, 128);
constexpr tb::Color morado = tb::make_color_rgb(55, 44, 103);

// clang-format off
const AspectoEstela humo_cohete{0.4, 0.6, 0.8, 0, {tb::make_color_rgb(131, 124, 124), tb::make_color_rgb(129, 125, 125), tb::make_color_rgb(127, 127, 127)}, {1, 0.7, 0.4}, 30, false};
// The rocket's smoke with a third of its life: at 5 particles a frame, about 50 are alive at once
// instead of about 150.
const AspectoEstela humo_fuego{0.4, 0.6, 0.8, 0, {tb::make_color_rgb(131, 124, 124), tb::make_color_rgb(129, 125, 125), tb::make_color_rgb(127, 127, 127)}, {1, 0.7, 0.4}, 10, false};
// Radii run from 6 to 10 px: 16 times 0.75 to 1.25, times 0.5.
const AspectoEstela chispas_maldicion{0.75, 1.25, 0.5, 2, {tb::make_color_rgb(89, 61, 165), tb::make_color_rgb(55, 44, 103), tb::make_color_rgb(62, 53, 102)}, {1, 0.7, 0.4}, 20, true};
// clang-format on

double velocidad(const tb::Instance& i) {
    return std::hypot(i.hspeed, i.vspeed);
}

/// The rocket's shake offsets by phase 0 to 3, times 2 px.
constexpr std::array<std::array<int, 2>, 4> temblores{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
} // namespace

// ---- interrupcion7 -----------------------------------------------------------------------------

void interrupcion7::on_create() {
    if (!interrupcion_admitida(*this, *this, 13)) return;
    sprite_index = game().sprite("spr_cohete");
    if (sprite_index == tb::no_sprite) set_shape(tb::Shape::box(-40, -14, 40, 14));
    depth = -900; // its trail shows in front of everything
    // Parks the rocket far outside the room until an entry is found.
    x = y = -1000;
    if (!buscar_entrada()) entrando = 1;
    // The 900 frames run from creation, so time spent looking for an entry shortens the rocket's
    // stay.
    alarm[timer_fin] = 900;
}

// Tries random spots 96 px above or below the room, at least 100 px from either side, and takes
// the first free one. If all tries fail, `entrando` stays 1 and `on_step` searches again on the
// next frame.
bool interrupcion7::buscar_entrada() {
    tb::World& w = world();
    tb::Random& r = w.rng();
    for (int n = 0; n < intentos_entrada_cohete; ++n) {
        const double cx = 100 + r.random(w.room_width - 200);
        const double cy = r.irandom(1) == 0 ? -96 : w.room_height + 96;
        if (w.place_free(*this, cx, cy)) {
            x = cx;
            y = cy;
            empezar(cy);
            return true;
        }
    }
    return false;
}

void interrupcion7::empezar(double ent_y) {
    tb::World& w = world();
    tb::Random& r = w.rng();
    entrando = 0;
    // Elsewhere the rocket never starts aiming by itself; its angle can be set through
    // `aplicar_extra`.
    if (en_host_u_offline(global())) alarm[timer_apuntar] = 60;
    const bool arriba = ent_y < w.room_height / 2.0;
    // Five headings 24 degrees apart, centred on straight down (270) for an entry from above and
    // on straight up (90) for one from below, so the rocket always heads into the room.
    constexpr std::array<int, 5> desde_arriba{222, 246, 270, 294, 318};
    constexpr std::array<int, 5> desde_abajo{42, 66, 90, 114, 138};
    const double dir =
        (arriba ? desde_arriba : desde_abajo)[static_cast<std::size_t>(r.irandom(4))];
    motion_set(dir, arriba ? 1 : 0.5);
    new_dir = dir;
    image_angle = 0;
}

void interrupcion7::on_step() {
    if (entrando == 1) (void)buscar_entrada(); // next frame's 200 tries
}

// Turns by plain comparison and never through 0/360: from 0 to 350 it climbs all 70 steps. A
// target that is not a multiple of 5 away makes it hover, as 245, 250, 245 for 247.
double interrupcion7::girar_hacia(double angulo, double objetivo) {
    if (objetivo < angulo) angulo -= 5;
    if (objetivo > angulo) angulo += 5;
    return angulo;
}

void interrupcion7::on_alarm(int i) {
    tb::World& w = world();
    Game& g = game();
    switch (i) {
    // With both players present one is drawn at random, with one it is that one, and with none the
    // search repeats in 10 frames. The direction is taken once, so the rocket does not follow a
    // target that moves afterwards.
    case timer_apuntar: {
        player1* a = w.first<player1>();
        player2* b = w.first<player2>();
        player_model* blanco = nullptr;
        if (a && b)
            blanco = w.rng().irandom(1) == 0 ? static_cast<player_model*>(a) : b;
        else
            blanco = a ? static_cast<player_model*>(a) : b;
        if (blanco) {
            new_dir = tb::point_direction(x, y, blanco->x, blanco->y);
            alarm[timer_prueba] = 10;
        } else {
            alarm[timer_apuntar] = 10;
        }
        break;
    }
    case timer_prueba: {
        // Polled every 10 frames while `on_draw` turns the picture. A difference above 350 is also
        // a near match, across the 0/360 seam: 355 against 2 gives 353.
        const double d = std::fabs(new_dir - image_angle);
        if (d < 10 || d > 350) {
            temblar = 1;
            g.play(g.sound("sfx_rocket"));
            alarm[timer_embestir] = 30;
        } else {
            alarm[timer_prueba] = 10;
        }
        break;
    }
    case timer_embestir:
        temblar = 0;
        // Charges along the angle shown, which may be a few degrees off `new_dir`.
        motion_set(image_angle, 10);
        g.particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Medium,
                           tb::make_color_rgb(64, 64, 64));
        fuego = 1;
        alarm[timer_frenar] = 30;
        break;
    case timer_frenar:
        bajar_speed = 1;
        break;
    case timer_fin:
        g.particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Large, gris);
        // Stops the timers numbered below `timer_fin`, so no aim or charge can start during the
        // ending. `timer_reanudar` is armed after the loop and ends the interruption one frame
        // later.
        for (int t = 0; t < timer_fin; ++t)
            alarm[t] = -1;
        bajar_speed = temblar = 0;
        hspeed = vspeed = 0;
        alarm[timer_reanudar] = 1;
        break;
    case timer_reanudar:
        terminar_interrupcion(*this);
        break;
    default:
        break;
    }
}

void interrupcion7::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    // Nothing below may run before the entry: the edge rules would pull the parked rocket into the
    // room.
    if (entrando == 1) return;
    estela_.dibujar(c, humo_cohete);
    if (sprite_index != tb::no_sprite) {
        draw_self(c);
    } else {
        c.draw_set_color(tb::make_color_rgb(0xe2, 0x3d, 0x28));
        c.draw_circle(x, y, 16, false);
        c.draw_set_color(tb::c_white);
    }
    // Braking takes 0.5 a frame off the charge speed of 10. Below 1 the rocket settles at a drift
    // of 0.5, its smoke stops, and the next aim follows in 30, 40 or 50 frames.
    if (bajar_speed == 1) {
        const double s = velocidad(*this) - 0.5;
        if (s < 1) {
            fuego = 0;
            set_speed(0.5);
            bajar_speed = 0;
            constexpr std::array<int, 3> esperas{20, 30, 40};
            if (en_host_u_offline(global()))
                alarm[timer_apuntar] = 10 + esperas[static_cast<std::size_t>(w.rng().irandom(2))];
        } else {
            set_speed(s);
        }
    }
    image_angle = girar_hacia(image_angle, new_dir);
    // The sides reflect the rocket, while the top and bottom wrap it round.
    if (x < 0) {
        x = 0;
        hspeed = -hspeed;
    } else if (x > w.room_width) {
        x = w.room_width;
        hspeed = -hspeed;
    }
    const double medio = sprite_index != tb::no_sprite ? 24 : 16;
    // The wrap also asks for outward movement; without that, a rocket just placed 96 px outside
    // would jump to the opposite edge instead of flying in.
    if (y < -medio && vspeed < 0) y = w.room_height + medio;
    if (y > w.room_height + medio && vspeed > 0) y = -medio;
    if (temblar == 1) {
        // Half steps hold each offset for two frames, and a full round of 8 frames adds up to no
        // displacement.
        temblar2 += 0.5;
        if (temblar2 >= 4) temblar2 = 0;
        const auto& t = temblores[static_cast<std::size_t>(temblar2)];
        x += 2 * t[0];
        y += 2 * t[1];
    }
    estela_.avanzar(humo_cohete);
    if (fuego == 1) estela_.emitir(w, humo_cohete, x, y, 5);
}

void interrupcion7::on_destroy() {
    delete_from_array(*this);
    game().play(game().sound("sfx_explosion"));
    estela_.vaciar();
}

void interrupcion7::hash_state(tb::StateHasher& h) const {
    hash_sincronizado(h);
    h.field("new_dir", new_dir);
    h.field("image_angle", image_angle);
    h.field("temblar", temblar);
    h.field("fuego", fuego);
}

std::uint16_t interrupcion7::extra_a_enviar() const {
    return empaquetar_rotacion(image_angle);
}

// Both angles are set, or `girar_hacia` would turn the picture away from the received angle on the
// next draw.
void interrupcion7::aplicar_extra(std::uint16_t extra) {
    image_angle = new_dir = desempaquetar_rotacion(extra);
}

// ---- interrupcion8 and its fireworks -----------------------------------------------------------

void interrupcion8::on_create() {
    alarm[timer_lanzar] = 10;
    alarm[timer_fin] = 600;
}

// The launch timer rearms itself even when the limit of live fireworks blocks a launch. After 600
// frames launching stops for good, and the end is tried every 30 frames until no firework is left.
void interrupcion8::on_alarm(int i) {
    tb::World& w = world();
    if (i == timer_lanzar && acabar == 0) {
        if (w.count<interrupcion8b>() < max_fuegos)
            w.create<interrupcion8b>(w.rng().random(w.room_width),
                                     w.rng().irandom(1) == 0 ? -16 : w.room_height + 16);
        // The gap is 20 frames plus a random part of up to 40.
        alarm[timer_lanzar] = 20 + static_cast<int>(std::floor(w.rng().random(40)));
    } else if (i == timer_fin) {
        acabar = 1;
        alarm[timer_lanzar] = -1;
        if (w.any<interrupcion8b>())
            alarm[timer_fin] = 30;
        else
            terminar_interrupcion(*this);
    }
}

void interrupcion8b::on_create() {
    if (!interrupcion_admitida(*this, *this, 14, false)) return;
    Game& g = game();
    g.play(g.sound("sfx_firework"));
    sprite_index = g.sprite("spr_fuego_artificial");
    if (sprite_index == tb::no_sprite) set_shape(tb::Shape::box(-20, -8, 20, 8));
    depth = -900;
    // One made above the middle flies down and one made below flies up, always across the whole
    // room.
    const bool abajo = y < world().room_height / 2.0;
    image_angle = abajo ? 270 : 90;
    vspeed = abajo ? 11 : -11;
}

void interrupcion8b::on_step() {
    // The direction is tested with the edge because a firework starts 16 px outside; the position
    // alone would remove it at birth.
    if ((vspeed > 0 && y > world().room_height) || (vspeed < 0 && y < 0)) instance_destroy();
}

void interrupcion8b::on_draw(tb::Canvas& c) {
    estela_.avanzar(humo_fuego);
    estela_.emitir(world(), humo_fuego, x, y, 5);
    estela_.dibujar(c, humo_fuego);
    if (sprite_index != tb::no_sprite) {
        draw_self(c);
    } else {
        c.draw_set_color(tb::make_color_rgb(0xf0, 0x6e, 0xa9));
        c.draw_circle(x, y, 9, false);
        c.draw_set_color(tb::c_white);
    }
}

// The firework only removes itself and shows the blast; nothing is done to the combatant here.
void interrupcion8b::on_collision(tb::Instance& other) {
    if (!other.is_a(player_model::kind_info.id)) return;
    Game& g = game();
    g.particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Medium, gris);
    g.audio().stop(g.sound("sfx_firework"));
    g.play(g.sound("sfx_explosion"));
    instance_destroy();
}

// Both ways out, a hit and leaving the room, pass through here, so the clean-up is done once in
// one place.
void interrupcion8b::on_destroy() {
    delete_from_array(*this);
    estela_.vaciar();
}

void interrupcion8b::hash_state(tb::StateHasher& h) const {
    hash_sincronizado(h);
}

std::span<const tb::KindId> interrupcion8b::collides_with() const {
    return combatientes;
}

// ---- interrupcion9 -----------------------------------------------------------------------------

void interrupcion9::on_create() {
    if (!interrupcion_admitida(*this, *this, 11)) return;
    Game& g = game();
    g.play(g.sound("sfx_curse"));
    sprite_index = g.sprite("spr_maldicion");
    set_shape(tb::Shape::circle(0, 0, 24));
    depth = -95;
    // `main_x` and `main_y` are where the sparks come from; they start on the curse itself.
    x = main_x = world().room_width / 2.0;
    y = main_y = world().room_height / 2.0;
    g.particles.effect(tb::EffectKind::Smoke, x, y, tb::EffectSize::Large, morado);
}

void interrupcion9::on_step() {
    tb::World& w = world();
    // A holder that no longer exists is dropped, so the curse goes back to chasing the nearest
    // combatant at 2 px a frame.
    if (!objetivo.is_none() && !w.exists(objetivo)) objetivo = {};
    if (const player_model* h = w.get<player_model>(objetivo)) {
        x = h->x + radio * tb::dcos(angulo);
        // Minus, because y grows downwards while angles run anticlockwise.
        y = h->y - radio * tb::dsin(angulo);
        angulo += 4;
        // In steps of 4 the angle goes from 356 straight to 0, the same place as 360, so a turn
        // takes 90 frames.
        if (angulo > 356) angulo = 0;
    } else if (const player_model* p = w.nearest<player_model>(x, y)) {
        const double d = tb::point_direction(x, y, p->x, p->y);
        x += tb::lengthdir_x(2, d);
        y += tb::lengthdir_y(2, d);
    }
    if (parpadeo == 1 && finish == 0) {
        // While the grace lasts, the picture switches between shown and hidden every 11 frames.
        ++parp;
        if (parp > 10) {
            oculta = 1 - oculta;
            parp = 0;
        }
    }
    // Once the time is up the spark source stays put, so the sparks remain at the strike point
    // that `golpear` sets.
    if (time > 0) {
        main_x = x;
        main_y = y;
    }
    chispas_.avanzar(chispas_maldicion);
    chispas_.emitir(w, chispas_maldicion, main_x, main_y, 5);
}

void interrupcion9::on_collision(tb::Instance& other) {
    // During the 60 frames of grace after a touch the curse cannot be passed on, otherwise two
    // combatants in contact would swap it every frame. Touching the present holder changes
    // nothing.
    if (finish == 1 || parpadeo == 1 || other.id() == objetivo) return;
    if (!other.is_a(player_model::kind_info.id)) return;
    Game& g = game();
    g.play(g.sound("sfx_curse2"), true);
    objetivo = other.id();
    parpadeo = 1;
    parp = 0;
    alarm[timer_gracia] = 60;
}

void interrupcion9::on_alarm(int i) {
    if (i == timer_gracia) {
        parpadeo = 0;
        // The blinking may have stopped on a hidden frame, so the picture is shown again, unless
        // the strike has already hidden it for good.
        if (finish == 0) oculta = 0;
    } else if (i == timer_fin) {
        terminar_interrupcion(*this);
    }
}

// With no holder the curse still ends with its sound, but nobody breaks. A holder that is already
// breaking is left as it is.
void interrupcion9::golpear() {
    Game& g = game();
    finish = 1;
    oculta = 1;
    g.audio().stop(g.sound("sfx_curse2"));
    g.play(g.sound("sfx_explosion"));
    if (player_model* h = world().get<player_model>(objetivo)) {
        main_x = h->x;
        main_y = h->y;
        g.particles.effect(tb::EffectKind::Explosion, h->x, h->y, tb::EffectSize::Large, morado);
        // The LAN client shows the strike; the host's breaks arrive with its packets.
        if (en_host_u_offline(global()) && h->despedazarse == 0) h->despedazarse = 1;
    }
    // Leaves 20 frames for the blast and the last sparks before the interruption ends.
    alarm[timer_fin] = 20;
}

void interrupcion9::on_draw(tb::Canvas& c) {
    Game& g = game();
    chispas_.dibujar(c, chispas_maldicion);
    if (oculta == 0) {
        if (sprite_index != tb::no_sprite) {
            draw_self(c);
        } else {
            c.draw_set_color(tb::make_color_rgb(0x8e, 0x54, 0xc9));
            c.draw_circle(x, y, 24, false);
            c.draw_set_color(tb::c_white);
        }
    }
    --frames_restantes;
    time = frames_restantes / 60.0;
    // `finish` lets the strike happen once, though the count goes on falling below 0.
    if (frames_restantes < 0 && finish == 0) golpear();
    c.draw_set_font(g.font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    // Rounds up, so 61 frames left read as 2 and 60 as 1; the lower limit keeps the display at 0
    // after the strike.
    const int segundos = std::max(0, static_cast<int>(std::ceil(time)));
    draw_text_border(c, world().room_width / 2.0, 100,
                     g.texts.texto_idioma(global().idioma, txt::curse_time_prefix) +
                         std::to_string(segundos),
                     2);
    // Puts the alignment back to left and top, so text drawn later is not centred by accident.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
}

void interrupcion9::on_destroy() {
    delete_from_array(*this);
    // The curse can be removed before it strikes, so its sound is stopped here as well as in
    // `golpear`.
    game().audio().stop(game().sound("sfx_curse2"));
    chispas_.vaciar();
}

std::span<const tb::KindId> interrupcion9::collides_with() const {
    return combatientes;
}

void interrupcion9::hash_state(tb::StateHasher& h) const {
    hash_sincronizado(h);
    h.field("frames_restantes", frames_restantes);
    h.field("angulo", angulo);
    h.field("parpadeo", parpadeo);
    h.field("finish", finish);
}

} // namespace game
