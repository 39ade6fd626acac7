// The gallery against our own web service over loopback, with two accounts: one publishes a
// character, the other finds, likes and downloads it, and the author deletes it.
#include "engine/io/files.hpp"
#include "game/online/galeria.hpp"
#include "game/online/galeria_personaje.hpp"
#include "game/online/galeria_subir.hpp"
#include "game/shell/header.hpp"
#include "tests/game/online/servicio_real.hpp"

namespace webtest {
namespace {

class GaleriaEnServicio : public EnServicio {
  protected:
    GaleriaEnServicio() {
        for (const char* n : {"ana", "bea"})
            EXPECT_EQ(svc.registrar(n, "pw"), "Gracias por registrarte.");
        gl().galeria_first_time = 1;
    }
    /// Opens the browse room and waits for the first slot's thumbnail.
    game::galeria_online_view* navegar(const std::string& busqueda, int orden) {
        gl().galeria_default_search = busqueda;
        gl().galeria_default_order = orden;
        gl().galeria_default_page = 0;
        go("rm_galeria_online_view");
        const bool ok = run_until(30, [&] {
            auto* v = world().first<game::galeria_online_view>();
            return v && !v->slots.empty() && v->slots[0].imagen.id() != tb::no_sprite;
        });
        return ok ? world().first<game::galeria_online_view>() : nullptr;
    }
    game::galeria_online_download* abrir_primero(game::galeria_online_view* v) {
        click(v->slot_x(0) + 96, game::galeria_online_view::arriba_slot + 200);
        step();
        auto* p = world().first<game::galeria_online_download>();
        if (!p) return nullptr;
        const bool ok =
            run_until(10, [&] { return !p->post_like.esperando() && !p->post_duenio.esperando(); });
        return ok ? p : nullptr;
    }
    /// The dialog's question once its reply has come (its Accept shows).
    std::string respuesta_dialogo() {
        EXPECT_TRUE(
            run_until(30, [&] { return dialog_object() && !dialog_object()->option1.empty(); }));
        return dialog_object() ? dialog_object()->pregunta : std::string();
    }
};

TEST_F(GaleriaEnServicio, PublishFindLikeDownloadAndDelete) {
    game::Game& g = *h->game;
    tb::Image dibujo = game::garabato_transparente();
    for (std::size_t k = 0; k < 64 * 4; k += 4) { // a red stroke along the top row
        dibujo.rgba[k] = 0xe2;
        dibujo.rgba[k + 3] = 255;
    }
    const game::colores_personaje colores{255, 65280, 16711680, 1, 2, 3, 16777215};
    const auto id = game::save_character(g, "Zorro&Co", colores, dibujo, "");
    ASSERT_TRUE(id);

    // Ana publishes it with two keywords.
    entrar_cuenta("ana", "pw");
    gl().archivo_player1 = *id;
    go("rm_galeria_online_upload");
    step();
    for (const char* tag : {"zorro", "rojo#"}) {
        ev(tb::InputEvent::Type::Text, 0, 0, 0, 1, tag);
        ev(tb::InputEvent::Type::KeyDown, tb::vk_enter, 0, 0, 2);
        ev(tb::InputEvent::Type::KeyUp, tb::vk_enter, 0, 0, 3);
        step(3);
    }
    auto* form = world().first<game::galeria_online_upload>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->tags, (std::vector<std::string>{"zorro", "rojo"}));
    const game::ViewRect v = game::view_rect(world());
    click(form->caja_x() + 220, v.y + v.h - 56);
    ASSERT_EQ(dialog(), 218); // "Do you want to publish it?"
    choose(1);
    ASSERT_EQ(dialog(), 228);
    EXPECT_EQ(respuesta_dialogo(), "Character sent successfully.");
    accept();
    EXPECT_EQ(room(), "rm_galeria_online");

    // Bea finds it by keyword, likes it and downloads it.
    entrar_cuenta("bea", "pw");
    game::galeria_online_view* vista = navegar("rojo", 0);
    ASSERT_TRUE(vista);
    ASSERT_EQ(vista->slots.size(), 1u);
    EXPECT_EQ(vista->slots[0].ficha[game::ficha::nombre], "Zorro&Co");
    EXPECT_FALSE(vista->hay_siguiente);
    game::galeria_online_download* p = abrir_primero(vista);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->autor, "ana");
    EXPECT_EQ(p->tags, (std::vector<std::string>{"zorro", "rojo"}));
    EXPECT_EQ(p->img_likes, 0);
    EXPECT_NE(p->id_usuario_actual, "GOOD");
    click(p->boton_like_x(), p->fila_botones_y());
    ASSERT_TRUE(run_until(10, [&] { return p->nlikes == 1; }));
    EXPECT_EQ(p->img_likes, 1);

    const auto antes = tb::io::list_folder(h->work_folder() / "Players");
    click(v.x + 80, p->fila_botones_y());
    ASSERT_EQ(dialog(), 219); // "Do you want to download it"
    choose(1);
    ASSERT_EQ(dialog(), 229);
    EXPECT_EQ(respuesta_dialogo(), "Character downloaded#successfully.");
    accept();
    EXPECT_EQ(room(), "rm_galeria_online_view");
    const auto despues = tb::io::list_folder(h->work_folder() / "Players");
    ASSERT_EQ(despues.size(), antes.size() + 1);
    std::string nueva;
    for (const std::string& d : despues)
        if (std::find(antes.begin(), antes.end(), d) == antes.end()) nueva = d;
    const game::ficha_personaje bajado = game::load_character(g, nueva);
    EXPECT_EQ(bajado.nombre, "Zorro&Co");
    EXPECT_EQ(bajado.colores, colores);
    EXPECT_EQ(bajado.garabato_pixeles.rgba, dibujo.rgba);

    // The like and the download were counted.
    vista = navegar("zorro", 0);
    ASSERT_TRUE(vista);
    EXPECT_EQ(vista->slots[0].ficha[game::ficha::likes], "1");
    EXPECT_EQ(vista->slots[0].ficha[game::ficha::descargas], "1");

    // Ana sees it among her own and deletes it; then she has none left.
    entrar_cuenta("ana", "pw");
    vista = navegar("", 3);
    ASSERT_TRUE(vista);
    p = abrir_primero(vista);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id_usuario_actual, "GOOD");
    click(p->boton_esquina_x(), p->boton_esquina_y());
    ASSERT_EQ(dialog(), 222); // "Do you want to delete this from the gallery?"
    choose(1);
    ASSERT_EQ(dialog(), 235);
    EXPECT_EQ(respuesta_dialogo(), "Character deleted.");
    accept();
    ASSERT_EQ(room(), "rm_galeria_online_view");
    ASSERT_TRUE(run_until(20, [&] { return dialog() == 263; })); // "No results."
}

} // namespace
} // namespace webtest
