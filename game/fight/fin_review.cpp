/*
 * Sets up preset matches and forces each to its end, so that an end screen comes up without anyone
 * playing. The room's populate function creates fin_review first, whose on_create calls
 * preparar_partida, and the controller after it. on_step then counts steps once the controller's
 * ready is -1 and pushes the match over its ending condition. For the time trial the object also
 * swaps the game's Http pointer for its own service and gives the old one back when destroyed.
 */
#include "game/fight/fin_review.hpp"

#ifdef TUMBOLT_TEST_BUILD
#include "game/arena/items.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/shell/fades.hpp"

namespace game {

int ServicioAceptaTodo::post_form(const std::string& url, const tb::io::FormFields&) {
    const bool record = url.ends_with("/tmb/tmb_record2.php");
    pendientes_.emplace_back(siguiente_, record ? "Success." : "Correcto");
    return siguiente_++;
}

void ServicioAceptaTodo::poll(const std::function<void(tb::AsyncEvent)>& sink) {
    for (auto& [id, texto] : pendientes_) {
        tb::AsyncEvent e;
        e.id = id;
        e.status = tb::io::http_status::complete;
        e.result = texto;
        sink(std::move(e));
    }
    // Clearing waits until the loop is over, so a sink must not call post_form: adding to the
    // vector while it is walked could move its elements.
    pendientes_.clear();
}

fin_review::~fin_review() {
    // servicio_ is a member and dies with this object, so the game must not keep pointing at it. A
    // pointer that has since been set to something else is left alone.
    if (game().services.http == &servicio_) game().services.http = anterior_;
}

void fin_review::on_create() {
    Game& g = game();
    Global& gl = global();
    switch (escenario) {
    case Escenario::contrarreloj:
        (void)preparar_partida(g, "1J-Contrareloj", "");
        gl.cuenta_conectada = 1;
        gl.cuenta_nombre = "review";
        gl.record_CR_minutos = 0;
        gl.record_CR_segundos = 1;
        gl.record_CR_milisegundos = 30;
        anterior_ = g.services.http;
        g.services.http = &servicio_;
        break;
    case Escenario::exito:
    case Escenario::fracaso:
        (void)preparar_partida(g, "Aventura", "1-1");
        break;
    case Escenario::combate:
        (void)preparar_partida(g, "2J-Combate-CPU", "");
        break;
    }
}

void fin_review::on_step() {
    // The headless runner polls no network service, so the stand-in answers from here.
    if (game().services.http == &servicio_)
        servicio_.poll([this](tb::AsyncEvent e) { world().post_async(std::move(e)); });
    CTRL_nivel* c = world().first<CTRL_nivel>();
    // The increment is evaluated last, so only steps with ready at -1 count. The counter runs on
    // past 120, so the ending is forced a single time.
    if (!c || c->ready != -1 || ++tras_go != 120) return;
    switch (escenario) {
    case Escenario::contrarreloj:
    case Escenario::fracaso:
        c->vidas1 = -1;
        break;
    case Escenario::exito:
        world().destroy_all<coin>();
        break;
    case Escenario::combate:
        c->vidas2 = -1;
        break;
    }
}

void register_fin_review_rooms(Game& game) {
    using E = fin_review::Escenario;
    const std::pair<const char*, E> salas[] = {{"rm_fin_review_contrarreloj", E::contrarreloj},
                                               {"rm_fin_review_exito", E::exito},
                                               {"rm_fin_review_fracaso", E::fracaso},
                                               {"rm_fin_review_combate", E::combate}};
    for (const auto& [nombre, e] : salas) {
        if (game.world.room_id(nombre) != tb::no_room) continue;
        tb::RoomDef d;
        d.name = nombre;
        d.width = rm_play_ancho;
        d.height = rm_play_alto;
        d.background_color = tb::make_color_rgb(0x94, 0xe7, 0xf6);
        // The scenario is copied into the lambda, which runs long after the loop's array is gone.
        d.populate = [e = e](tb::World& w) {
            w.create<fin_review>(0, 0, e);
            w.create<CTRL_nivel>(0, 0);
            w.create<ctrl_fade_out>(0, 0);
        };
        game.world.add_room(std::move(d));
    }
}

} // namespace game
#endif
