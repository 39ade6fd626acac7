/*
 * Runs the title screen: clickable letters that spell code words, trophies that open dialogs, the
 * row of buttons and the account badge. Clicked letters append to the controller's codigo, which
 * is compared with the word list at the end of each draw. Pressing Play swaps the live buttons for
 * falling copies, and two alarms then drop all the pieces and go to the menu. Letters, trophies
 * and copies share one falling step, switched on by caer.
 */
#include "game/frontend/titulo.hpp"

#include <cmath>

#include "game/frontend/comun.hpp"
#include "game/frontend/menu_principal.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widget_assets.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr tb::Color gris_pieza = tb::make_color_rgb(128, 128, 128);
constexpr tb::Color halo_play = tb::make_color_rgb(118, 211, 228);
constexpr tb::Color caja_insignia = tb::make_color_rgb(30, 30, 30);

/// The box of a picture drawn centred at (x, y) at a scale, rotation ignored.
bool dentro_de(const tb::Canvas& c, tb::SpriteId s, double x, double y, double escala, double px,
               double py) {
    // Half sizes, so the box reaches equally far on both sides of the centre. A picture 100 px
    // wide at scale 0.8 accepts clicks less than 40 px from x; the exact edge does not count.
    const double w = c.sprite_get_width(s) * escala / 2, h = c.sprite_get_height(s) * escala / 2;
    return px > x - w && px < x + w && py > y - h && py < y + h;
}

/// The place of each button (and of its copy after Play), by copy number 1-8.
struct SitioBoton {
    double x, y;
};
// Live buttons and falling copies both take their place from here, so a copy starts exactly where
// its button stood. The bottom row mirrors about the middle: 80 and 240 from the left, the same
// from the right. The default case serves number 8.
SitioBoton sitio_boton(int n, double W, double H) {
    switch (n) {
    case 1:
        return {W / 2, H - 158};
    case 2:
        return {80, H - 80};
    case 3:
        return {240, H - 80};
    case 4:
        return {W - 240, H - 80};
    case 5:
        return {W - 80, H - 80};
    case 6:
        return {44, 44};
    case 7:
        return {44, 124};
    default:
        return {44, 204};
    }
}

// How each copy drops: gravity and spin, by copy number 1-8.
constexpr std::array<std::array<double, 2>, 8> caida_copias{
    {{0.3, +3}, {0.4, -2}, {0.5, +0.5}, {0.3, -1}, {0.5, +3}, {0.6, -1}, {0.5, +1}, {0.6, -1}}};
// Trophies: gravity and spin.
constexpr std::array<std::array<double, 2>, 3> caida_trofeos{{{0.5, +1}, {0.45, +2}, {0.6, -1}}};

} // namespace

// ---- pieces and copies ----------------------------------------------------------------------

void objeto_que_cae::on_step() {
    // A piece hangs still until caer is 1. Gravity is set again on each step, so a change to
    // gravedad takes effect while the piece falls. The piece is destroyed once its centre is a
    // full drawn height below the room, when none of it can still be seen unless it is turned on a
    // much longer side.
    if (caer != 1) return;
    gravity = gravedad;
    image_angle += giro;
    const double alto = dibujo != tb::no_sprite ? game().canvas().sprite_get_height(dibujo) : 0;
    if (y > world().room_height + alto * escala) instance_destroy();
}

void objeto_que_cae::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(dibujo, cuadro, x, y, escala, escala, image_angle, tb::c_white, 1);
}

void letras_parent::on_step() {
    // The new value, between 0.3 and 0.4, must be drawn before the base step, which copies
    // gravedad into gravity.
    if (caer == 1 && gravedad_temblorosa) gravedad = 0.3 + world().rng().random(0.1);
    objeto_que_cae::on_step();
    // The base step may just have destroyed the letter, so that is checked before any input. A
    // grey letter has already been used and waits for comprobar_palabras to whiten it.
    if (is_destroyed() || gris) return;
    const tb::Input& in = input();
    if (!in.mouse_check_button_released(tb::MouseButton::Left)) return;
    if (!dentro_de(game().canvas(), dibujo, x, y, escala, in.mouse_x(), in.mouse_y())) return;
    game().play(game().sound("sfx_coin"));
    gris = true;
    // Letters are added in the order they are clicked, whatever their place on screen.
    if (auto* t = world().first<CTRL_titlescreen>()) t->codigo += letra;
}

