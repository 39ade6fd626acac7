// Challenges on a scripted service: the list replies, dragging, the creation question, the
// result screen and the badge.
#include "game/online/retos.hpp"

#include "game/frontend/frontend_rooms.hpp"
#include "game/shell/adverts.hpp"
#include "game/shell/header.hpp"
#include "tests/game/online/web_fixture.hpp"
#include "tests/support/fake_services.hpp"

namespace webtest {
namespace {

using game::ListaRetos;

// Entries are separated by semicolons and fields by bars, and reading stops at [::::]. A bad entry
// is dropped alone, without ending the list.
TEST(ListaRetos, EntriesUntilTheEndMarkAndMalformedOnesSkipped) {
    for (ListaRetos t : {ListaRetos::resultados, ListaRetos::tu_turno, ListaRetos::esperando})
        EXPECT_TRUE(game::leer_lista_retos("[::::]", t).empty());
    const auto turno =
        game::leer_lista_retos("5|bea|0|0;6|eva|1;7|leo|1|4500;8|zoe|1|12ab;[::::];9|x|0|0",
                               ListaRetos::tu_turno); // a three-field entry and a bad time
    // Only 5 and 7 survive: 6 has three fields, 8 has a time that is not a number, and 9 comes
    // after the end mark.
    ASSERT_EQ(turno.size(), 2u);
    EXPECT_EQ(turno[0].rival, "bea");
    // A time of 0 stands for no time yet and is shown as dashes.
    EXPECT_EQ(game::tiempo_reto(turno[0].campo3), "--:--:--");
    EXPECT_EQ(turno[1].campo3, "4500");
    const auto espera =
        game::leer_lista_retos("3|ana|3930;4|bea|1|2;[::::]", ListaRetos::esperando);
    // The waiting list wants three fields where the other lists want four, so here the four-field
    // entry is the malformed one.
    ASSERT_EQ(espera.size(), 1u);
    // 3930 is 65 times 60 plus 30, which gives the 1:05; the last part, 12, is not that remainder
    // of 30 itself.
    EXPECT_EQ(game::tiempo_reto(espera[0].campo2), "1:05:12");
    EXPECT_EQ(game::leer_usuarios("[Be more precise]").size(), 0u);
    const auto u = game::leer_usuarios("ana|3;bea|x;eva|7;[::::]");
    // bea is dropped because her id is not a number. The ids that pass are still kept as text.
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[1].nombre, "eva");
    EXPECT_EQ(u[1].id, "7");
}

// Logs an account in and replaces the effects with counters. Its helpers set replies or globals
// first and enter the room afterwards, since the screens read them once they are running.
class Retos : public Web {
  protected:
    Retos() {
        gl().cuenta_nombre = "ana";
        gl().cuenta_password = "pw";
        gl().cuenta_conectada = 1;
        h->game->services.message_box = &caja;
        h->game->hooks.sumador_monedas_menus = [this](tb::World&) {
            ++creados["sumador_monedas_menus"];
        };
        for (const char* n : {"confeti", "tristeza_perdedor"}) {
            // Only counts the call: the empty handle means no object is created. Capturing n by
            // value is enough, as it points to a string literal.
            h->game->hooks.objetos_por_nombre[n] = [this, n](tb::World&, double, double) {
                ++creados[n];
                return tb::Handle{};
            };
        }
    }
    game::lista_retos* lista() const { return world().first<game::lista_retos>(); }
    void listas(const std::string& end, const std::string& tuturno, const std::string& suturno) {
        http.reply("/tmb/tmb_buscar_retos_end.php", end, 2);
        http.reply("/tmb/tmb_buscar_retos_tuturno.php", tuturno, 2);
        http.reply("/tmb/tmb_buscar_retos_suturno.php", suturno, 2);
        go("rm_lista_retos");
        // The replies are due after 2 steps, so the sections are filled when this returns.
        step(4);
    }
    /// The result screen after its interstitial (none on desktop) and its first timers.
    game::ctrl_reto_resultado* resultado(double j1, double j2, int reves, int borrar) {
        gl().reto_puntos_J1_comparar = j1;
        gl().reto_puntos_J2_comparar = j2;
        gl().retos_online_visto_del_reves = reves;
        gl().poder_borrar_reto = borrar;
        gl().reto_nombre_Jotro = "bea";
        gl().reto_identidad_para_borrarlo = "5";
        // The counts then belong to this visit alone, even when one test opens the screen several
        // times.
        creados.clear();
        go("rm_reto_resultado");
        step(4);
        return world().first<game::ctrl_reto_resultado>();
    }
    // Draws a fresh frame before looking, so each call also moves the world on by one step.
    [[nodiscard]] bool muestra(const std::string& t) {
        h->canvas.clear();
        step();
        const auto texts = h->canvas.texts();
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    std::map<std::string, int> creados;
    tbtest::RecordingMessageBox caja;
};

TEST_F(Retos, TheListSendsThreeRequestsAndFillsItsSections) {
    listas("1|bea|5400|5399;[::::]", "2|eva|0|0;[::::]", "[::::]");
    const auto sent = http.requests();
    // The requests go out in a fixed order: results, your turn, waiting.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:48731/tmb/tmb_buscar_retos_end.php");
    EXPECT_EQ(sent[2].url, "http://127.0.0.1:48731/tmb/tmb_buscar_retos_suturno.php");
    EXPECT_EQ(sent[1].fields, (tb::io::FormFields{{"user", "ana"}, {"pass", "pw"}}));
    ASSERT_TRUE(lista());
    EXPECT_EQ(lista()->resultados.size(), 1u);
    EXPECT_EQ(lista()->tu_turno.size(), 1u);
    EXPECT_TRUE(muestra("[He: --:--:--]"));
    // 5400 is 90 times 60, hence 1:30:00.
    EXPECT_TRUE(muestra("[You: 1:30:00]"));
}

TEST_F(Retos, FiveEntriesDragAndFourDoNot) {
    // Rows are 70 high against a visible 316: four take 280 and fit, five take 350 and do not.
    EXPECT_TRUE(game::se_arrastra(5, 603));
    EXPECT_FALSE(game::se_arrastra(4, 603));
    for (int n : {4, 5}) {
        std::string end;
        for (int i = 0; i < n; ++i)
            end += std::to_string(i + 1) + "|bea|60|30;";
        listas(end + "[::::]", "[::::]", "[::::]");
        // The pointer is brought over the list before the press, whose own event carries 0, 0.
        ev(tb::InputEvent::Type::PointerMove, 0, 500, 400);
        ev(tb::InputEvent::Type::ButtonDown, 0, 0, 0, 1);
        ev(tb::InputEvent::Type::PointerMove, 0, 500, 300, 2);
        ev(tb::InputEvent::Type::PointerMove, 0, 500, 100, 3);
        step(3);
        // The pointer travels 300 upwards, but the scroll stops at -34, where the last row meets
        // the lower edge (350 - 316). With four rows it stays at 0.
        EXPECT_EQ(lista()->scroll, n == 5 ? -(70 * 5 - 316) : 0) << n;
        // Releases the button, so that the next pass does not begin in the middle of a drag.
        ev(tb::InputEvent::Type::ButtonUp, 0, 500, 100);
        step();
    }
}

TEST_F(Retos, ViewOpensTheResultFromTheListsPointOfView) {
    listas("1|bea|5400|5399;[::::]", "[::::]", "[::::]");
    // The row's height on the screen is asked of the list itself, so the click follows its layout.
    click(game::view_rect(world()).w - 140, lista()->y_fila(ListaRetos::resultados, 0));
    step();
    EXPECT_EQ(room(), "rm_reto_resultado");
    // The entry's first field is its id, and the result screen uses it to ask for the deletion.
    EXPECT_EQ(gl().reto_identidad_para_borrarlo, "1");
    EXPECT_EQ(gl().poder_borrar_reto, 1);
    EXPECT_EQ(gl().retos_online_visto_del_reves, 1); // the result screen set it back
    EXPECT_EQ(http.requests_to("/tmb/tmb_reto_destruirlo.php").back().fields,
              (tb::io::FormFields{{"id", "1"}, {"user", "ana"}, {"pass", "pw"}}));
}

// The longer time wins, even by one, as 5400 against 5399 shows. The effect depends on whether the
// winner is the player.
TEST_F(Retos, TheResultNamesTheLongerTimeAndCelebratesOrMourns) {
    // From the results list: 5400 own against 5399.
    http.reply("/tmb/tmb_reto_destruirlo.php", "Correcto", 2);
    auto* r = resultado(5400, 5399, 0, 1);
    EXPECT_TRUE(muestra("Winner:#ana"));
    EXPECT_GE(creados["confeti"], 6);
    EXPECT_GE(creados["sumador_monedas_menus"], 1); // the adder itself keeps to one at a time
    EXPECT_EQ(creados["tristeza_perdedor"], 0);
    EXPECT_EQ(r->salida, 1);
    // The service's "Correcto" clears the flag; a failure or another answer leaves it at 1.
    EXPECT_EQ(gl().poder_borrar_reto, 0);
    EXPECT_TRUE(muestra("Exit"));

    // Right after an answer of 4000 against the first run's 4500: the rival won.
    r = resultado(4500, 4000, 1, 0);
    // Seen in reverse, the first time belongs to the rival, so 4500 against 4000 is bea's win.
    EXPECT_TRUE(muestra("Winner:#bea"));
    EXPECT_EQ(creados["tristeza_perdedor"], 1);
    EXPECT_EQ(creados["confeti"], 0);
    // The single request is the one from the first visit: with the flag at 0 no deletion is sent.
    EXPECT_TRUE(http.requests_to("/tmb/tmb_reto_destruirlo.php").size() == 1u);

    // Equal times: a draw, and neither effect.
    resultado(3000, 3000, 0, 0);
    EXPECT_TRUE(muestra("Draw!"));
    EXPECT_EQ(creados["confeti"], 0);
    EXPECT_EQ(creados["tristeza_perdedor"], 0);
}

TEST_F(Retos, AFailedDeleteStillLetsThePlayerLeave) {
    for (bool falla : {true, false}) {
        if (falla)
            http.fail("/tmb/tmb_reto_destruirlo.php", 3);
        else
            http.reply("/tmb/tmb_reto_destruirlo.php", "Error.", 3);
        gl().reto_nombre_Jotro = "bea";
        resultado(10, 20, 0, 1);
        step(2);
        EXPECT_TRUE(muestra("Exit"));
        // The flag stays up because nothing was deleted, yet the exit is offered.
        EXPECT_EQ(gl().poder_borrar_reto, 1);
    }
    // Exit waits for the request to end in some way; while it is still travelling only the
    // connecting text is shown.
    http.never("/tmb/tmb_reto_destruirlo.php");
    resultado(10, 20, 0, 1);
    EXPECT_TRUE(muestra("Connecting..."));
    EXPECT_FALSE(muestra("Exit"));
}

// Even an "Error." answer leads back to the list, after a message box.
TEST_F(Retos, TheCreationQuestionSendsOnceAndReturnsToTheList) {
    http.reply("/tmb/tmb_read_users.php", "bea|7;[::::]", 2);
    go("rm_reto_buscar_oponente");
    enter_text("be");
    step(5);
    auto* b = world().first<game::buscar_usuarios>();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->encontrados.size(), 1u);
    EXPECT_EQ(http.requests_to("/tmb/tmb_read_users.php")[0].fields,
              (tb::io::FormFields{{"name", "be"}, {"user", "ana"}, {"pass", "pw"}}));
    click(game::view_rect(world()).w / 2, 220);
    ASSERT_EQ(dialog(), 215);
    EXPECT_EQ(dialog_object()->pregunta, "Do you want to challenge bea?");
    http.reply("/tmb/tmb_crear_reto.php", "Error.", 5);
    game::boton_base* d = dialog_object();
    // The answer is given only once the dialog has reached animation 4.
    ASSERT_TRUE(run_until(80, [&] { return d->animation == 4; }));
    d->event_user(0);
    step();
    // The reply takes 5 steps, so this second press arrives while the first request is open, and
    // it must not create a second challenge.
    d->event_user(0); // a second Yes while the first travels
    ASSERT_TRUE(run_until(10, [&] { return room() == "rm_lista_retos"; }));
    const auto sent = http.requests_to("/tmb/tmb_crear_reto.php");
    ASSERT_EQ(sent.size(), 1u);
    // idj2 is the id from the search reply "bea|7", not the name.
    EXPECT_EQ(sent[0].fields, (tb::io::FormFields{{"user", "ana"}, {"pass", "pw"}, {"idj2", "7"}}));
    ASSERT_EQ(caja.shown.size(), 1u);
    // The literal is split because a hex escape takes in every hex digit after it, and the F of
    // "Faltan" would be read as part of \xA1.
    EXPECT_EQ(caja.shown[0].text, "\xC2\xA1"
                                  "Faltan datos, error!");
}

// Even an empty search is sent. Its own message stands while no answer comes, and an answer with
// no users replaces it.
TEST_F(Retos, AnEmptySearchSaysSoUnlessTheServiceAnswersEmpty) {
    http.never("/tmb/tmb_read_users.php");
    go("rm_reto_buscar_oponente");
    enter_text("");
    step(3);
    EXPECT_TRUE(muestra("The search is empty."));
    http.reply("/tmb/tmb_read_users.php", "[::::]", 2);
    go("rm_reto_buscar_oponente");
    enter_text("");
    step(5);
    EXPECT_TRUE(muestra("No matches found."));
}

// Logged out, the badge removes itself without asking the service. Logged in, it survives
// well-formed lists, is lit here by a challenge awaiting the player's turn, and goes away on a
// reply that is no list.
TEST_F(Retos, TheBadge) {
    gl().cuenta_conectada = 0;
    const tb::Handle fuera = world().create<game::notificaciones_retos>(100, 100);
    step();
    EXPECT_FALSE(world().exists(fuera));
    EXPECT_TRUE(http.requests().empty());

    gl().cuenta_conectada = 1;
    struct Caso {
        const char* end;
        const char* tuturno;
        bool existe, encendida;
    };
    const Caso casos[] = {
        {"[::::]", "[::::]", true, false},
        {"[::::]", "2|eva|0|0;[::::]", true, true},
        {"IOException", "[::::]", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.end) + " " + c.tuturno);
        go("rm_lista_retos"); // any room
        // The room's own list asks the same addresses, so it is removed before the replies for the
        // badge are set.
        world().destroy_all<game::lista_retos>();
        http.reply("/tmb/tmb_buscar_retos_end.php", c.end, 2);
        http.reply("/tmb/tmb_buscar_retos_tuturno.php", c.tuturno, 2);
        const tb::Handle b = world().create<game::notificaciones_retos>(100, 100);
        step(4);
        EXPECT_EQ(world().exists(b), c.existe);
        // A badge that has removed itself yields null here, so its light is checked only while it
        // exists.
        if (auto* n = world().get<game::notificaciones_retos>(b)) {
            EXPECT_EQ(n->encendido != 0, c.encendida);
        }
    }
}

