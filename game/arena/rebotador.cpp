#include "game/arena/rebotador.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/maths.hpp"
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/boss3.hpp"
#include "game/arena/boss7.hpp"
#include "game/arena/bosses.hpp"
#include "game/arena/efectos.hpp"
#include "game/arena/items.hpp"
#include "game/arena/paredes.hpp"
#include "game/arena/sonidos_rebotador.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"

namespace game {

namespace {

// Every random free-spot search draws at most this many spots in a frame, then tries again in
// the next one, so a full arena never hangs the frame.
constexpr int sorteos_por_frame = 200;

const std::array<tb::KindId, 6> tocados_familia{
    objeto_rebotador::kind_info.id,        objeto_pateable::kind_info.id,
    objeto_bola_pinchos::kind_info.id,     borde_pantalla_solido::kind_info.id,
    borde_pantalla_solidoBE::kind_info.id, borde_pantalla_solido2::kind_info.id};
const std::array<tb::KindId, 7> tocados_rebotador{objeto_rebotador::kind_info.id,
                                                  objeto_pateable::kind_info.id,
                                                  objeto_bola_pinchos::kind_info.id,
                                                  borde_pantalla_solido::kind_info.id,
                                                  borde_pantalla_solidoBE::kind_info.id,
                                                  borde_pantalla_solido2::kind_info.id,
                                                  ctrl_porteria::kind_info.id};
const std::array<tb::KindId, 7> tocados_cubo{objeto_rebotador::kind_info.id,
                                             objeto_pateable::kind_info.id,
                                             objeto_bola_pinchos::kind_info.id,
                                             borde_pantalla_solido::kind_info.id,
                                             borde_pantalla_solidoBE::kind_info.id,
                                             borde_pantalla_solido2::kind_info.id,
                                             boss3::kind_info.id};
const std::array<tb::KindId, 8> tocados_con_fuego{
    objeto_rebotador::kind_info.id,         objeto_pateable::kind_info.id,
    objeto_bola_pinchos::kind_info.id,      borde_pantalla_solido::kind_info.id,
    borde_pantalla_solidoBE::kind_info.id,  borde_pantalla_solido2::kind_info.id,
    bloque_colision_powerup1::kind_info.id, efecto_bomba_onda_expansiva::kind_info.id};

bool nivel_de_jefe(const Global& g) {
    return g.modo_juego_nombre == "Aventura" && g.aventura_boss != 0;
}

bool nivel_de_fuego(const Global& g) {
    return g.aventura_incendio == 1;
}

// The looks that burn without flames and spark when doused.
bool es_electrico(Game& g, tb::SpriteId look) {
    return look == g.sprite("spr_bombilla_lluvia_deco") ||
           look == g.sprite("spr_bombilla_lluvia_deco_off") ||
           look == g.sprite("spr_smartphone_deco3_big");
}

bool fuera_de_la_sala(const tb::Instance& i) {
    return i.y < 0 || i.y > i.world().room_height;
}

// A prop of a boss arena outside the room shows up at a free spot inside it with a purple ring;
// false when this frame's draws found none (the next frame tries again).
bool saltar_dentro(objeto_rebotador& p) {
    if (!saltar_a_sitio_libre(p, sorteos_por_frame)) return false;
    p.game().particles.effect(tb::EffectKind::Ring, p.x, p.y, tb::EffectSize::Large,
                              tb::make_color_rgb(128, 0, 128));
    return true;
}

// Whether `self`, touching `other`, moves toward it on the axis the bounce rule would reverse
// (the same test as the rule's). Level with the other on that axis counts as not moving toward
// it: reversing there every frame is what would hold the two together.
bool se_acerca(const tb::Instance& self, const tb::Instance& other) {
    const double mitad = ancho_imagen(other) / 2;
    if (other.x - mitad < self.x && self.x < other.x + mitad)
        return (other.y - self.y) * self.vspeed > 0;
    return (other.x - self.x) * self.hspeed > 0;
}

} // namespace

// ---- rebounder -------------------------------------------------------------------------------

void objeto_rebotador::preparar(tb::SpriteId look, double radio) {
    sprite_index = look;
    image_speed = 0;
    radio_ = radio;
    set_shape(tb::Shape::circle(0, 0, radio));
    depth = 100;
    rotsign = world().rng().choose({-1.0, 1.0});
    alt_color = 0;
    fuego_datta = 2;
}

void objeto_rebotador::on_create() {
    dni = 0;
    if (!add_to_array(*this)) return;
    Game& g = game();
    const Global& gl = global();
    const bool futbol = gl.aventura_futbol == 1;
    preparar(g.sprite(futbol ? "spr_objeto_rebotador" : look_escenario(gl.escenario_skin).look),
             21);
    // The stage looks collide by their pictures' own shapes (the phone's box turns with it).
    if (!futbol) clear_shape();
    if (nivel_de_fuego(gl)) {
        fuego_on = 1;
        fuego_datta = 0;
        emisor_llamas = true;
        world().create<objeto_cubo_agua>(-1000, -1000);
    }
}

void objeto_rebotador::on_alarm(int i) {
    if (i == timer_soltar_llamas) emisor_llamas = false;
}

void objeto_rebotador::on_destroy() {
    emisor_llamas = false;
    delete_from_array(*this);
}

void objeto_rebotador::fuego() {
    Game& g = game();
    if (fuego_datta == 0 && fuego_on == 0 && es_electrico(g, sprite_index)) {
        fuego_datta = 1;
        if (auto* e = world().spawn<efecto_electrocutado>(x, y)) e->seguir = id();
    }
}

bool objeto_rebotador::colocar() {
    tb::World& w = world();
    // The bars of a boss arena block both rows outside the room, so there the prop is placed
    // straight inside it, as the jump of a boss level would put it.
    if (nivel_de_jefe(global())) return saltar_dentro(*this);
    const double px = w.rng().random(w.room_width);
    const double py = w.rng().choose({-40.0, w.room_height + 40.0});
    if (!w.place_free(*this, px, py)) return false;
    x = px;
    y = py;
    return true;
}

void objeto_rebotador::on_step() {
    tb::World& w = world();
    const bool fin = fin_existe(w);
    if (jugar == 0) {
        if (colocar()) {
            jugar = 1;
            hspeed = velocidad_inicial(w.rng());
            vspeed = velocidad_inicial(w.rng());
            if (alt_color == 1 && kind() == objeto_rebotador::kind_info.id &&
                global().aventura_futbol != 1)
                sprite_index = game().sprite(look_escenario(global().escenario_skin).alt);
        }
    } else if (!fin) {
        image_angle += speed() * rotsign;
        envolver(*this, ancho_imagen(*this), alto_imagen(*this));
        frenar_patada(*this);
        if (fuera_de_la_sala(*this)) {
            if (++parao > 420) {
                jugar = 0;
                parao = 0;
            }
        } else {
            parao = 0;
        }
        if (hspeed == 0) hspeed = velocidad_inicial(w.rng());
        if (vspeed == 0) vspeed = velocidad_inicial(w.rng());
        fuego();
    }
    // Flames every frame, placed or not; lit bulbs and phones burn without them.
    if (emisor_llamas && fuego_on == 1 && nivel_de_fuego(global()) &&
        !es_electrico(game(), sprite_index))
        game().particles.burst(tipo_llama(game()), x, y, 4);
    if (fin) {
        hspeed = 0;
        vspeed = 0;
    }
    if (jugar == 1 && nivel_de_jefe(global()) && fuera_de_la_sala(*this)) saltar_dentro(*this);
}

void objeto_rebotador::rebote(const tb::Instance& other) {
    // Two props of the family still overlapping after a bounce would reverse the same axis again
    // on the next frame, and on every frame after, and so stay together for ever. During a
    // contact that goes on, a prop already moving away from the other on that axis keeps its
    // speed. Only its own speed decides, so the answer does not hang on which of the two
    // responds first. Other things it bounces off (kickable boss props, spike balls, boss 3)
    // answer by rules of their own and are bounced off on every frame, as before.
    if (other.is_a(objeto_rebotador::kind_info.id) &&
        toques_.continues(other.id(), world().frame()) && !se_acerca(*this, other))
        return;
    regla_rebote(*this, other);
}

void objeto_rebotador::salir_de_pared(const tb::Instance& pared) {
    tb::World& w = world();
    // An unplaced prop waits where it was made until its placement moves it.
    if (jugar != 1 || !w.place_meeting(*this, x, y, pared.kind())) return;
    // Made or moved into the wall while in play: where the engine puts it back it overlaps
    // still, so a plain reversal would hold it there for ever.
    alejarse_de(*this, pared);
    const double paso = x < (pared.bbox().x1 + pared.bbox().x2) / 2 ? -1 : 1;
    for (int i = 0;
         i < static_cast<int>(ancho_imagen(*this)) && w.place_meeting(*this, x, y, pared.kind());
         ++i)
        x += paso;
}

void objeto_rebotador::tocar_familia(tb::Instance& other) {
    if (other.is_a(objeto_rebotador::kind_info.id)) {
        if (speed() > 2 && other.speed() > 2) sonidos_rebotador(game(), sprite_index);
        rebote(other);
    } else if (other.is_a(objeto_pateable::kind_info.id)) {
        if (speed() > 2) sonidos_rebotador(game(), sprite_index);
        rebote(other);
    } else if (other.is_a(objeto_bola_pinchos::kind_info.id)) {
        if (speed() > 2) sonidos_rebotador(game(), sprite_index);
        if (global().aventura_proteger == 1) {
            instance_destroy();
            return;
        }
        rebote(other);
    } else if (other.is_a(borde_pantalla_solido::kind_info.id)) {
        hspeed = -hspeed;
        salir_de_pared(other);
    } else if (other.is_a(borde_pantalla_solidoBE::kind_info.id)) {
        alejarse_de(*this, other);
    } else if (other.is_a(borde_pantalla_solido2::kind_info.id)) {
        if (fuera_de_la_sala(*this))
            saltar_dentro(*this);
        else
            vspeed = -vspeed;
    }
}

void objeto_rebotador::on_collision(tb::Instance& other) {
    if (other.is_a(ctrl_porteria::kind_info.id)) {
        // A football in the goal scores, kicked or not.
        Game& g = game();
        if (sprite_index != g.sprite("spr_objeto_rebotador")) return;
        global().aventura_goles_entrados -= 1;
        g.particles.effect(tb::EffectKind::Ring, other.x, other.y, tb::EffectSize::Large,
                           tb::c_white);
        instance_destroy();
        return;
    }
    tocar_familia(other);
}

std::span<const tb::KindId> objeto_rebotador::collides_with() const {
    return tocados_rebotador;
}

void objeto_rebotador::hash_state(tb::StateHasher& h) const {
    h.field("jugar", jugar);
    h.field("parao", parao);
    h.field("gravity", gravity);
    h.field("alt_color", alt_color);
    h.field("fuego_on", fuego_on);
    h.field("fuego_datta", fuego_datta);
    hash_sincronizado(h);
}

// ---- bomb --------------------------------------------------------------------------------------

void objeto_bomba::on_create() {
    dni = 1;
    if (!add_to_array(*this)) return;
    preparar(game().sprite("spr_objeto_bomba"), radio_bomba);
    mecha_ = game().sprite("spr_objeto_bomba_mecha");
    mecha2_ = game().sprite("spr_objeto_bomba_mecha2");
    angle = world().rng().irandom(359);
}

void objeto_bomba::on_draw(tb::Canvas& c) {
    Game& g = game();
    const tb::SoundId hiss = g.sound("sfx_hiss");
    if (!g.audio().is_playing(hiss)) g.play(hiss);
    time -= 1;
    angle += speed() * rotsign;
    // The last three seconds it swells to 1.5 and back every 20 frames.
    // Kept in whole hundredths, so 1 + ten steps of 0.05 is exactly 1.5.
    if (time < 180)
        scale = std::round((scale + (((time / 10) % 2 != 0) ? 0.05 : -0.05)) * 100) / 100;
    if (time < 0) {
        instance_destroy();
        return;
    }
    chispa += 0.1;
    if (chispa > 2 + 1e-9) chispa = 0;
    const double hundida = (900.0 - time) / 45.0;
    const double mx = x + tb::lengthdir_x(hundida, angle - 90);
    const double my = y + tb::lengthdir_y(hundida, angle - 90);
    c.draw_sprite_ext(mecha_, 0, mx, my, scale, scale, angle, tb::c_white, 1);
    c.draw_sprite_ext(mecha2_, static_cast<int>(chispa + 1e-9), mx, my, scale, scale, angle,
                      tb::c_white, 1);
    c.draw_sprite_ext(sprite_index, 0, x, y, scale, scale, angle, tb::c_white, 1);
    // With no combatant about (both ghosts) the pull keeps its last aim.
    if (jugar == 1) {
        if (auto* p = world().nearest<player_model>(x, y)) {
            gravity = 0.1;
            gravity_direction = tb::point_direction(x, y, p->x, p->y);
        }
    }
    if (fin_existe(world())) {
        hspeed = 0;
        vspeed = 0;
        gravity = 0;
    }
}

void objeto_bomba::on_destroy() {
    delete_from_array(*this);
    Game& g = game();
    g.audio().stop(g.sound("sfx_hiss"));
    if (warning_de(world()) == 0 && !fin_existe(world())) {
        g.particles.effect(tb::EffectKind::Explosion, x, y, tb::EffectSize::Large,
                           tb::make_color_rgb(128, 128, 128));
        world().create<efecto_bomba_onda_expansiva>(x, y);
        g.play(g.sound("sfx_explosion"));
    }
    // Boss 7's suitcases go up with any bomb, and the boss waits a second before the next.
    world().each<boss7d>([&](boss7d& m) {
        g.particles.effect(tb::EffectKind::Smoke, m.x, m.y, tb::EffectSize::Large,
                           tb::make_color_rgb(128, 128, 128));
        m.instance_destroy();
    });
    if (auto* b = world().first<boss7>()) b->alarm[11] = 60;
}

void objeto_bomba::on_collision(tb::Instance& other) {
    if (other.is_a(bloque_colision_powerup1::kind_info.id) ||
        other.is_a(efecto_bomba_onda_expansiva::kind_info.id)) {
        instance_destroy();
        return;
    }
    tocar_familia(other);
}

std::span<const tb::KindId> objeto_bomba::collides_with() const {
    return tocados_con_fuego;
}

void objeto_bomba::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("time", time);
}

