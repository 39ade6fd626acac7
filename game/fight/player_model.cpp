/*
 * Runs a combatant of either side from creation to break-up. The step turns keys, the CPU routine
 * or the online flags into speed, then clamps, wraps and applies the end-of-match stop. Collisions
 * rewrite speeds, hand out power-ups or set `despedazarse`, which starts the break-up. Drawing is
 * more than display: it loads the look on first use, advances the power-up clock and the break-up,
 * and finally destroys the figure, which creates the return object and takes a life through the
 * controller. The two sides supply their keys, control source and life counter through virtual
 * methods.
 */
#include "game/fight/player_model.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/bosses.hpp"
#include "game/arena/clases.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/arena/items.hpp"
#include "game/arena/paredes.hpp"
#include "game/arena/rebotador.hpp"
#include "game/characters/garabato.hpp"
#include "game/characters/personajes_internos.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_regreso.hpp"
#include "game/fight/seams.hpp"

namespace game {

namespace {

// `on_collision` has a branch for each of these kinds, so this list and that chain have to change
// together.
const std::array<tb::KindId, 12> tocados{
    player_model::kind_info.id,          boss_cuerpo::kind_info.id,
    objeto_rebotador::kind_info.id,      objeto_pateable::kind_info.id,
    borde_pantalla_solido::kind_info.id, borde_pantalla_solido2::kind_info.id,
    interrupcion6b::kind_info.id,        interrupcion3::kind_info.id,
    objeto_mortal::kind_info.id,         bloque_colision_powerup1::kind_info.id,
    item_powerup1::kind_info.id,         item_powerup2::kind_info.id};

// The kickable looks of the kickable class.
constexpr std::array<std::string_view, 4> aspectos_pateables{
    "spr_queso_deco", "spr_llave", "spr_objeto_rebotador", "spr_vasoZumoRebotadorBoss8"};

constexpr int vk_w = 'W', vk_a = 'A', vk_s = 'S', vk_d = 'D';

// Body pieces of the moving figure, in drawing order: sub-image, offset, base angle, swing and
// lean signs (angle = base + m_sign*m + 2h + v_sign*2v), colour slot (0 head .. 6 shoes).
struct Pieza {
    int sub;
    double ox, oy, base;
    int m_sign, v_sign, color;
};
// clang-format off
constexpr std::array<Pieza, 11> piezas_cuerpo{{
    {2, 10, 10, -45, -1, 1, 2},   {2, -10, 10, 45, 1, -1, 2},
    {3, 10, 10, -45, -1, 1, 5},   {3, -10, 10, 45, 1, -1, 5},
    {2, -15, 40, 145, -1, -1, 4}, {2, 12, 40, 215, 1, 1, 4},
    {5, -15, 40, 145, -1, -1, 6}, {5, 12, 40, 215, 1, 1, 6},
    {1, 0, 0, 0, 0, 0, 1},        {4, 0, 0, 0, 0, 0, 3},
    {0, 0, 0, 0, 0, 0, 0},
}};
// The break-apart pieces: offset (ox, oy + dy*d), angle base + da*d.
struct Trozo {
    // With `d` at 40 the first row sits at 10 - 3 * 40 = -110, well above the figure's origin, and
    // is turned to -45 + 40 = -5 degrees.
    int sub;
    double ox, oy, dy, base, da;
    int color;
};
// Row for row these repeat the sub-image, offset, base angle and colour slot of `piezas_cuerpo`,
// so the figure comes apart from where its limbs were. A change to those values in one table needs
// the same change in the other.
constexpr std::array<Trozo, 11> piezas_rotas{{
    {2, 10, 10, -3, -45, 1, 2},     {2, -10, 10, -2.5, 45, -1, 2},
    {3, 10, 10, -3, -45, 1, 5},     {3, -10, 10, -2.5, 45, 1, 5},
    {2, -15, 40, -2, 145, -1, 4},   {2, 12, 40, -1.5, 215, -1, 4},
    {5, -15, 40, -2, 145, 1, 6},    {5, 12, 40, -1.5, 215, 1, 6},
    {1, 0, 0, -1, 0, -1, 1},        {4, 0, 0, -1, 0, 1, 3},
    {0, 0, 0, -1, 0, 1, 0},
}};
// clang-format on

tb::Color color_de(const colores_personaje& c, int slot) {
    switch (slot) {
    case 0:
        return c.color_cabeza;
    case 1:
        return c.color_camiseta;
    case 2:
        return c.color_mangas;
    case 3:
        return c.color_pantalones;
    case 4:
        return c.color_piernas;
    case 5:
        return c.color_manos;
    default:
        return c.color_zapatos;
    }
}

// Whether `a` and `b`, overlapping, move toward each other across their contact: the side of
// their bounding boxes that overlaps least gives the contact's axis, and their centres which
// way it faces. Centred on that axis counts as moving toward each other.
bool se_acercan(const tb::Instance& a, const tb::Instance& b) {
    const tb::Aabb& p = a.placed_shape().bounds;
    const tb::Aabb& q = b.placed_shape().bounds;
    // Depth of the overlap on each axis. With `a` spanning x 0 to 64 and `b` 50 to 114, `dentro_x`
    // is min(14, 114) = 14; if the vertical overlap is 60, the contact counts as sideways.
    const double dentro_x = std::min(p.x2 - q.x1, q.x2 - p.x1);
    const double dentro_y = std::min(p.y2 - q.y1, q.y2 - p.y1);
    if (dentro_x <= dentro_y) {
        // Sums of the edges serve as doubled centres, since just the sign matters. In the example
        // 164 - 64 gives 1, `b` on the right, so the pair closes while `a` moves right faster than
        // `b`; speeds of 3 and 5 mean it is separating.
        const double lado = signo((q.x1 + q.x2) - (p.x1 + p.x2));
        return lado == 0 || lado * (a.hspeed - b.hspeed) > 0;
    }
    const double lado = signo((q.y1 + q.y2) - (p.y1 + p.y2));
    return lado == 0 || lado * (a.vspeed - b.vspeed) > 0;
}

bool es_cpu_o_aventura(const Global& g) {
    return g.modo_juego_nombre == "2J-Combate-CPU" || g.modo_juego_nombre == "Aventura";
}

} // namespace

void sonido_choque(Game& g) {
    static constexpr std::array<std::string_view, 4> choques{"sfx_bump1", "sfx_bump2", "sfx_bump3",
                                                             "sfx_bump4"};
    // The pick comes from the cosmetic generator, so a sound does not advance the world's `rng()`,
    // which decides positions and speeds. The bound 3 is inclusive and has to follow the size of
    // the array.
    g.play(g.sound(choques[g.world.cosmetic_rng().irandom(3)]));
}

// ---- player_model ------------------------------------------------------------------------------

void player_model::on_create() {
    set_shape(tb::Shape::box(figura_x1, figura_y1, figura_x2, figura_y2));
    depth = 0;
    // Scales the speed cap in `on_step`: 16 * 1.5 = 24 on Android, 16 * 0.5 = 8 elsewhere.
    extra_tactil = game().is_android() ? 1.5 : 0.5;
    mouse_x2touch = input().mouse_x();
    mouse_y2touch = input().mouse_y();
    piezas_ = game().sprite("spr_character_pieces");
    bola_fuego_ = game().sprite("spr_bola_fuego");
    estrellas_ = game().sprite("spr_estrellas_confuso");
    preparar_lado();
}

void player_model::arrastre(bool up, bool down, bool left, bool right) {
    // The drag stops at 0.5, so it never brings a figure to rest: from 2 it takes six steps of
    // 0.25 to reach 0.5 and stays there. A held key switches the drag off just for motion in its
    // own direction.
    if (!right && hspeed > 0.5) hspeed -= 0.25;
    if (!left && hspeed < -0.5) hspeed += 0.25;
    if (!down && vspeed > 0.5) vspeed -= 0.25;
    if (!up && vspeed < -0.5) vspeed += 0.25;
}

void player_model::on_step() {
    tb::World& w = world();
    Global& g = global();
    CTRL_nivel* c = ctrl_nivel(w);
    const bool fin = fin_existe(w);
    // Control is open while there is no controller or its `ready` is -1, and no end object exists.
    // The clamp, the wrap and the clean-up further down run outside this test, during the
    // countdown too.
    if ((!c || c->ready == -1) && !fin) {
        const tb::Input& in = input();
        if (controlable == 1) {
            const bool u = in.keyboard_check(key_up), d = in.keyboard_check(key_down);
            const bool l = in.keyboard_check(key_left), r = in.keyboard_check(key_right);
            // Confusion (`powerup` 2) takes away the thrust, yet the drag below still follows the
            // held keys. Left and right held together cancel out in the thrust and both hold off
            // the drag.
            if (powerup != 2) {
                hspeed += 1.5 * (static_cast<int>(r) - static_cast<int>(l));
                vspeed += 1.5 * (static_cast<int>(d) - static_cast<int>(u));
                if (u || d || l || r) recordar_controles();
            }
            arrastre(u, d, l, r);
        } else if (controlable == 0) {
            // The CPU holds no keys: it only coasts to a slow drift while it says so.
            if (detenido == 1) arrastre(false, false, false, false);
            ctrl_ia_hard(*this);
        } else if (controlable == 2) {
            if (powerup != 2) {
                hspeed += 1.5 * (bool_right_online - bool_left_online);
                vspeed += 1.5 * (bool_down_online - bool_up_online);
            }
            arrastre(bool_up_online != 0, bool_down_online != 0, bool_left_online != 0,
                     bool_right_online != 0);
            // The flags are emptied along with the speeds, since a flag left at 1 would add 1.5
            // again on the next step.
            if (c && c->se_va_a_haber_una_finalizacion1 == 1) {
                bool_left_online = bool_right_online = bool_up_online = bool_down_online = 0;
                hspeed = 0;
                vspeed = 0;
            }
        }
    }
    // Collisions can leave speeds far above the cap, such as -4 * 6 = -24 after a kick; this is
    // where they are cut back.
    limitar_velocidad(*this, 16 * extra_tactil);
    // Left and top crossings add to their counter, right and bottom ones subtract, so going round
    // and coming back cancels out.
    switch (envolver(*this, figura_ancho, figura_alto)) {
    case 1:
        if (c) c->nlaaps -= 1;
        break;
    case 2:
        if (c) c->nloops -= 1;
        break;
    case 3:
        if (c) c->nlaaps += 1;
        break;
    case 4:
        if (c) c->nloops += 1;
        break;
    default:
        break;
    }
    if (fin) {
        hspeed = 0;
        vspeed = 0;
        bool_left_online = bool_right_online = bool_up_online = bool_down_online = 0;
        bool_enter_online = 0;
    }
    // Covers a ring whose holder was confused: `dar_confusion` writes 2 over 1 without touching
    // the block, and the block goes here. Matching `seguir` leaves the other side's ring alone.
    if (powerup != 1) {
        const tb::Handle yo = id();
        w.each<bloque_colision_powerup1>([yo](bloque_colision_powerup1& b) {
            if (b.seguir == yo) b.instance_destroy();
        });
    }
    // A horizontal wrap leaves x half a body outside the room, so unless `aventura_contar_loops`
    // is 2 it also ends here, at the middle of the top edge.
    if (g.aventura_contar_loops != 2 && (x < 0 || x > w.room_width)) {
        x = w.room_width / 2.0;
        y = 0;
    }
    // The new spot is drawn from the whole room, so it can fall inside these margins again; the
    // next step then draws another.
    if (g.modo_juego_nombre == "Aventura" && g.aventura_boss != 0 &&
        (x < 28 || x > w.room_width - 28 || y < 100 || y > w.room_height - 100))
        (void)saltar_a_sitio_libre(*this); // bounded: with no clear spot it stays
}

void player_model::chocar(player_model& otro) {
    Global& g = global();
    // Both combatants can report the same contact. The lock lets the first report set the speeds
    // of the pair; without it the second would turn them round again.
    if (g.colisionando == 0) {
        sonido_choque(game());
        // The larger speed on each axis is shared, with the sign of this combatant's motion: at 6
        // against -4, this one leaves with -12 and the other with 12. An axis on which this one
        // has no speed gives 0 to both.
        const double H = std::max(std::fabs(hspeed), std::fabs(otro.hspeed));
        const double V = std::max(std::fabs(vspeed), std::fabs(otro.vspeed));
        const double sH = signo(hspeed), sV = signo(vspeed);
        hspeed = -2 * sH * H;
        vspeed = -2 * sV * V;
        otro.hspeed = 2 * sH * H;
        otro.vspeed = 2 * sV * V;
        g.colisionando = 1;
        // The lock belongs to the match: the controller opens it again two frames on.
        if (CTRL_nivel* c = ctrl_nivel(world())) c->alarm[CTRL_nivel::timer_colisionando] = 2;
    }
    // Counts contacts whether or not the lock was open. Each contact re-arms the alarm that clears
    // the count, so it takes an unbroken run to pass 30. The pair is then stuck, and this
    // combatant is pushed out at a random angle and sent off at speed 8, directly away from the
    // other.
    t_parche_colision += 1;
    alarm[timer_parche] = 2;
    if (t_parche_colision > 30) {
        world().move_outside_solid(*this, world().rng().irandom(359), 255);
        const double dir = tb::point_direction(x, y, otro.x, otro.y);
        hspeed = -tb::lengthdir_x(8, dir);
        vspeed = -tb::lengthdir_y(8, dir);
    }
}

void player_model::patear(tb::Instance& prop) {
    const double H = std::max(std::fabs(hspeed), std::fabs(prop.hspeed));
    const double V = std::max(std::fabs(vspeed), std::fabs(prop.vspeed));
    const double sH = signo(hspeed), sV = signo(vspeed);
    // Shares the larger speed as `chocar` does, but throws the combatant back twice as hard as the
    // prop goes forward: running at 3 into a resting prop gives -12 and 6.
    hspeed = -4 * sH * H;
    vspeed = -4 * sV * V;
    prop.hspeed = 2 * sH * H;
    prop.vspeed = 2 * sV * V;
}

void player_model::tocar_prop(tb::Instance& prop) {
    // Read before the kick rewrites the speeds, because both the choice of branch and the damage
    // to a crate depend on the speed of arrival.
    const bool rapido = speed() > 1;
    const bool seguia = toques_.continues(prop.id(), world().frame());
    if (prop.gravity == 0 || rapido) {
        // A kick throws the combatant back against its own motion and the prop along it. When
        // the two still overlap on the next frames and already move apart, it is the same hit:
        // kicking again would throw both back into each other (the combatant's motion was just
        // reversed), and the pair would swap places on the spot frame after frame, for ever.
        if (seguia && !se_acercan(*this, prop)) return;
        // A slow arrival can still push a crate but does not damage it. Starting from image 0,
        // four fast hits bring it to image 4 and the fifth destroys it.
        if (prop.is_a(objeto_caja_madera::kind_info.id) && rapido) {
            if (prop.image_index < 4) {
                game().play(game().sound("sfx_break_wood"));
                prop.image_index += 1;
            } else {
                prop.instance_destroy();
            }
        }
        patear(prop);
    } else {
        // A slow touch on a prop under gravity ends its fall and turns it back. While `gravity`
        // then stays 0, further touches go through the kick branch.
        prop.gravity = 0;
        prop.hspeed = -prop.hspeed;
        prop.vspeed = -prop.vspeed;
    }
}

void player_model::on_collision(tb::Instance& other) {
    tb::World& w = world();
    CTRL_nivel* c = ctrl_nivel(w);
    // During the countdown the combatants stand where they were made and touch nothing.
    if (c && c->ready != -1) return;
    Game& g = game();
    if (auto* otro = dynamic_cast<player_model*>(&other)) {
        chocar(*otro);
    } else if (other.is_a(objeto_rebotador::kind_info.id)) {
        tocar_prop(other);
        // This is the speed after the touch, so a prop that was barely moved makes no sound.
        if (other.speed() > 2) sonidos_rebotador(g, other.sprite_index);
    } else if (other.is_a(objeto_pateable::kind_info.id)) {
        // The sprite decides, not the class: a prop with another look acts as a wall and just
        // turns the combatant back.
        const bool pateable = std::any_of(
            aspectos_pateables.begin(), aspectos_pateables.end(), [&](std::string_view n) {
                return other.sprite_index != tb::no_sprite && g.sprite(n) == other.sprite_index;
            });
        if (pateable) {
            tocar_prop(other);
            sonidos_rebotador(g, other.sprite_index);
        } else {
            hspeed = -hspeed;
            vspeed = -vspeed;
        }
    } else if (other.is_a(borde_pantalla_solido::kind_info.id)) {
        sonido_choque(g);
        hspeed = -hspeed;
        // The half of the room the figure stands in picks the direction, left from the right half
        // and right from the left, so it is pushed inwards by at most 100.
        w.move_outside_solid(*this, x > w.room_width / 2.0 ? 180 : 0, 100);
    } else if (other.is_a(borde_pantalla_solido2::kind_info.id)) {
        vspeed = -vspeed;
        w.move_outside_solid(*this, y > w.room_height / 2.0 ? 90 : 270, 100);
    } else if (other.is_a(interrupcion6b::kind_info.id) ||
               other.is_a(interrupcion3::kind_info.id)) {
        hspeed = -hspeed;
        vspeed = -vspeed;
    } else if (other.is_a(boss_cuerpo::kind_info.id)) {
        // A boss body (or boss 3's shield) is neither solid nor deadly: a live combatant
        // bounces off it, both speeds reversed, but only while heading into it, so that one
        // that overlaps it for a few frames leaves instead of shaking in place.
        const double hacia = (other.x - x) * hspeed + (other.y - y) * vspeed;
        // With the body 50 to the right and `hspeed` 3 the product is 150 and the figure turns;
        // with the speed now -3 it is -150, and the speeds are left as they are.
        if (despedazarse == 0 && hacia > 0) {
            hspeed = -hspeed;
            vspeed = -vspeed;
        }
    } else if (other.is_a(objeto_mortal::kind_info.id)) {
        // `despedazarse` also acts as a latch: the contact can last several frames, and without
        // this test each of them would throw the coins of `ahorros` again.
        if (despedazarse == 0 && !fin_existe(w)) {
            despedazarse = 1;
            for (int i = 0; i < ahorros; ++i)
                w.create<moneda_que_se_va>(x, y);
        }
    } else if (auto* b = dynamic_cast<bloque_colision_powerup1*>(&other)) {
        // A ring does not harm the combatant it follows. Unlike the deadly objects, another's ring
        // breaks the figure without throwing coins.
        if (b->seguir != id() && despedazarse == 0) despedazarse = 1;
    } else if (other.is_a(item_powerup1::kind_info.id)) {
        other.instance_destroy();
        dar_anillo();
    } else if (other.is_a(item_powerup2::kind_info.id)) {
        other.instance_destroy();
        // The item is used up either way, but the rival is confused just when the taker has no
        // power-up running.
        if (powerup == 0) {
            player_model* rival = is_a(player1::kind_info.id)
                                      ? static_cast<player_model*>(w.first<player2>())
                                      : static_cast<player_model*>(w.first<player1>());
            if (rival) rival->dar_confusion();
        }
    }
}

void player_model::dar_anillo() {
    // Clock and opacity are renewed before the test, so a ring holder gets a fresh 600, and a
    // confused combatant gets no ring but stays confused for another 600. Returning early also
    // avoids spawning a second block for a ring already held.
    tiempo_powerup = 600;
    alfa_fireballs_powerup1 = 1;
    if (powerup != 0) return;
    if (auto* b = world().spawn<bloque_colision_powerup1>(x, y)) {
        b->seguir = id();
        b->seguir_a(x, y, angulofuego);
        obcp = b->id();
    }
    powerup = 1;
}

void player_model::dar_confusion() {
    tiempo_powerup = 600;
    alfa_fireballs_powerup1 = 1;
    powerup = 2;
}

void player_model::on_alarm(int i) {
    if (i == timer_parche) t_parche_colision = 0;
}

void player_model::cargar_aspecto() {
    Game& g = game();
    const Global& gl = global();
    if (gl.modo_juego_nombre == "Aventura" && controlable == 0) {
        (void)load_internal_character(gl.escenario_skin, g.canvas().sprites(), aspecto);
    } else {
        std::string carpeta = arch;
        if (gl.modo_juego_nombre == "2J-Combate-Online") {
            const bool host = gl.servidor_cliente_online == 0;
            // True for the figure played on this machine: side "R" on the host, side "L" on the
            // client. That one wears the character chosen here, the remote one the look in the
            // temporary folder.
            const bool propio = (lado == "R") == host;
            carpeta = propio ? gl.online_waiting_personaje_elegido
                             : std::string(host ? ".\\Temp0" : ".\\Temp1");
        }
        archivo.emplace(load_character(g, carpeta));
        aspecto = archivo->aspecto();
    }
    loading = 1;
}

void dibujar_figura(tb::Canvas& c, tb::SpriteId piezas, const aspecto_personaje& aspecto, double x,
                    double y, double m, double h, double v) {
    for (const Pieza& p : piezas_cuerpo) {
        // For the first row with `m` 5, `h` 3 and `v` 1 this gives -45 - 5 + 6 + 2 = -42. The
        // three rows with `m_sign` 0 neither swing nor lean.
        const double a = p.base + p.m_sign * m + (p.m_sign != 0 ? 2 * h + p.v_sign * 2 * v : 0);
        c.draw_sprite_ext(piezas, p.sub, x + p.ox, y + p.oy, 1, 1, a,
                          color_de(aspecto.colores, p.color), 1);
    }
    draw_garabato(c, aspecto.garabato, x, y, 1);
}

void player_model::dibujar_cuerpo(tb::Canvas& c) const {
    dibujar_figura(c, piezas_, aspecto, x, y, mov_brazos, hspeed, vspeed);
}

void player_model::dibujar_piezas(tb::Canvas& c) const {
    // Opacity is 0.5 at `desp` 40 and 0 at 80, the last value for which `on_draw` still draws the
    // pieces.
    const double d = desp, alfa = std::clamp(1 - d / 80, 0.0, 1.0);
    for (const Trozo& p : piezas_rotas)
        c.draw_sprite_ext(piezas_, p.sub, x + p.ox, y + p.oy + p.dy * d, 1, 1, p.base + p.da * d,
                          color_de(aspecto.colores, p.color), alfa);
}

void player_model::dibujar_estrellas(tb::Canvas& c, bool cerca) const {
    const double alfa = std::clamp(alfa_fireballs_powerup1, 0.0, 1.0);
    for (int i = 0; i < 5; ++i) {
        // Five stars, 72 degrees apart, on a flat ellipse centred 64 above the origin. A positive
        // sine puts a star higher on the screen, which counts as behind: `on_draw` draws those
        // before the body, and `avanzar_powerup` draws the ones with a negative sine after it.
        const double a = angulofuego + 72.0 * i;
        const double s = tb::dsin(a);
        if (cerca ? !(s < 0) : !(s > 0)) continue;
        // Adding 0.1 ten times gives slightly less than 1 in floating point; the small term keeps
        // `floor` from holding the previous image one frame too long.
        c.draw_sprite_ext(estrellas_, static_cast<int>(std::floor(imgsingleestrella + 1e-9)),
                          x + 80 * tb::dcos(a), y - 32 * s - 64, 1, 1, 0, tb::c_white, alfa);
    }
}

void player_model::parpadeo() {
    if (tiempo_powerup >= 180) return;
    // The integer division changes direction every 10 ticks. From 179 to 170 the quotient is 17,
    // odd, and the opacity falls from 1 to -1; from 169 to 160 it climbs back to 1. Values below 0
    // are clamped when drawn, which hides the effect for about half of the cycle.
    alfa_fireballs_powerup1 += ((tiempo_powerup / 10) % 2 != 0) ? -0.2 : 0.2;
}

void player_model::avanzar_powerup(tb::Canvas& c) {
    // The clock counts draws, not steps, so 600 lasts 600 drawn frames. The angle runs from 0 to
    // 355 in steps of 5, 72 positions a turn.
    if (powerup == 1) {
        angulofuego += 5;
        if (angulofuego > 355) angulofuego = 0;
        const double alfa = std::clamp(alfa_fireballs_powerup1, 0.0, 1.0);
        for (int i = 0; i < 10; ++i) {
            const double a = angulofuego + 36.0 * i;
            c.draw_sprite_ext(bola_fuego_, 0, x + 80 * tb::dcos(a), y - 144 * tb::dsin(a), 1, 1, 0,
                              tb::c_white, alfa);
        }
        tiempo_powerup -= 1;
        parpadeo();
        if (tiempo_powerup <= 0) {
            powerup = 0;
            // The block can already be gone by now, so its handle is looked up and tested first.
            if (auto* b = world().get(obcp)) b->instance_destroy();
        }
    } else if (powerup == 2) {
        angulofuego += 5;
        if (angulofuego > 355) angulofuego = 0;
        imgsingleestrella += 0.1;
        if (imgsingleestrella > 3 + 1e-9) imgsingleestrella = 0;
        dibujar_estrellas(c, true);
        tiempo_powerup -= 1;
        parpadeo();
        if (tiempo_powerup <= 0) powerup = 0;
    }
}

void player_model::on_draw(tb::Canvas& c) {
    Game& g = game();
    if (powerup == 2) {
        const tb::SoundId confuso = g.sound("sfx_confused");
        if (!g.audio().is_playing(confuso)) g.play(confuso);
        dibujar_estrellas(c, false);
    }
    if (loading == 0) cargar_aspecto();
    if (despedazarse == 0) {
        dibujar_cuerpo(c);
        // The limbs swing between -5.5 and 5.5, one period in 44 frames.
        if (mov_brazos2 == 0) {
            mov_brazos += 0.5;
            if (mov_brazos > 5) mov_brazos2 = 1;
        } else {
            mov_brazos -= 0.5;
            if (mov_brazos < -5) mov_brazos2 = 0;
        }
    } else {
        // `desp` is 0 just on the first pass, so the sound plays once. Twenty draws then show the
        // pieces, from 4 to 80, and the next one, at 84, destroys the figure without drawing it.
        if (desp == 0) g.play(g.sound("sfx_break_wood"));
        desp += 4;
        if (desp > 80) {
            instance_destroy();
            return;
        }
        dibujar_piezas(c);
    }
    if (ready_de(world()) == -1) {
        mover_raton(*this);
        // Keeps both speeds off zero, since collisions take their direction from `signo` and an
        // axis at 0 would pass nothing on. The choice uses the world's `rng()`, so drawing takes
        // part in the state of the match and cannot be skipped or repeated freely.
        if (hspeed == 0) hspeed = world().rng().choose({-0.5, 0.5});
        if (vspeed == 0) vspeed = world().rng().choose({-0.5, 0.5});
    }
    avanzar_powerup(c);
}

void player_model::on_destroy() {
    // The life hangs on the destruction, not on the deadly contact, so it is taken once the
    // break-up has run its course.
    crear_fantasma();
    quitar_vida();
    archivo.reset();
}

std::span<const tb::KindId> player_model::collides_with() const {
    return tocados;
}

void player_model::hash_state(tb::StateHasher& h) const {
    // The limb swing, the blink and the star image are left out; the code here uses them just for
    // drawing.
    h.field("despedazarse", despedazarse);
    h.field("desp", desp);
    h.field("powerup", powerup);
    h.field("tiempo_powerup", tiempo_powerup);
    h.field("ahorros", ahorros);
    h.field("t_parche_colision", t_parche_colision);
}

// ---- player1 -----------------------------------------------------------------------------------

void player1::preparar_lado() {
    const Global& g = global();
    lado = "R";
    key_up = tb::vk_up;
    key_down = tb::vk_down;
    key_left = tb::vk_left;
    key_right = tb::vk_right;
    arch = g.archivo_player1;
    // On a LAN client this side is the remote host, moved by the online flags instead of the arrow
    // keys.
    controlable = is_lan_client(g) ? 2 : 1;
}

void player1::crear_fantasma() {
    world().create<player1_regreso>(x, y);
}

void player1::quitar_vida() {
    if (CTRL_nivel* c = ctrl_nivel(world())) c->vidas1 -= 1;
}

void player1::recordar_controles() {
    if (CTRL_nivel* c = ctrl_nivel(world())) c->recordar_ctrls_P1 = 1;
}

// ---- player2 -----------------------------------------------------------------------------------

void player2::preparar_lado() {
    const Global& g = global();
    lado = "L";
    key_up = vk_w;
    key_down = vk_s;
    key_left = vk_a;
    key_right = vk_d;
    // Adventure leaves `arch` alone: this side is the CPU's there, and `cargar_aspecto` takes its
    // look from `escenario_skin`.
    if (g.modo_juego_nombre != "Aventura") arch = g.archivo_player2;
    // Online this mirrors `player1`: 2 on the host and 1 on the client, so each machine drives its
    // own figure with keys and the other through the flags.
    if (es_cpu_o_aventura(g))
        controlable = 0;
    else if (g.modo_juego_nombre == "2J-Combate-Online")
        controlable = g.servidor_cliente_online == 0 ? 2 : 1;
    else
        controlable = 1;
    // A Space press simulated on a finger lift must not outlive the revival it caused.
    input().keyboard_clear(tb::vk_space);
}

void player2::crear_fantasma() {
    world().create<player2_regreso>(x, y);
}

void player2::quitar_vida() {
    if (CTRL_nivel* c = ctrl_nivel(world())) c->vidas2 -= 1;
}

void player2::recordar_controles() {
    if (CTRL_nivel* c = ctrl_nivel(world())) c->recordar_ctrls_P2 = 1;
}

} // namespace game