TEST_F(Retos, TheBadgeShowsOnTheMainMenusTimeTrialEntry) {
    // The badge is recognised by its sprite id below, so the real sprites have to be loaded first.
    ASSERT_FALSE(tb::load_sprite_manifest(TUMBOLT_ASSET_DIR, h->sprites));
    game::register_frontend_rooms(*h->game);
    game::register_online_rooms(*h->game); // after the front end, as the app does
    http.reply("/tmb/tmb_buscar_retos_end.php", "1|bea|60|30;[::::]", 2);
    http.reply("/tmb/tmb_buscar_retos_tuturno.php", "[::::]", 2);
    gl().menu_menu = 0;
    go("rm_menu");
    ASSERT_TRUE(world().any<game::notificaciones_retos>());
    const tb::SpriteId badge = h->game->sprite("spr_notificacion_retos");
    // Each try clears the canvas and draws one frame; the frame that holds the badge stays on it
    // for the position check afterwards.
    ASSERT_TRUE(run_until(60, [&] {
        h->canvas.clear();
        step();
        for (const auto& im : h->canvas.all<tb::cmd::Image>())
            if (im.image.id == badge) return true;
        return false;
    }));
    for (const auto& im : h->canvas.all<tb::cmd::Image>())
        if (im.image.id == badge) {
            // The entry's top-left corner: 600 x 128 centred at (W / 2, 452).
            EXPECT_DOUBLE_EQ(im.x, world().room_width / 2 - 300);
            EXPECT_DOUBLE_EQ(im.y, 452 - 64);
        }
}

} // namespace
} // namespace webtest