void efecto_bomba_onda_expansiva::on_create() {
    // Its circle (the picture's, r 16) grows with the scale: 69 px at 4.3, short of a ring
    // owner whose ring burnt the bomb at the ring's side (80 + 19 - 22 = 77 px away).
    sprite_index = game().sprite("spr_efecto_onda_expansiva");
    if (sprite_index == tb::no_sprite) set_shape(tb::Shape::circle(0, 0, radio_onda));
    image_blend = tb::make_color_rgb(255, 0, 0);
    image_speed = 0;
    depth = -50;
}

void efecto_bomba_onda_expansiva::on_step() {
    escala_decimas += 3;
    image_xscale = image_yscale = escala_decimas / 10.0;
    if (escala_decimas > 40) instance_destroy();
}

// ---- crate -------------------------------------------------------------------------------------

void objeto_caja_madera::on_create() {
    dni = 2;
    if (!add_to_array(*this)) return;
    // A circle: the crate draws itself at its own `angle`, not at the turning `image_angle`.
    preparar(game().sprite("spr_objeto_caja_madera"), 24);
    angle = world().rng().irandom(359);
}

void objeto_caja_madera::on_draw(tb::Canvas& c) {
    angle += speed() * rotsign;
    c.draw_sprite_ext(sprite_index, static_cast<int>(image_index), x, y, 1, 1, angle, tb::c_white,
                      1);
}

