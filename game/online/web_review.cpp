/*
 * Plays the service's part for one web screen, so that screen runs its own code without a network.
 * The creation step sets the globals that the chosen scene reads and creates its screen; each
 * later step looks for that screen's open request and posts a made-up Http event under the
 * request's handle. A counter keeps the stages in order: 0 until the first reply is out, 1 after
 * it, and 2 once the thumbnails or the bonus dialog have been served. A scene with no reply branch
 * stays at 0 and its screen is left as created.
 */
#include "game/online/web_review.hpp"

#ifdef TUMBOLT_TEST_BUILD
#include <cstdlib>

#include "game/online/bonus_vidas.hpp"
#include "game/online/cuentas.hpp"
#include "game/online/galeria.hpp"
#include "game/online/galeria_personaje.hpp"
#include "game/online/galeria_subir.hpp"
#include "game/online/rankings.hpp"
#include "game/online/retos.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/texts.hpp"

namespace game {

namespace {

// Five rows with '#' between them and none after the last. It serves twice: as the reply to
// `ranking1` and as the text that `ranking2` finds in the globals.
constexpr const char* ranking_global = "1. tumbolero   0:58:12#2. ana   0:41:03#3. leo   0:40:20#"
                                       "4. eva   0:33:17#5. bea   0:21:09";

// The reply enters through the world's event queue, so the screen gets it in its own async
// handler. The id must be the handle of the request being answered.
void responder(tb::World& w, int handle, std::string texto) {
    tb::AsyncEvent e;
    e.kind = tb::AsyncEvent::Kind::Http;
    e.id = handle;
    e.status = 0;
    e.result = std::move(texto);
    w.post_async(std::move(e));
}
void responder(tb::World& w, const PeticionWeb& p, std::string texto) {
    responder(w, p.handle, std::move(texto));
}

// A doodle in the style players draw: a hat, a moustache and a badge, in colour k's tones.
tb::Image garabato_de_muestra(int k) {
    tb::Image img = garabato_transparente();
    const std::uint8_t tonos[5][3] = {{0xe2, 0x3d, 0x28},
                                      {0x3a, 0x6f, 0xd8},
                                      {0x4c, 0xb9, 0x44},
                                      {0x8e, 0x54, 0xc9},
                                      {0xf2, 0x8c, 0x28}};
    // Fills a half-open rectangle: x1 and y1 are left out, so the crown (rows 48 to 61 for k = 0)
    // meets the brim at row 62 without overlap. There is no clipping, so each rectangle must lie
    // inside the image.
    const auto pintar = [&](int x0, int y0, int x1, int y1, const std::uint8_t* c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * garabato_ancho + x) * 4;
                img.rgba[i] = c[0];
                img.rgba[i + 1] = c[1];
                img.rgba[i + 2] = c[2];
                img.rgba[i + 3] = 255;
            }
    };
    const std::uint8_t tinta[3] = {0x1b, 0x1b, 0x24};
    // The colours repeat after five but the hat keeps moving down two rows per k, so k = 5 has the
    // first colour again with its crown at row 58 and can still be told from k = 0.
    const std::uint8_t* c = tonos[k % 5];
    pintar(40, 48 + k * 2, 88, 62 + k * 2, c);     // hat crown
    pintar(30, 62 + k * 2, 98, 68 + k * 2, tinta); // brim
    pintar(50, 118, 78, 122, tinta);               // moustache
    pintar(58, 150, 70, 162, c);                   // badge
    return img;
}

// PNG bytes held in a string, zeros included, since replies travel as strings. The result is empty
// when there is no image service or the encoding fails.
std::string png_de(const Game& g, const tb::Image& img) {
    if (!g.services.images) return {};
    const auto b = g.services.images->encode_png(img);
    return b ? std::string(b->begin(), b->end()) : std::string();
}

// Six records that cover the awkward cases: accents, a name too long for a short label, and record
// 106 with an empty keyword field, where two '$' meet. Each keyword is followed by '|', and the
// end mark takes the place of a seventh record.
constexpr const char* lista_muestra =
    "101$Capitán Ñandú$11000319$3817193$3817193$3093475$1644825$11000319$1644825$x$12$30$"
    "pirata|barco|$ana#"
    "102$Bea$9230591$15132390$15132390$9230591$9230591$9230591$3947580$x$3$8$azul|$bea#"
    "103$Supercalifragilístico Espialidoso$2631935$65280$65280$16711680$255$2631935$0$x$0$1$"
    "largo|$leo#"
    "104$Robo-Tim$12632256$8421504$8421504$4210752$4210752$12632256$0$x$7$7$robot|$tim#"
    "105$Flor$16744703$16711935$16711935$65535$16777215$16744703$255$x$44$90$flor|rosa|$eva#"
    "106$Extra$0$0$0$0$0$0$0$x$0$0$$zoe#END_OF_FILE";

} // namespace

