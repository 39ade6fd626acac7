// A challenge between two accounts against our own web service over loopback.
#include "game/online/retos.hpp"
#include "game/shell/header.hpp"
#include "tests/game/online/servicio_real.hpp"

namespace webtest {
namespace {

// Plays one challenge from the search for a rival to the result screen, switching account between
// steps. Both accounts are registered before the test body, and signing in just rewrites the
// global name and password. No match is run: the times are posted straight to the service, and the
// list room is entered again after each post to read the new state. The challenger's time goes
// first, since the rival's list must then show it.
class RetosEnServicio : public EnServicio {
  protected:
    RetosEnServicio() {
        for (const char* n : {"ana", "bea"})
            EXPECT_EQ(svc.registrar(n, "pw"), "Gracias por registrarte.");
        h->game->hooks.objetos_por_nombre.clear();
    }
    // The client holds a poll for up to five seconds while requests are in flight, so two frames
    // are enough for the list to arrive. Take the pointer again after a room change.
    game::lista_retos* abrir_lista(const char* quien) {
        entrar_cuenta(quien, "pw");
        go("rm_lista_retos");
        step(2);
        return world().first<game::lista_retos>();
    }
    /// A run's time posted the way the end of the match posts it.
    void publicar_turno(const char* quien, const std::string& id, int frames, bool primero) {
        EXPECT_EQ(
            svc.form(
                1, primero ? "/tmb/tmb_reto_tuturno.php" : "/tmb/tmb_reto_suturno.php",
                {{"id", id}, {"record", std::to_string(frames)}, {"user", quien}, {"pass", "pw"}}),
            "Correcto");
    }
};

TEST_F(RetosEnServicio, ChallengePlayAnswerAndView) {
    // Ana finds Bea and challenges her.
    entrar_cuenta("ana", "pw");
    go("rm_reto_buscar_oponente");
    enter_text("bea");
    ASSERT_TRUE(run_until(10, [&] {
        auto* b = world().first<game::buscar_usuarios>();
        return b && b->leido != 0;
    }));
    ASSERT_EQ(world().first<game::buscar_usuarios>()->encontrados.size(), 1u);
    click(game::view_rect(world()).w / 2, 220);
    ASSERT_EQ(dialog(), 215);
    choose(1);
    ASSERT_TRUE(run_until(10, [&] { return room() == "rm_lista_retos"; }));

    // Ana plays first; Bea answers with a shorter run.
    game::lista_retos* l = abrir_lista("ana");
    ASSERT_EQ(l->tu_turno.size(), 1u);
    EXPECT_EQ(l->tu_turno[0].rival, "bea");
    EXPECT_EQ(l->tu_turno[0].campo2, "0");
    // Copied out because l is replaced below, while both turns are posted under this one id.
    const std::string id = l->tu_turno[0].id;
    publicar_turno("ana", id, 4500, true);
    l = abrir_lista("ana");
    EXPECT_TRUE(l->tu_turno.empty());
    ASSERT_EQ(l->esperando.size(), 1u);
    l = abrir_lista("bea");
    ASSERT_EQ(l->tu_turno.size(), 1u);
    // In a pending turn campo2 goes from 0 to 1 once the rival has played, and campo3 then holds
    // the rival's frames.
    EXPECT_EQ(l->tu_turno[0].campo2, "1");
    EXPECT_EQ(l->tu_turno[0].campo3, "4500");
    publicar_turno("bea", id, 4000, false);

    // Both see the result; Bea's view deletes it for her only.
    l = abrir_lista("bea");
    ASSERT_EQ(l->resultados.size(), 1u);
    EXPECT_EQ(l->resultados[0].campo2, "4000");
    EXPECT_EQ(l->resultados[0].campo3, "4500");
    click(game::view_rect(world()).w - 140, l->y_fila(game::ListaRetos::resultados, 0));
    step();
    ASSERT_EQ(room(), "rm_reto_resultado");
    ASSERT_TRUE(run_until(10, [&] { return gl().poder_borrar_reto == 0; }));
    h->canvas.clear();
    step();
    const auto t = h->canvas.texts();
    // The longer run wins: 4500 frames beat 4000, so Bea's own screen names Ana.
    EXPECT_NE(std::find(t.begin(), t.end(), "Winner:#ana"), t.end());
    EXPECT_TRUE(abrir_lista("bea")->resultados.empty());
    l = abrir_lista("ana");
    ASSERT_EQ(l->resultados.size(), 1u);
    EXPECT_EQ(l->resultados[0].campo2, "4500");
}

} // namespace
} // namespace webtest