void objeto_caja_madera::on_destroy() {
    delete_from_array(*this);
    if (is_lan_client(global()) || warning_de(world()) != 0) return;
    Game& g = game();
    world().create<efecto_caja_madera_astillas>(x, y);
    g.play(g.sound("sfx_break_wood"));
    const tb::Handle item = world().rng().irandom(1) == 0 ? world().create<item_powerup1>(x, y)
                                                          : world().create<item_powerup2>(x, y);
    if (auto* i = world().get(item)) {
        i->hspeed = hspeed;
        i->vspeed = vspeed;
    }
}

void objeto_caja_madera::on_collision(tb::Instance& other) {
    if (other.is_a(bloque_colision_powerup1::kind_info.id) ||
        other.is_a(efecto_bomba_onda_expansiva::kind_info.id)) {
        instance_destroy();
        return;
    }
    if (other.is_a(objeto_rebotador::kind_info.id)) {
        rebote(other); // crates bounce off props without a sound
        return;
    }
    tocar_familia(other);
}

std::span<const tb::KindId> objeto_caja_madera::collides_with() const {
    return tocados_con_fuego;
}

void objeto_caja_madera::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("image_index", image_index);
}

// ---- water bucket ------------------------------------------------------------------------------

void objeto_cubo_agua::on_create() {
    preparar(game().sprite("spr_cubo_de_agua"), 22);
    clear_shape();
    fuego_on = 0;
    image_index = 0;
}