void web_review::on_create() {
    // An unset or empty variable keeps the default scene. A name that matches no branch below
    // creates no screen, and the room stays blank.
    if (const char* s = std::getenv("TUMBOLT_REVIEW_WEB"); s && *s) escena = s;
    if (!game().texts.loaded(idioma_spanish))
        (void)game().texts.cargar_idiomas(game().paths.assets);
    Global& g = global();
    g.idioma = 1;
    // Anything that `atoi` reads as 0 selects Spanish, so "es" does too; every other number gives
    // 1.
    if (const char* l = std::getenv("TUMBOLT_REVIEW_LANG"); l && *l)
        g.idioma = std::atoi(l) == 0 ? 0 : 1;
    g.cuenta_nombre = "tumbolero";
    g.cuenta_password = "secreto";
    g.acabado_de_encender = 1;
    g.aventura_mundo_elegido = 8;
    tb::World& w = world();
    // Both scenes open the same screen. Only `login_good` has a reply in `on_step`, so
    // `login_wait` stays waiting.
    if (escena == "login_wait" || escena == "login_good") {
        w.create<load_data>(0, 0);
    } else if (escena == "register_taken") {
        // The three entries are filled in before the screen exists, because its typing steps are
        // skipped.
        g.registro_temp_user = "tumbolero";
        g.registro_temp_pass = "secreto";
        g.registro_temp_mail = "tumbolero@example.com";
        if (auto* r = w.spawn<load_data_reg>(0, 0)) {
            r->alarm[0] = -1; // straight to the post, as after the three entries
            r->alarm[3] = 1;
        }
    } else if (escena == "ranking1") {
        w.create<ranking1>(0, 0);
    } else if (escena == "ranking2") {
        g.siguiente_record_memory = ranking_global;
        w.create<ranking2>(0, 0);
    } else if (escena == "bonus_offer" || escena == "bonus_spent") {
        w.create<ctrl_bonus_credits_lives>(0, 0);
    } else if (escena == "gallery_view") {
        g.galeria_default_page = 1;
        g.galeria_default_search = "pirata";
        w.create<galeria_online_loading>(0, 0);
    } else if (escena == "gallery_page" || escena == "gallery_own") {
        // The record passes through the gallery's own reader and writer, so the global holds the
        // form `ficha_a_texto` produces. The reader's result is dereferenced at once, so an edit
        // here must leave a readable record, without the '#' that separates list entries.
        g.gallery_downloading_data = ficha_a_texto(*leer_registro_galeria(
            "101$Capitán Ñandú$11000319$3817193$3817193$3093475$1644825$11000319$1644825$x$12$30$"
            "pirata|barco|loro|$ana"));
        g.gallery_downloading_surface = png_de(game(), garabato_de_muestra(0));
        w.create<galeria_online_download>(0, 0);
    } else if (escena == "challenge_list") {
        w.create<lista_retos>(0, 0);
    } else if (escena == "challenge_search") {
        if (auto* e = w.spawn<buscar_usuarios_escribir>(0, 0)) {
            // Stops the first timer and starts the second with "be" already typed. `on_step`
            // answers `buscar_usuarios`, a different object, so nothing is sent until that one
            // exists.
            e->alarm[0] = -1;
            e->busqueda = "be";
            e->alarm[1] = 1;
        }
    } else if (escena == "challenge_result") {
        // One point apart, so the result screen must show a winner and not a tie.
        g.reto_puntos_J1_comparar = 5400;
        g.reto_puntos_J2_comparar = 5399;
        g.reto_nombre_Jotro = "bea";
        g.retos_online_visto_del_reves = 0;
        g.poder_borrar_reto = 0;
        w.create<ctrl_reto_resultado>(0, 0);
    } else if (escena == "gallery_upload") {
        // The upload needs a saved character to send, so one is stored first; player 1's file
        // changes only if saving worked.
        if (auto id =
                save_character(game(), "Capitán Ñandú",
                               {11000319, 3817193, 3817193, 3093475, 1644825, 11000319, 1644825},
                               garabato_de_muestra(0), ""))
            g.archivo_player1 = *id;
        if (auto* f = w.spawn<galeria_online_upload>(0, 0)) {
            // Three keywords are already accepted and a fourth is still in the keyboard buffer,
            // below the limit of `max_tags`.
            f->tags = {"pirata", "barco", "loro"};
            input().keyboard_string = "tesoro";
        }
    }
}

