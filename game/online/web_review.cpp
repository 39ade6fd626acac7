#include "game/online/web_review.hpp"

#ifdef TUMBOLT_TEST_BUILD
#include <cstdlib>

#include "game/online/bonus_vidas.hpp"
#include "game/online/cuentas.hpp"
#include "game/online/rankings.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/texts.hpp"

namespace game {

namespace {

constexpr const char* ranking_global = "1. tumbolero   0:58:12#2. ana   0:41:03#3. leo   0:40:20#"
                                       "4. eva   0:33:17#5. bea   0:21:09";

void responder(tb::World& w, const PeticionWeb& p, std::string texto) {
    tb::AsyncEvent e;
    e.kind = tb::AsyncEvent::Kind::Http;
    e.id = p.handle;
    e.status = 0;
    e.result = std::move(texto);
    w.post_async(std::move(e));
}

} // namespace

void web_review::on_create() {
    if (const char* s = std::getenv("TUMBOLT_REVIEW_WEB"); s && *s) escena = s;
    if (!game().texts.loaded(idioma_spanish))
        (void)game().texts.cargar_idiomas(game().paths.assets);
    Global& g = global();
    g.idioma = 1;
    if (const char* l = std::getenv("TUMBOLT_REVIEW_LANG"); l && *l)
        g.idioma = std::atoi(l) == 0 ? 0 : 1;
    g.cuenta_nombre = "tumbolero";
    g.cuenta_password = "secreto";
    g.acabado_de_encender = 1;
    g.aventura_mundo_elegido = 8;
    tb::World& w = world();
    if (escena == "login_wait" || escena == "login_good") {
        w.create<load_data>(0, 0);
    } else if (escena == "register_taken") {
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
        }
        if (p && p->esperando()) {
            responder(w, *p, texto);
            respondidas_ = 1;
        }
    } else if (respondidas_ == 1 && escena == "bonus_spent") {
        // Yes pressed: the dialog suspends this object, so its reply is handed over now.
        auto* s = w.first<ctrl_bonus_credits_lives>();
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
    d.populate = [](tb::World& world) { world.create<web_review>(0, 0); };
    return w.add_room(std::move(d));
}

} // namespace game
#endif