void letras_parent::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(dibujo, cuadro, x, y, escala, escala, image_angle,
                      gris ? gris_pieza : tb::c_white, 1);
}

// Creates the letter type for objeto 1-13 and fills it from the matching row of letras_titulo.
// Other numbers return an empty handle before the table is indexed.
tb::Handle crear_letra(tb::World& w, int objeto, double x, double y) {
    tb::Handle h;
    switch (objeto) {
    case 1:
        h = w.create<title_letra1>(x, y);
        break;
    case 2:
        h = w.create<title_letra2>(x, y);
        break;
    case 3:
        h = w.create<title_letra3>(x, y);
        break;
    case 4:
        h = w.create<title_letra4>(x, y);
        break;
    case 5:
        h = w.create<title_letra5>(x, y);
        break;
    case 6:
        h = w.create<title_letra6>(x, y);
        break;
    case 7:
        h = w.create<title_letra7>(x, y);
        break;
    case 8:
        h = w.create<title_letra8>(x, y);
        break;
    case 9:
        h = w.create<title_letra9>(x, y);
        break;
    case 10:
        h = w.create<title_letra10>(x, y);
        break;
    case 11:
        h = w.create<title_letra11>(x, y);
        break;
    case 12:
        h = w.create<title_letra12>(x, y);
        break;
    case 13:
        h = w.create<title_letra13>(x, y);
        break;
    default:
        return {};
    }
    if (auto* l = w.get<letras_parent>(h)) {
        const LetraTitulo& d = letras_titulo[static_cast<std::size_t>(objeto - 1)];
        l->objeto = objeto;
        l->letra = d.letra;
        l->gravedad = d.gravedad;
        l->giro = d.giro;
        // Only letter 11 takes a fresh random gravity while it falls; the others keep the value
        // from the table.
        l->gravedad_temblorosa = objeto == 11;
        // Frames count from 0 and objects from 1, so letter 13 shows frame 12.
        l->cuadro = objeto - 1;
        l->dibujo = l->game().sprite("spr_title_letras");
        l->depth = -10;
    }
    return h;
}

// ---- trophies -------------------------------------------------------------------------------

void trofeo_base::on_create() {
    // Asked once, at creation: a trophy won later appears only when the object is created again.
    mostrado = ganado();
    dibujo = game().sprite("spr_trofeos");
    cuadro = cuadro_trofeo();
    // The same number picks the picture and the fall, so cuadro_trofeo must return 0, 1 or 2.
    const auto& d = caida_trofeos[static_cast<std::size_t>(cuadro)];
    gravedad = d[0];
    giro = d[1];
    depth = -10;
    x = view_rect(world()).x + view_rect(world()).w - 80;
}

void trofeo_base::on_step() {
    // The trophy follows the right edge of the view until it falls, then keeps the x it had.
    if (caer == 0) x = view_rect(world()).x + view_rect(world()).w - 80;
    objeto_que_cae::on_step();
    // A trophy not yet won still falls and is destroyed like the others, but it is neither drawn
    // nor clickable.
    if (is_destroyed() || !mostrado || caer == 1) return;
    const tb::Input& in = input();
    if (in.mouse_check_button_released(tb::MouseButton::Left) &&
        dentro_de(game().canvas(), dibujo, x, y, 1, in.mouse_x(), in.mouse_y()))
        world().after_draw(
            [&w = world(), n = numero_dialogo()] { (void)crear_dialogo(w, n, 0, 0); });
}

void trofeo_base::on_draw(tb::Canvas& c) {
    if (mostrado) objeto_que_cae::on_draw(c);
}

// ---- controller -----------------------------------------------------------------------------

CTRL_titlescreen::Sitio CTRL_titlescreen::sitio_pieza(int i, double girao) {
    // Laid out around x 530 before the shift, which centres them on any screen width.
    if (i < 7) return {530 + (i - 3) * 66.0 + girao, 122 + (i % 2 == 0 ? 0.0 : 3.0), 1.0};
    // The lower row has nine pieces 56 px apart, with 24 px more before the last two. Without
    // girao they run from 294 (k 0) to 766 (k 8), evenly about 530, and the gap lies between 630
    // and 710.
    const int k = i - 7;
    constexpr double alturas[9] = {210, 198, 222, 204, 194, 216, 200, 228, 206};
    // FRAGILE, a gap, then KO.
    const double x = 530 - 4 * 56.0 - 12 + k * 56.0 + (k >= 7 ? 24 : 0);
    return {x + girao, alturas[k], 0.8};
}