bool objeto_cubo_agua::puede_verter(const tb::Instance& other) const {
    return lleno == 1 && image_index == 0 && sprite_index == game().sprite("spr_cubo_de_agua") &&
           jugar == 1 && (speed() > 3 || other.speed() > 3);
}

void objeto_cubo_agua::vaciar() {
    lleno = 0;
    image_index = 1;
    global().aventura_cosas_quemandose -= 1;
}

void objeto_cubo_agua::on_collision(tb::Instance& other) {
    if (auto* jefe = dynamic_cast<boss3*>(&other)) {
        // Boss 3's fire: no fire level, so no timer, spill or look change.
        if (puede_verter(other) && jefe->fuego_on == 1) {
            vaciar();
            jefe->fuego_on = 0;
        }
        rebote(other);
        return;
    }
    auto* prop = dynamic_cast<objeto_rebotador*>(&other);
    if (!prop) {
        tocar_familia(other);
        return;
    }
    // A prop of the family: the pour replaces the family's response, so no impact sound.
    if (puede_verter(other) && prop->sprite_index != sprite_index && prop->fuego_on == 1) {
        Game& g = game();
        vaciar();
        prop->fuego_on = 0;
        if (nivel_de_fuego(global())) prop->alarm[timer_soltar_llamas] = 60;
        if (prop->sprite_index == g.sprite("spr_bombilla_lluvia_deco"))
            prop->sprite_index = g.sprite("spr_bombilla_lluvia_deco_off");
        else if (prop->sprite_index == g.sprite("spr_smartphone_deco3_big"))
            prop->image_blend = tb::make_color_rgb(64, 64, 64);
        if (auto* s = world().spawn<efecto_cubo_derramado>(prop->x, prop->y)) {
            s->seguir = prop->id();
            s->origen = id();
        }
        image_angle = tb::point_direction(x, y, prop->x, prop->y) + 90;
    }
    rebote(other);
}