void web_review::on_step() {
    tb::World& w = world();
    if (respondidas_ == 0) {
        const PeticionWeb* p = nullptr;
        std::string texto;
        if (escena == "login_good") {
            if (auto* s = w.first<load_data>()) p = &s->post;
            texto = "3725";
        } else if (escena == "register_taken") {
            if (auto* s = w.first<load_data_reg>()) p = &s->post;
            texto = "Nombre repetido";
        } else if (escena == "ranking1") {
            if (auto* s = w.first<ranking1>()) p = &s->post;
            texto = ranking_global;
        } else if (escena == "ranking2") {
            if (auto* s = w.first<ranking2>()) p = &s->post;
            texto = "4";
        } else if (escena == "bonus_offer" || escena == "bonus_spent") {
            if (auto* s = w.first<ctrl_bonus_credits_lives>()) p = &s->post;
            texto = "Success.";
        } else if (escena == "challenge_list") {
            if (auto* s = w.first<lista_retos>()) {
                // This screen has three requests open. The first two are answered here, and the
                // third goes through `p`, whose waiting state decides when the stage ends.
                responder(w, s->post_end, "11|bea|3930|3100;12|leo|5400|7200;[::::]");
                responder(w, s->post_tuturno, "13|eva|0|0;14|Supercalifragilístico|1|4500;[::::]");
                p = &s->post_suturno;
            }
            texto = "15|tim|2400;[::::]";
        } else if (escena == "challenge_search") {
            if (auto* s = w.first<buscar_usuarios>()) p = &s->post;
            texto = "bea|2;beatriz|5;abel|9;[::::]";
        } else if (escena == "gallery_view") {
            if (auto* s = w.first<galeria_online_loading>()) p = &s->post;
            texto = lista_muestra;
        } else if (escena == "gallery_page" || escena == "gallery_own") {
            if (auto* s = w.first<galeria_online_download>()) {
                // The like state is "NO" in both gallery scenes; the ownership reply below is what
                // sets them apart.
                responder(w, s->post_like, "NO");
                p = &s->post_duenio;
            }
            texto = escena == "gallery_own" ? "GOOD" : "NO";
        }
        // A screen that does not exist yet, or has not asked yet, is tried again next step. The
        // counter moves only when a reply has gone out, so the reply is not sent twice.
        if (p && p->esperando()) {
            responder(w, *p, texto);
            respondidas_ = 1;
        }
    } else if (respondidas_ == 1 && escena == "gallery_view") {
        // The thumbnails, all but the third (which keeps its placeholder and spinner).
        if (auto* v = w.first<galeria_online_view>()) {
            // `carga` is the handle of the slot's image request, and slots where it is 0 are
            // passed over. The slot index picks the doodle, so neighbouring slots differ.
            for (std::size_t i = 0; i < v->slots.size(); ++i)
                if (i != 2 && v->slots[i].carga != 0)
                    responder(w, v->slots[i].carga,
                              png_de(game(), garabato_de_muestra(static_cast<int>(i))));
            respondidas_ = 2;
        }
    } else if (respondidas_ == 1 && escena == "bonus_spent") {
        // Yes pressed: the dialog suspends this object, so its reply is handed over now.
        auto* s = w.first<ctrl_bonus_credits_lives>();
        // The offer appears only after "Success." has been handled, hence the wait. `bonus_offer`
        // gets the same first reply but has no second stage, so its offer stays open.
        if (s && s->mostrando_oferta != 0) {
            if (auto* d = w.get<alert_activando_bonus_vidas>(crear_por_numero(game(), 267, 0, 0)))
                responder(w, d->post, "GOOD");
            respondidas_ = 2;
        }
    }
}

tb::RoomId add_web_review_room(tb::World& w) {
    tb::RoomDef d;
    d.name = "rm_web_review";
    // Only this object is placed; its `on_create` brings in the screen under test.
    d.populate = [](tb::World& world) { world.create<web_review>(0, 0); };
    return w.add_room(std::move(d));
}

} // namespace game
#endif