void CTRL_titlescreen::on_create() {
    Game& g = game();
    Global& gl = global();
    gl.sens_regreso = rm_titlescreen;
    codigo.clear();
    preparar_sala_menu(*this);
    resoluciones(g);
    // The window is centred only on the first visit of a run; the global flag outlives the room.
    if (gl.acabado_de_encender == 0) {
        gl.acabado_de_encender = 1;
        if (g.services.display) g.services.display->center_window();
    }
    const ViewRect v = view_rect(world());
    // Moves the middle of the layout from 530 to the middle of the view. A view 640 wide gives
    // -210 and a middle at 320; one 1136 wide gives 38 and 568. Rounding down keeps the shift a
    // whole number.
    girao = std::floor(-210 + (v.w - 640) / 2);
    // The first seven pieces form the upper row and the other nine the lower one, the same split
    // that sitio_pieza uses.
    for (int i = 0; i < 16; ++i) {
        const int objeto = i < 7 ? fila_superior[static_cast<std::size_t>(i)]
                                 : fila_inferior[static_cast<std::size_t>(i - 7)];
        const Sitio s = sitio_pieza(i, girao);
        if (auto* l = world().get<letras_parent>(crear_letra(world(), objeto, s.x, s.y)))
            l->escala = s.escala;
    }
    btn_active = 1;
    disimulo_d = 10;
    trans_flag = trans_uncover;
    trans_alpha = 1;
    iniciar_musica_menu(g);
    recuadrito_v = 0;
    recuadrar = 0;
    depth = 0;
    play_ = g.sprite("spr_boton_play");
    play_hl_ = g.sprite("spr_boton_play_hl");
    enlaces_ = g.sprite("spr_iconos_enlaces");
    enlaces_hl_ = g.sprite("spr_iconos_enlaces_hl");
    salir_ = g.sprite("spr_boton_salir");
    salir_hl_ = g.sprite("spr_boton_salir_hl");
    munyequito_ = g.sprite("spr_munyequito_login");
}

void CTRL_titlescreen::on_step() {
    const tb::Input& in = input();
    // Ctrl opens the ending, once the last level of the campaign has been passed.
    if (in.keyboard_check_pressed(tb::vk_control) && global().aventura_nivel_superado[7][7] == 1)
        world().room_goto("rm_final_del_juego");
}

// Replaces the buttons with copies that can fall. Clearing btn_active stops the live ones from
// being drawn, and the copies are placed with the same view width and room height.
void CTRL_titlescreen::pulsar_play() {
    Game& g = game();
    btn_active = 0;
    const ViewRect v = view_rect(world());
    const WidgetAssets& a = global().widget_assets.resolve(g.canvas());
    // On Android place 8 holds the touch settings button, while copy 8 carries the full-screen
    // icon, so it is left out there.
    const int copias = g.is_android() ? 7 : 8;
    for (int n = 1; n <= copias; ++n) {
        const SitioBoton s = sitio_boton(n, v.w, world().room_height);
        auto* b = world().get<title_button_drop>(world().create<title_button_drop>(s.x, s.y));
        if (!b) continue;
        b->numero = n;
        b->gravedad = caida_copias[static_cast<std::size_t>(n - 1)][0];
        b->giro = caida_copias[static_cast<std::size_t>(n - 1)][1];
        b->depth = -10;
        if (n == 1) {
            b->dibujo = play_;
        } else if (n <= 5) {
            b->dibujo = enlaces_;
            // Copies 2-5 take frames 0-3, matching the loop in dibujar_botones that draws the live
            // link buttons.
            b->cuadro = n - 2;
        } else if (n == 6) {
            b->dibujo = salir_;
        } else {
            b->dibujo = a.header_icons;
            b->cuadro = n == 7
                            ? (global().volumen_encendido == 1 ? icono_sound_on : icono_sound_off)
                            : icono_fullscreen;
        }
    }
    // The copies are created first and the fall starts from the alarm, so one pass over the world
    // releases copies, letters and trophies together.
    alarm[timer_caer] = 1;
}

