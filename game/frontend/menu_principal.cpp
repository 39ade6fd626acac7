/*
 * Draws the main menu's three pages and carries a button press through to a room, a dialog or
 * another page. gl.menu_menu holds the page, and trans_flag is shared by the page slide and the
 * screen fade, so starting one replaces the other. on_step advances a slide and swaps the pages
 * while the content is off screen. Leaving takes two stages: a button stores next_menu and starts
 * the fade, and ev_fin_fade then looks up the route. Ranking goes round this with a fade and an
 * alarm of its own.
 */
#include "game/frontend/menu_principal.hpp"

#include <filesystem>

#include "game/characters/carpeta_personaje.hpp"
#include "game/frontend/comun.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"

namespace game {

namespace {

bool aplica(CondicionRuta c, bool hay_personaje, bool conectado) {
    switch (c) {
    case CondicionRuta::siempre:
        return true;
    case CondicionRuta::sin_personaje:
        return !hay_personaje;
    case CondicionRuta::con_personaje:
        return hay_personaje;
    case CondicionRuta::desconectado:
        return !conectado;
    case CondicionRuta::conectado:
        return conectado;
    }
    // Reached only by a value outside the enumeration, whose route then does not apply.
    return false;
}

bool solo_digitos(std::string_view s) {
    // An empty id added to the path would name the carpeta_players folder itself, and that
    // directory would pass for a character.
    if (s.empty()) return false;
    for (const char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// Frames of the two icon sheets.
constexpr int icono_cronometro = 0, icono_combates = 1, icono_campana = 2, icono_jugador = 3;
constexpr int np_uno = 0, np_dos = 1, np_rival = 3, np_cpu = 4, np_red = 5;

/// One button of pages 0 and 2: a wide entry with an icon at each end.
struct EntradaAncha {
    int texto; // -1: the fixed word "Ranking"
    // The left icon is a frame of iconos_, the right one a frame of nplayers_.
    int izquierda, derecha;
};

} // namespace

std::optional<RutaMenu> ruta_menu(int destino, bool hay_personaje, bool conectado) {
    // The first entry that applies wins, so where two entries for one destination could both
    // apply, their order in rutas_menu decides.
    for (const RutaMenu& r : rutas_menu)
        if (r.destino == destino && aplica(r.condicion, hay_personaje, conectado)) return r;
    return std::nullopt;
}

bool hay_personaje_campana(const Game& g) {
    // Only a folder id of digits names a folder: anything else is no character.
    const std::string& id = g.global.aventura_personaje_elegido;
    if (!solo_digitos(id)) return false;
    std::error_code ec;
    // With ec given, a file system error reads as no character instead of throwing.
    return std::filesystem::is_directory(g.paths.work / carpeta_players / id, ec);
}

void menuscreenCTRL::on_create() {
    Game& g = game();
    Global& gl = global();
    iniciar_musica_menu(g);
    preparar_sala_menu(*this);
    resoluciones(g);
    header_title = texto(g, txt::main_menu);
    gl.p1x = gl.p1y = gl.p2x = gl.p2y = -1;
    gl.turno_elegir_editando = 0;
    gl.turno_elegir_personaje = 0;
    // The slide starts at rest, but the page itself is not set here: the menu opens on whatever
    // gl.menu_menu holds.
    trans_x = 0;
    trans_flag = trans_uncover;
    trans_menu = 0;
    trans_alpha = 1;
    next_menu = 0;
    come_from = 0;
    // The title's mark is used up here, so later entries get the ordinary fade.
    if (gl.title_screen_come_from == 1) {
        come_from = 1;
        gl.title_screen_come_from = 0;
    }
    poner_banner_abajo(g);
    iconos_ = g.sprite("spr_iconos_menu");
    nplayers_ = g.sprite("spr_nplayers_icons");
}

void menuscreenCTRL::on_step() {
    Global& gl = global();
    const double w = world().room_width;
    // Flags 1 and 2 slide left, first out and then in; -1 and -2 mirror them to the right. Other
    // values leave the page where it is. At width 1280 a page starting from 0 is swapped on step
    // 17, when -1360 is the first value below -1280, and the new one comes to rest 16 steps later.
    switch (trans_flag) {
    case 1:
        trans_x -= 80;
        if (trans_x < -w) {
            // The old page is now off to the left, so neither the change of content nor the jump
            // to the right edge shows.
            trans_x = w;
            gl.menu_menu = trans_menu;
            trans_flag = 2;
        }
        break;
    case 2:
        trans_x -= 80;
        // Anything under 32 snaps to 0, so a width that is no multiple of 80 also ends centred:
        // from 1000 the steps reach 40, then -40, which becomes 0.
        if (trans_x < 32) {
            trans_x = 0;
            trans_flag = 0;
        }
        break;
    case -1:
        trans_x += 80;
        if (trans_x > w) {
            trans_x = -w;
            gl.menu_menu = trans_menu;
            trans_flag = -2;
        }
        break;
    case -2:
        trans_x += 80;
        if (trans_x > -32) {
            trans_x = 0;
            trans_flag = 0;
        }
        break;
    default:
        break;
    }
}

void menuscreenCTRL::dibujar_pagina(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const double W = world().room_width;
    // trans_x shifts the page's content only; the header is drawn without it and stays in place
    // during a slide.
    const double cx = W / 2 + trans_x;
    const auto icono = [&](tb::SpriteId s, int frame, double x, double y) {
        c.draw_sprite_ext(s, frame, x, y, 1, 1, 0, tb::c_white, 1);
    };
    // A page button acts only while idle; the buttons still draw and click.
    const auto ir = [&](int destino) {
        next_menu = destino;
        trans_flag = trans_cover;
    };
    const auto deslizar = [&](int pagina) {
        trans_flag = 1;
        trans_menu = pagina;
    };

    if (gl.menu_menu == 1) {
        header_title = texto(g, txt::menu_battles_title);
        // Same device, against the CPU, over the LAN: the player at the upper left, the
        // opponent's kind at the lower right.
        constexpr int rivales[3] = {np_rival, np_cpu, np_red};
        constexpr int destinos[3] = {destino_offline, destino_cpu, destino_online};
        for (int i = 0; i < 3; ++i) {
            const double x = W * (i + 1) / 4 + trans_x, y = 350;
            // trans_flag is read anew for each button, so once one has acted, the later ones in
            // the same frame already see the menu as busy.
            if (draw_boton2NXLmoldeable(g, c, x, y, "VS", 200, trans_flag) == 1) ir(destinos[i]);
            icono(iconos_, icono_jugador, x - 52, y - 76);
            icono(nplayers_, rivales[i], x + 52, y + 76);
        }
        return;
    }

    // A page value other than 1 and 2 falls back to the main page.
    const bool principal = gl.menu_menu != 2;
    header_title = texto(g, principal ? txt::main_menu : txt::menu_time_trial_title);
    const EntradaAncha entradas[2][2] = {
        {{txt::menu_campaign, icono_campana, np_uno}, {txt::menu_battles, icono_combates, np_dos}},
        {{txt::menu_practice, icono_cronometro, np_uno},
         {txt::menu_challenges, icono_cronometro, np_rival}}};
    const EntradaAncha(&fila)[2] = entradas[principal ? 0 : 1];
    for (int i = 0; i < 2; ++i) {
        const double y = 172 + 140 * i;
        if (draw_boton2SXL(g, c, cx, y, texto(g, fila[i].texto), 600, trans_flag) == 1) {
            if (principal)
                i == 0 ? ir(destino_campana) : deslizar(1);
            else
                ir(i == 0 ? destino_practicar : destino_retos);
        }
        icono(iconos_, fila[i].izquierda, cx - 234, y);
        icono(nplayers_, fila[i].derecha, cx + 250, y);
    }
    if (principal) {
        const double y = 452;
        if (draw_boton2SXL(g, c, cx, y, texto(g, txt::menu_time_trial), 600, trans_flag) == 1)
            deslizar(2);
        icono(iconos_, icono_cronometro, cx - 234, y);
        icono(nplayers_, np_dos, cx + 250, y);
    } else if (draw_botonSXL(g, c, cx, 440, "Ranking", 400) == 1) {
        // Ranking goes whatever the transition state: black, then the ranking.
        (void)world().create<ctrl_fade_in>(0, 0);
        // on_alarm makes the room change, so neither next_menu nor the route table takes part.
        alarm[timer_ranking] = 10;
    }
}

void menuscreenCTRL::on_draw(tb::Canvas& c) {
    dibujar_pagina(c);
    draw_background_fade(*this, trans_flag, trans_alpha);
    draw_header(*this, c, header_title);
    if (come_from == 1) {
        // From the title the cover also hides the header, and the fade runs twice as fast.
        draw_background_fade(*this, trans_flag, trans_alpha);
        // Ends the doubling as soon as the flag leaves trans_uncover, whether the fade has
        // finished or a button has started something else.
        if (trans_flag != trans_uncover) come_from = 0;
    }
}

void menuscreenCTRL::on_user_event(int n) {
    Game& g = game();
    Global& gl = global();
    if (n == ev_back) {
        if (gl.menu_menu == 0) {
            next_menu = destino_titulo;
            trans_flag = trans_cover;
        } else {
            // A slide started under a fade drops the cover at once: no half cover stays on
            // the page, and a departure under way is cancelled.
            trans_flag = -1;
            trans_menu = 0;
            trans_alpha = 0;
        }
        return;
    }
    if (n != ev_fin_fade) return;
    // Character and connection are tested when the fade ends, not at the press, so the route fits
    // the state at that moment. With no matching route nothing further is done.
    const std::optional<RutaMenu> r =
        ruta_menu(next_menu, hay_personaje_campana(g), gl.cuenta_conectada == 1);
    if (!r) return;
    if (r->modo) gl.modo_juego_nombre = r->modo;
    // The background is saved and the banner removed ahead of the room change. Each step is
    // skipped where the route leaves its field null, false or, for the dialog, negative.
    if (r->guardar_fondo) guardar_fondo_menu(*this);
    if (r->quitar_banner) ui::quitar_banner(g);
    if (r->sala) world().room_goto(r->sala);
    if (r->dialogo >= 0)
        world().after_draw([&w = world(), d = r->dialogo] { (void)crear_dialogo(w, d, 0, 0); });
}

void menuscreenCTRL::on_alarm(int i) {
    if (i == timer_ranking) world().room_goto("rm_ranking1");
}

void menuscreenCTRL::hash_state(tb::StateHasher& h) const {
    // The page shown lives in Global, so only the movement and the destination are added here.
    h.field("trans_flag", trans_flag);
    h.field("trans_x", trans_x);
    h.field("next_menu", next_menu);
}

} // namespace game
