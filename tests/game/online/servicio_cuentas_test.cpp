// The account, version, ranking and bonus screens against our own web service over loopback.
#include "game/online/bonus_vidas.hpp"
#include "game/online/lobby_lan.hpp"
#include "game/online/rankings.hpp"
#include "game/online/version.hpp"
#include "game/shell/save_file.hpp"
#include "tests/game/online/servicio_real.hpp"

namespace webtest {
namespace {

class CuentasEnServicio : public EnServicio {
  protected:
    /// A record posted the way the end of a time trial posts it.
    void publicar_record(const std::string& nombre, const std::string& password, int record) {
        EXPECT_EQ(
            svc.form(
                1, "/tmb/tmb_record2.php",
                {{"name", nombre}, {"password", password}, {"record", std::to_string(record)}}),
            "Success.");
    }
};

TEST_F(CuentasEnServicio, RegisterLogInAndASecondRunLogsInSilentlyWithTheRecord) {
    // The first run: the language choice, the title, then the registration from the settings.
    h->start();
    ASSERT_TRUE(run_until(10, [&] { return room() == "rm_intro_idioma"; }));
    click(200, 300);
    ASSERT_TRUE(run_until(20, [&] { return room() == "rm_titlescreen"; }));
    gl().acabado_de_encender = 1;
    go("rm_load_data_reg");
    enter_text("ana");
    enter_text("s3cret");
    enter_text("ana@example.org");
    ASSERT_TRUE(run_until(30, [&] { return dialog() == 248; })); // "Thanks for registering."
    accept();
    ASSERT_EQ(room(), "rm_load_data");
    ASSERT_TRUE(run_until(30, [&] { return dialog() == 242; })); // logged in, record 0
    EXPECT_EQ(gl().cuenta_conectada, 1);
    EXPECT_EQ(gl().cuenta_nombre, "ana");
    EXPECT_EQ(gl().record_CR_minutos, 0);

    // A record reaches the service; the next run of the same save logs in on the way to the
    // title without a word and takes the service's record.
    publicar_record("ana", "s3cret", 3725);
    ASSERT_TRUE(game::guardar_partida(*h->game));
    tbtest::GameOptions o;
    o.http = &real;
    o.work = h->work_folder();
    o.credentials = &h->credentials;
    auto primera = std::move(h);
    h = std::make_unique<tbtest::GameHarness>(o);
    h->game->services.base_servicio_1 = base1;
    h->game->services.base_servicio_2 = base2;
    game::register_online_rooms(*h->game);
    h->start();
    ASSERT_TRUE(run_until(30, [&] { return room() == "rm_titlescreen"; }));
    EXPECT_EQ(dialog(), -1) << room();
    EXPECT_EQ(gl().cuenta_nombre, "ana");
    EXPECT_EQ(gl().cuenta_conectada, 1);
    EXPECT_EQ(gl().record_CR_minutos, 1);
    EXPECT_EQ(gl().record_CR_segundos, 2);
    EXPECT_EQ(gl().record_CR_milisegundos, 5);
    h.reset(); // before the first run's harness, whose credential store it uses
}

TEST_F(CuentasEnServicio, AWrongPasswordIsRefused) {
    ASSERT_EQ(svc.registrar("ana", "s3cret"), "Gracias por registrarte.");
    gl().acabado_de_encender = 1;
    entrar_cuenta("ana", "otra");
    go("rm_load_data");
    ASSERT_TRUE(run_until(30, [&] { return dialog() == 243; }));
    EXPECT_EQ(gl().cuenta_conectada, 0);
}

TEST_F(CuentasEnServicio, TheGateLetsTheSameVersionThrough) {
    go("rm_multijugador_online_espera");
    ASSERT_TRUE(run_until(10, [&] { return world().any<game::multijugador_online_espera>(); }));
    EXPECT_EQ(dialog(), -1);
}

TEST_F(CuentasEnServicio, BothRankings) {
    for (const char* n : {"ana", "eva", "leo"})
        ASSERT_EQ(svc.registrar(n, "pw"), "Gracias por registrarte.");
    publicar_record("ana", "pw", 600);
    publicar_record("eva", "pw", 7200);
    entrar_cuenta("ana", "pw");
    go("rm_ranking1");
    ASSERT_TRUE(run_until(10, [&] { return world().first<game::ranking1>()->mostrando != 0; }));
    const std::string global = gl().siguiente_record_memory;
    EXPECT_EQ(global.rfind("1. eva ", 0), 0u) << global;
    EXPECT_NE(global.find("2. ana "), std::string::npos) << global;
    EXPECT_NE(global.find("10. ---"), std::string::npos) << global;

    click(10, 10);
    step();
    ASSERT_EQ(room(), "rm_ranking2");
    ASSERT_TRUE(run_until(10, [&] { return world().first<game::ranking2>()->mostrando != 0; }));
    EXPECT_EQ(world().first<game::ranking2>()->texto, global);
    h->canvas.clear();
    step();
    int marcos = 0;
    for (const auto& r : h->canvas.all<tb::cmd::Rect>())
        if (r.outline) {
            ++marcos;
            EXPECT_EQ(r.y1, 96 + 46); // the second row: ana's
        }
    EXPECT_EQ(marcos, 1);
}

TEST_F(CuentasEnServicio, TheBonusIsSpentOnce) {
    ASSERT_EQ(svc.registrar("ana", "pw"), "Gracias por registrarte.");
    entrar_cuenta("ana", "pw");
    gl().aventura_mundo_elegido = 3;
    auto ctrl = [&] { return world().first<game::ctrl_bonus_credits_lives>(); };
    go("rm_gastar_bonus_vidas");
    ASSERT_TRUE(run_until(20, [&] { return ctrl() && ctrl()->mostrando_oferta == 1; }));
    const game::ui::ScreenSize s = game::ui::screen_size(world());
    click(s.w / 2 - 100, s.h - 150); // Yes
    ASSERT_TRUE(
        run_until(10, [&] { return dialog() == 267 && !dialog_object()->option1.empty(); }));
    EXPECT_EQ(dialog_object()->pregunta, "You now have 3 additional#lives in this battle.");
    accept();
    EXPECT_EQ(gl().bonus_vidas_extra_credits, 1);
    EXPECT_EQ(room(), "rm_intro_2");

    // Spent: the next visit passes on to the scene without an offer.
    gl().bonus_vidas_extra_credits = 0;
    go("rm_gastar_bonus_vidas");
    ASSERT_TRUE(run_until(10, [&] { return room() == "rm_intro_2"; }));
    EXPECT_EQ(gl().bonus_vidas_extra_credits, 0);
}

} // namespace
} // namespace webtest