void CTRL_titlescreen::dibujar_botones(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const ViewRect v = view_rect(world());
    const double W = v.w, H = world().room_height;
    const WidgetAssets& a = gl.widget_assets.resolve(c);

    const SitioBoton p = sitio_boton(1, W, H);
    if (buen_rendimiento(g)) {
        c.draw_set_color(halo_play);
        c.draw_set_alpha(0.05);
        // Twenty faint discs laid over each other make a soft edge. Inside radius 113 all twenty
        // overlap, giving about 1 - 0.95^20 = 0.64 opacity; at the rim only the largest remains,
        // at 0.05.
        for (int r = 113; r <= 132; ++r)
            c.draw_circle(p.x, p.y, r, false);
        c.draw_set_alpha(1);
    }
    if (draw_boton_sprite(g, c, p.x, p.y, play_, play_hl_, 0) == 1) pulsar_play();
    // This also ends the very frame in which Play was pressed, so no other button is drawn or
    // pressed beside its new copy.
    if (btn_active == 0) return; // Play has replaced the buttons with their copies

    for (int i = 0; i < 4; ++i) {
        const SitioBoton s = sitio_boton(2 + i, W, H);
        if (draw_boton_sprite(g, c, s.x, s.y, enlaces_, enlaces_hl_, i) == 1 &&
            g.services.url_opener) {
            const std::string_view url = enlaces_titulo[static_cast<std::size_t>(i)];
            // The address is opened only if url_openable accepts it; without an opener service the
            // button is still drawn but does nothing.
            if (tb::io::url_openable(url)) g.services.url_opener->open(url);
        }
    }
    const tb::Input& in = input();
    const SitioBoton q = sitio_boton(6, W, H);
    // The button call stands first in the condition because it also draws: after a key test, a
    // pressed key would make the button vanish for that frame.
    const bool salir = draw_boton_sprite(g, c, q.x, q.y, salir_, salir_hl_, 0) == 1 ||
                       in.keyboard_check(tb::vk_backspace) || in.keyboard_check(tb::vk_escape);
    // Dialogs are created after the draw pass, so the set of objects does not change while it is
    // being drawn.
    if (salir) world().after_draw([&w = world()] { (void)crear_dialogo(w, 223, 0, 0); }); // quit?

    const SitioBoton s = sitio_boton(7, W, H);
    if (draw_boton_sprite(g, c, s.x, s.y, a.header_icons, a.header_icons_hl,
                          gl.volumen_encendido == 1 ? icono_sound_on : icono_sound_off) == 1) {
        // Flips between 1 and 0, and the master gain follows at once. The icon was drawn from the
        // old value, so it changes on the next draw.
        gl.volumen_encendido = 1 - gl.volumen_encendido;
        g.audio().set_master_gain(gl.volumen_encendido == 1 ? 1.0 : 0.0);
    }
    const SitioBoton f = sitio_boton(8, W, H);
    if (g.is_android()) {
        if (draw_boton_sprite(g, c, f.x, f.y, a.header_icons, a.header_icons_hl, icono_touch) ==
            1) {
            gl.sens_regreso = rm_titlescreen;
            world().room_goto("rm_sensibilidad_tactil");
        }
    } else if (draw_boton_sprite(g, c, f.x, f.y, a.header_icons, a.header_icons_hl,
                                 icono_fullscreen) == 1 &&
               g.services.display) {
        g.services.display->set_full_screen(!g.services.display->full_screen());
    }
}