std::span<const tb::KindId> objeto_cubo_agua::collides_with() const {
    return tocados_cubo;
}

void objeto_cubo_agua::hash_state(tb::StateHasher& h) const {
    objeto_rebotador::hash_state(h);
    h.field("lleno", lleno);
}

// ---- impact sounds -----------------------------------------------------------------------------

void sonidos_rebotador(Game& g, tb::SpriteId look) {
    if (look == tb::no_sprite) return;
    const tb::SpriteInfo* info = g.world.canvas().sprites().get(look);
    if (!info) return;
    const auto set = sonidos_de(info->name);
    if (set.empty()) return;
    // A cosmetic pick: which of the set plays never changes the match.
    const int i = g.world.cosmetic_rng().irandom(static_cast<int>(set.size()) - 1);
    g.play(g.sound(set[static_cast<std::size_t>(i)]));
}

// ---- loose drift -------------------------------------------------------------------------------

void deriva_suelta(tb::Instance& i, double rotsign) {
    tb::World& w = i.world();
    i.image_angle += i.speed() * rotsign;
    envolver(i, ancho_imagen(i), alto_imagen(i));
    frenar_patada(i);
    if (i.hspeed == 0) i.hspeed = velocidad_inicial(w.rng());
    if (i.vspeed == 0) i.vspeed = velocidad_inicial(w.rng());
}

} // namespace game