// Steps the badge through four states and draws it. In state 0 recuadrito_v climbs by one a draw;
// at 19 it snaps to 20, state 1 begins and an alarm of 180 holds it. That alarm sets state 2,
// which counts down, snaps from 1 to 0 and ends in state 3. The counting runs only while an
// account is connected, because on_draw calls this only then.
void CTRL_titlescreen::dibujar_insignia(tb::Canvas& c) {
    Game& g = game();
    if (recuadrar == 0) {
        if (recuadrito_v < 20) ++recuadrito_v;
        if (recuadrito_v > 18) {
            recuadrito_v = 20;
            recuadrar = 1;
            alarm[timer_insignia] = 180;
        }
    } else if (recuadrar == 2) {
        --recuadrito_v;
        if (recuadrito_v < 2) {
            recuadrito_v = 0;
            recuadrar = 3;
        }
    }
    const ViewRect v = view_rect(world());
    const double x2 = v.x + v.w - 8, x1 = x2 - 214, y1 = 8;
    // The two fades are multiplied, so the badge vanishes when either reaches zero, whether by its
    // own timer or by Play.
    const double a = disimulo() * recuadrito();
    c.draw_set_color(caja_insignia);
    c.draw_set_alpha(a * 0.7);
    c.draw_rectangle(x1, y1, x2, y1 + 64, false);
    c.draw_set_alpha(1);
    c.draw_sprite_ext(munyequito_, 0, x1 + 28, y1 + 32, 1, 1, 0, tb::c_white, a);
    c.draw_set_font(g.font("fnt_descriptions"));
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Middle);
    std::string linea = texto(g, txt::logged_in) + ":#" + global().cuenta_nombre;
    c.draw_text_color(x1 + 56, y1 + 32, linea, tb::c_white, a);
    c.draw_set_valign(tb::VAlign::Top);
}

void CTRL_titlescreen::comprobar_palabras() {
    for (const PalabraClave& p : palabras_clave) {
        // The whole of codigo must equal a word. One wrong letter spoils the attempt, since
        // nothing here removes a single letter.
        if (codigo != p.palabra) continue;
        // Whitening the letters and clearing codigo go together: the same letters can then be
        // clicked again, and the word does not match a second time on the next draw.
        world().each<letras_parent>([](letras_parent& l) { l.gris = false; });
        codigo.clear();
        if (p.efecto == Efecto::extra_dificil)
            global().hard_extra_mode = 1 - global().hard_extra_mode;
        world().after_draw([&w = world(), n = p.dialogo] { (void)crear_dialogo(w, n, 0, 0); });
        return;
    }
}

// The order matters: the cover goes over the lines and buttons, and the badge goes over the cover.
// Words are checked last, on letters gathered in the step. After Play, disimulo_d falls by one a
// draw from 10 to 0, starting with the draw after the press.
void CTRL_titlescreen::on_draw(tb::Canvas& c) {
    Game& g = game();
    const ViewRect v = view_rect(world());
    // 1. The presentation line and the version line.
    c.draw_set_font(g.font("fnt_buttonsL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    c.draw_text_color(v.x + v.w / 2, 20, texto(g, txt::tolvex_presents), tb::c_black, disimulo());
    // Both the hook and the message it returns may be absent; the version line is then left out.
    if (g.hooks.version_mensaje) {
        if (const auto m = g.hooks.version_mensaje(world())) {
            c.draw_set_valign(tb::VAlign::Middle);
            c.draw_text_color(v.x + v.w / 2, world().room_height - 32, *m, tb::c_black, disimulo());
            c.draw_set_valign(tb::VAlign::Top);
        }
    }
    c.draw_set_halign(tb::HAlign::Left);
    // 2. The buttons, then the fading of the lines once Play is pressed.
    if (btn_active == 1)
        dibujar_botones(c);
    else if (disimulo_d > 0)
        --disimulo_d;
    // 3. The cover fade-in.
    draw_background_fade(*this, trans_flag, trans_alpha);
    // 4. The account badge.
    if (global().cuenta_conectada == 1) dibujar_insignia(c);
    // 5. The code words.
    comprobar_palabras();
}

// Carries Play through to the menu: timer_caer releases the pieces, 70 steps later timer_menu
// changes room. timer_insignia is separate and only ends the badge's hold.
void CTRL_titlescreen::on_alarm(int i) {
    Global& gl = global();
    if (i == timer_caer) {
        world().each<objeto_que_cae>([](objeto_que_cae& o) { o.caer = 1; });
        alarm[timer_menu] = 70;
    } else if (i == timer_menu) {
        gl.menu_menu = 0;
        // The background offset is stored before the room change, while this room's controller
        // still exists.
        guardar_fondo_menu(*this);
        // Leaves a mark in the global state that the menu was reached from the title.
        gl.title_screen_come_from = 1;
        gl.acabado_de_encender = 1;
        world().room_goto(rm_menu);
    } else if (i == timer_insignia) {
        recuadrar = 2;
    }
}

void CTRL_titlescreen::hash_state(tb::StateHasher& h) const {
    h.field("codigo", codigo);
    h.field("btn_active", btn_active);
}

} // namespace game
