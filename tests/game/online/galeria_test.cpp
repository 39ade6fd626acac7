// The gallery on a scripted service: the list reply's rules, the browse room's ways through,
// the character page's workers and the upload form and body.
#include "engine/io/files.hpp"
#include "game/characters/character_rooms.hpp"
#include "game/online/galeria.hpp"
#include "game/online/galeria_personaje.hpp"
#include "game/online/galeria_subir.hpp"
#include "game/online/web_wire.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "platform/sdl/sdl_image.hpp"
#include "tests/game/online/web_fixture.hpp"

namespace webtest {
namespace {

// Runs the gallery against a scripted service, from the list reply to the browse room, the
// character page and the upload form. A record of the list travels to the character page as text
// in a global, together with its picture's bytes, so a page can be opened here without browsing
// first. Each server action opens a dialog or changes the page when its reply comes, and "GOOD" is
// the reply that counts as success. The helpers script replies before entering a room, since the
// rooms ask on arrival.
constexpr const char* lista_path = "/tmb_galeria.php";

/// A list record of `id` with the given number of fields (14 is whole).
std::string registro(const std::string& id, int campos = 14, const std::string& nombre = "Ana") {
    std::string r = id + "$" + nombre + "$1$2$3$4$5$6$7$x$3$9$zorro|rojo|$autora";
    // Each pass cuts the last field with its separator: 13 fields take one pass, which removes
    // "$autora".
    while (campos < 14) {
        r.erase(r.rfind('$'));
        ++campos;
    }
    return r;
}
// Ids count up from 10 and every record ends in "#": lista(2) holds records 10 and 11, then the
// end mark unless `fin` is false.
std::string lista(int n, bool fin = true) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += registro(std::to_string(10 + i)) + "#";
    return fin ? out + "END_OF_FILE" : out;
}

TEST(ListaGaleria, RecordsPagesAndMalformedElements) {
    struct Caso {
        std::string reply;
        int npers;
        std::size_t fichas;
        bool siguiente, sin_resultados;
    };
    // `npers` is the number of slots on a page. No more records than that are kept, and one
    // further record is what turns on the next page. An id becomes part of a picture's address, so
    // "1/../2" must not pass as one.
    const Caso casos[] = {
        {lista(1), 4, 1, false, false},
        {lista(5), 4, 4, true, false}, // npers + 1 records: a next page
        {lista(5), 5, 5, false, false},
        {lista(3, false), 2, 2, true, false}, // a record after those read: ">" shows
        {"END_OF_FILE", 4, 0, false, true},
        {"", 4, 0, false, true},
        {registro("1", 13) + "#" + registro("1/../2") + "#" + registro("") + "#" + registro("7") +
             "#END_OF_FILE",
         4, 1, false, false}, // a 13-field record and ids that are no number are skipped
        {registro("7") + "$extra#END_OF_FILE", 4, 1, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reply);
        const game::ListaGaleria l = game::leer_lista_galeria(c.reply, c.npers);
        EXPECT_EQ(l.fichas.size(), c.fichas);
        EXPECT_EQ(l.hay_siguiente, c.siguiente);
        EXPECT_EQ(l.sin_resultados, c.sin_resultados);
    }
    // The stored order differs from the record's: the id goes last, the keywords move ahead of "3"
    // and "9", and the field "x" is dropped. Reading through the pointer needs a whole record, as
    // here.
    const game::ficha_galeria f = *game::leer_registro_galeria(registro("42"));
    EXPECT_EQ(f, (game::ficha_galeria{"Ana", "1", "2", "3", "4", "5", "6", "7", "zorro|rojo|", "3",
                                      "9", "autora", "42"}));
    // The character page receives the record as text, so nothing may be lost on the way there and
    // back.
    EXPECT_EQ(game::ficha_de_texto(game::ficha_a_texto(f)), f);
    // The fifth slot appears at a width of exactly 1072.
    EXPECT_EQ(game::npers_para(1071), 4);
    EXPECT_EQ(game::npers_para(1072), 5);
}

TEST(ListaGaleria, ColoursAreClampedAndNamesCutWholeLetters) {
    game::ficha_galeria f{};
    // One above the largest 24-bit colour, 16777215. It becomes 0 and not the maximum, as do a
    // negative number and a word.
    f[1] = "16777216";
    f[2] = "-5";
    f[3] = "azul";
    f[4] = "255";
    const game::colores_personaje c = game::colores_de_ficha(f);
    EXPECT_EQ(c.color_cabeza, 0u);
    EXPECT_EQ(c.color_camiseta, 0u);
    EXPECT_EQ(c.color_mangas, 0u);
    EXPECT_EQ(c.color_pantalones, 255u);

    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::RecordingCanvas canvas{sprites, fonts};
    // The letter ñ takes two bytes in UTF-8, so a cut by bytes could fall inside one.
    const std::string largo = "Señorñññññññññññññññññññññññññññññññ";
    const std::string corto = game::acortar_nombre(canvas, largo, 162);
    EXPECT_LE(canvas.string_width(corto), 162);
    EXPECT_LT(corto.size(), largo.size());
    // Found at position 0, so the short name is an untouched beginning of the long one.
    EXPECT_EQ(largo.rfind(corto, 0), 0u);
    // Reading back() of an empty string is undefined, so the test has to stop here.
    ASSERT_FALSE(corto.empty());
    // A byte with both top bits set opens a multi-byte letter. ñ is C3 B1: ending in B1 is whole,
    // ending in C3 has lost its second half.
    EXPECT_NE(static_cast<unsigned char>(corto.back()) & 0xC0, 0xC0); // never half a letter
}

TEST(CuerpoSubida, DigitsSeparatorAndKeywords) {
    // Three decimal digits per byte, with zeros in front: 0, 7 and 255 give 000, 007 and 255.
    EXPECT_EQ(game::surface_en_cifras({0, 7, 255}), "000007255");
    const std::string data = "#TUMBOLT CHARACTER#\n#NAME=a&b\n\n#END#\n";
    // Line breaks go, empty lines with them, and the separator is added even without keywords.
    EXPECT_EQ(game::data_de_subida(data, ""), "#TUMBOLT CHARACTER##NAME=a&b#END#@@TAGS@#");
    EXPECT_EQ(game::data_de_subida(data, game::unir_tags({"x", "y"})),
              "#TUMBOLT CHARACTER##NAME=a&b#END#@@TAGS@#x|y|");
}

class Galeria : public Web {
  protected:
    explicit Galeria(tb::io::Platform platform = tb::io::Platform::Desktop) {
        // The codec and the wish for sprites are set before build, which makes the game with them.
        // The globals below are written after it.
        images = &png;
        con_sprites = true;
        build(platform);
        // Marks the welcome as seen; otherwise two dialogs would come before the list.
        gl().galeria_first_time = 1;
        gl().cuenta_nombre = "bea";
        gl().cuenta_password = "pw";
        gl().cuenta_conectada = 1;
    }
    std::string miniatura(int w = 128, int hgt = 256) {
        tb::Image img;
        img.width = w;
        img.height = hgt;
        // The cast comes first so that the product is computed as size_t. One constant value fills
        // the picture, so two calls with the same size give equal bytes, which the thumbnail test
        // relies on.
        img.rgba.assign(static_cast<std::size_t>(w) * hgt * 4, 200);
        const auto b = png.encode_png(img);
        // Built from a range, because encoded bytes may contain zeros that would end a C string.
        return std::string(b->begin(), b->end());
    }
    // Null while the browse room's view does not exist, so tests check it before use.
    game::galeria_online_view* vista() const { return world().first<game::galeria_online_view>(); }
    game::galeria_online_download* pagina() const {
        return world().first<game::galeria_online_download>();
    }
    /// The browse room with `reply` as the list, every thumbnail answered with `foto`.
    void navegar(const std::string& reply, const std::string& foto) {
        http.reply(lista_path, reply, 2);
        // The reply is read by the same rules as in the room, to script one picture for each
        // record kept: six records on a five-slot screen need five.
        const auto l = game::leer_lista_galeria(reply, game::npers_para(gl().game_width));
        for (std::size_t i = 0; i < l.fichas.size(); ++i)
            http.reply(".png", foto, 2);
        go("rm_galeria_online_view");
        // The list takes 2 frames and the pictures asked for after it 2 more, so six frames see
        // both.
        step(6);
    }
    /// Opens the character page of a record straight from the globals.
    void abrir_pagina(const std::string& like = "NO", const std::string& duenio = "NO") {
        // The page asks for the like state and the ownership as it opens. "NO" to both is an
        // unliked character of somebody else.
        http.reply("/tmb_galeriaGetLike.php", like, 2);
        http.reply("/tmb/tmb_getUserID.php", duenio, 2);
        gl().gallery_downloading_data =
            game::ficha_a_texto(*game::leer_registro_galeria(registro("42")));
        gl().gallery_downloading_surface = miniatura();
        go("rm_galeria_online_download");
        step(4);
    }
    // The place is asked of the page itself, so the tests follow its layout. The page has to be
    // open.
    void pulsar_like() { click(pagina()->boton_like_x(), pagina()->fila_botones_y()); }
    void pulsar_descarga() { click(game::view_rect(world()).x + 80, pagina()->fila_botones_y()); }
    std::string respuesta_dialogo() {
        // The button text comes with the reply. EXPECT is used because a fatal ASSERT cannot stand
        // in a function that returns a value; the empty string below covers a missing dialog.
        EXPECT_TRUE(
            run_until(30, [&] { return dialog_object() && !dialog_object()->option1.empty(); }));
        return dialog_object() ? dialog_object()->pregunta : std::string();
    }
    // Counts saved characters, one folder each.
    std::size_t carpetas() const {
        return tb::io::list_folder(h->work_folder() / "Players").size();
    }

    tbsdl::SdlImageCodec png;
};

TEST_F(Galeria, FirstVisitWelcomesThenAsksForTheListOnce) {
    gl().galeria_first_time = 0;
    http.reply(lista_path, lista(1), 2);
    go("rm_galeria_online_view");
    step(2);
    ASSERT_EQ(dialog(), 236);
    // The reply is already scripted, so an empty list here means that the room itself waits for
    // both welcome dialogs.
    EXPECT_TRUE(http.requests_to(lista_path).empty());
    accept();
    ASSERT_EQ(dialog(), 237);
    accept();
    ASSERT_TRUE(run_until(5, [&] { return vista() != nullptr; }));
    EXPECT_EQ(gl().galeria_first_time, 1);
    const auto sent = http.requests_to(lista_path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:48732/tmb_galeria.php");
    EXPECT_EQ(sent[0].fields, (tb::io::FormFields{{"search", ""},
                                                  {"order", "0"},
                                                  {"page", "0"},
                                                  {"user", "bea"},
                                                  {"pass", "pw"},
                                                  {"npers", "5"}}));
}

TEST_F(Galeria, ThumbnailsOnlyCountAsA128By256Png) {
    // The good picture comes last, since the checks after the loop need the character page it
    // opens.
    for (const std::string& foto : {miniatura(64, 64), std::string("no png"), miniatura()}) {
        navegar(lista(1), foto);
        ASSERT_TRUE(vista());
        const bool buena = foto == miniatura();
        EXPECT_EQ(vista()->slots[0].imagen.id() != tb::no_sprite, buena);
        // A slot without a valid picture keeps its loading sign.
        EXPECT_EQ(world().any<game::loading_effect>(), !buena);
        const auto gets = http.requests_to(".png");
        EXPECT_EQ(gets.back().url, "http://127.0.0.1:48732/galeria/10.png");
        EXPECT_TRUE(gets.back().get);
        // A click on the slot opens the page only once its picture has come.
        click(vista()->slot_x(0) + 96, game::galeria_online_view::arriba_slot + 200);
        step();
        EXPECT_EQ(room(), buena ? "rm_galeria_online_download" : "rm_galeria_online_view");
    }
    EXPECT_EQ(gl().gallery_downloading_surface, miniatura());
    EXPECT_EQ(pagina()->header_title, "Ana");
}

TEST_F(Galeria, NoResultsClearsTheSearchAndLeavesMySkins) {
    gl().galeria_default_search = "zz";
    // A search and an order that differ from the defaults, so that the reset can be seen.
    gl().galeria_default_order = 3;
    navegar("END_OF_FILE", "");
    ASSERT_EQ(dialog(), 263);
    // Scripted before accepting, because closing the dialog sends the list request again.
    http.reply(lista_path, lista(1), 2);
    accept();
    step(4);
    EXPECT_EQ(gl().galeria_default_search, "");
    EXPECT_EQ(gl().galeria_default_order, 0);
    EXPECT_EQ(http.requests_to(lista_path).back().field("order"), "0");
    EXPECT_TRUE(vista());
}

TEST_F(Galeria, AFailureOrIOExceptionSaysNotConnectedThenTheMenu) {
    // The failed request and the error text must end alike, unlike at the start-up login.
    for (bool falla : {true, false}) {
        if (falla)
            http.fail(lista_path, 2);
        else
            http.reply(lista_path, "IOException", 2);
        go("rm_galeria_online_view");
        step(5);
        ASSERT_EQ(dialog(), 262);
        accept();
        EXPECT_EQ(room(), "rm_menu");
    }
}

TEST_F(Galeria, PagingKeepsSearchAndOrder) {
    gl().galeria_default_search = "rojo";
    gl().galeria_default_order = 1;
    gl().galeria_default_page = 2;
    // Six records fill the five slots, and the sixth turns on the next page.
    navegar(lista(6), miniatura());
    ASSERT_TRUE(vista());
    EXPECT_EQ(vista()->slots.size(), 5u);
    EXPECT_TRUE(vista()->hay_siguiente);
    const game::ViewRect v = game::view_rect(world());
    http.reply(lista_path, lista(1), 2);
    click(v.x + 60, v.y + v.h - 40); // "<"
    step(4);
    EXPECT_EQ(gl().galeria_default_page, 1);
    const auto sent = http.requests_to(lista_path).back();
    EXPECT_EQ(sent.field("page"), "1");
    EXPECT_EQ(sent.field("search"), "rojo");
    EXPECT_EQ(sent.field("order"), "1");
}

TEST_F(Galeria, ANarrowScreenShowsFourSlots) {
    // Set before navegar, which works out the slots from this width just as the room does.
    h->game->global.game_width = 1071;
    navegar(lista(6), miniatura());
    ASSERT_TRUE(vista());
    EXPECT_EQ(vista()->npers, 4);
    EXPECT_EQ(vista()->slots.size(), 4u);
    EXPECT_EQ(http.requests_to(lista_path).back().field("npers"), "4");
}

TEST_F(Galeria, TheLikeWorkerCountsOnceAndOnlyOnGood) {
    abrir_pagina();
    http.reply("/tmb_galeriaLike.php", "GOOD", 5);
    pulsar_like();
    pulsar_like(); // in flight: nothing
    step(6);
    EXPECT_EQ(http.requests_to("/tmb_galeriaLike.php").size(), 1u);
    // The record came with 3 likes. The page adds one itself and does not ask for the list again.
    EXPECT_EQ(pagina()->nlikes, 4);
    EXPECT_EQ(pagina()->img_likes, 1);
    pulsar_like(); // liked: nothing
    EXPECT_EQ(http.requests_to("/tmb_galeriaLike.php").size(), 1u);

    // The page is opened afresh for both passes, so the like given above is not carried over.
    for (bool falla : {true, false}) {
        abrir_pagina();
        if (falla)
            http.fail("/tmb_galeriaLike.php", 2);
        else
            http.reply("/tmb_galeriaLike.php", "Error.", 2);
        game::galeria_online_download* p = pagina(); // suspended under the dialog
        pulsar_like();
        step(4);
        EXPECT_EQ(dialog(), 231);
        EXPECT_EQ(p->nlikes, 3);
        EXPECT_EQ(p->img_likes, 0);
    }
}

TEST_F(Galeria, LoggedOutTheLikeAsksForAnAccount) {
    gl().cuenta_conectada = 0;
    abrir_pagina();
    pulsar_like();
    // The question comes at once, without a step, as no request is involved.
    EXPECT_EQ(dialog(), 238);
    EXPECT_TRUE(http.requests_to("/tmb_galeriaLike.php").empty());
}

TEST_F(Galeria, LikeStateAndOwnershipReplies) {
    abrir_pagina("GOOD", "GOOD");
    EXPECT_EQ(pagina()->img_likes, 1);
    // The field holds the reply as it came, and "GOOD" marks the user as owner.
    EXPECT_EQ(pagina()->id_usuario_actual, "GOOD");
    EXPECT_EQ(gl().id_skin_para_eliminar, "42");
    EXPECT_EQ(http.requests_to("/tmb_galeriaGetLike.php")[0].fields,
              (tb::io::FormFields{{"idskin", "42"}, {"user", "bea"}, {"pass", "pw"}}));
    EXPECT_EQ(http.requests_to("/tmb/tmb_getUserID.php")[0].fields,
              (tb::io::FormFields{{"user", "bea"}, {"pass", "pw"}, {"skin", "42"}}));
    // The corner button depends on ownership: the owner gets the delete question 222, anybody else
    // the report 220.
    click(pagina()->boton_esquina_x(), pagina()->boton_esquina_y());
    EXPECT_EQ(dialog(), 222); // the delete question

    // Written out instead of calling abrir_pagina, which would script two good replies.
    http.fail("/tmb_galeriaGetLike.php", 2);
    http.fail("/tmb/tmb_getUserID.php", 2);
    gl().gallery_downloading_data =
        game::ficha_a_texto(*game::leer_registro_galeria(registro("42")));
    go("rm_galeria_online_download");
    // Taken before the steps, because the alert opens over the page and its fields are read
    // afterwards.
    game::galeria_online_download* q = pagina();
    step(4);
    EXPECT_EQ(dialog(), 231); // a failed like state
    EXPECT_EQ(q->id_usuario_actual, "");
    EXPECT_EQ(q->img_likes, 0);
}

TEST_F(Galeria, EachDownloadIsANewFolderAndAFailedSaveSaysSo) {
    abrir_pagina();
    // Counted first, so that the checks measure what was added.
    const std::size_t antes = carpetas();
    for (int i = 0; i < 2; ++i) {
        http.reply("/tmb_galeriaSetDown.php", "GOOD", 2);
        pulsar_descarga();
        ASSERT_EQ(dialog(), 219);
        choose(1);
        ASSERT_EQ(dialog(), 229);
        EXPECT_EQ(respuesta_dialogo(), "Character downloaded#successfully.");
        accept();
        EXPECT_EQ(room(), "rm_galeria_online_view");
        // A finished download leads back to the browse room, so the page has to be opened again
        // for the next pass and for the failing save.
        abrir_pagina();
    }
    EXPECT_EQ(carpetas(), antes + 2);
    EXPECT_EQ(http.requests_to("/tmb_galeriaSetDown.php")[0].fields,
              (tb::io::FormFields{{"idskin", "42"}}));

    // The disk refuses the files: the error, no count, no folder, and the page stays.
    tb::io::FileFaults faults;
    faults.fail_write = true;
    // Writing fails from here until the end of the test, when this object goes out of scope.
    tb::io::ScopedFileFaults seam(faults);
    pulsar_descarga();
    choose(1);
    ASSERT_EQ(dialog(), 229);
    EXPECT_EQ(respuesta_dialogo(), "Unexpected error.#Please try again");
    accept();
    EXPECT_EQ(room(), "rm_galeria_online_download");
    // Still the two from the loop: a download is reported to the service after the files are
    // saved.
    EXPECT_EQ(http.requests_to("/tmb_galeriaSetDown.php").size(), 2u);
    EXPECT_EQ(carpetas(), antes + 2);
}

TEST_F(Galeria, ReportAndDeleteShowSuccessOnlyOnGood) {
    struct Caso {
        const char* path;
        bool falla;
        // Empty and not null for a failed request, since the trace and the comparison below build
        // strings from it.
        const char* reply;
        const char* texto;
    };
    const Caso casos[] = {
        {"/tmb/tmb_galeriaReport.php", false, "GOOD",
         "Report sent.#We will take the#necessary measures."},
        {"/tmb/tmb_galeriaReport.php", false, "Error.", "Unexpected error.#Please try again"},
        {"/tmb/tmb_galeriaReport.php", true, "", "Unexpected error.#Please try again"},
        {"/tmb/tmb_galeriaDelete.php", false, "Error.", "Unexpected error.#Please try again"},
        {"/tmb/tmb_galeriaDelete.php", true, "", "Unexpected error.#Please try again"},
        {"/tmb/tmb_galeriaDelete.php", false, "GOOD", "Character deleted."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.path) + " " + c.reply);
        const bool reporte = std::string_view(c.path).find("Report") != std::string_view::npos;
        // Ownership decides which question the corner button opens, so a delete case needs "GOOD"
        // here.
        abrir_pagina("NO", reporte ? "NO" : "GOOD");
        if (c.falla)
            http.fail(c.path, 2);
        else
            http.reply(c.path, c.reply, 2);
        click(pagina()->boton_esquina_x(), pagina()->boton_esquina_y());
        ASSERT_EQ(dialog(), reporte ? 220 : 222);
        choose(1);
        // A report asks for its cause after the question, while a deletion goes straight to its
        // result.
        if (reporte) enter_text("spam & worse=bad");
        ASSERT_EQ(dialog(), reporte ? 230 : 235);
        EXPECT_EQ(respuesta_dialogo(), c.texto);
        accept();
        // Just a successful deletion leaves the page, as its character is gone.
        const bool borrado = !reporte && std::string_view(c.reply) == "GOOD";
        EXPECT_EQ(room(), borrado ? "rm_galeria_online_view" : "rm_galeria_online_download");
    }
    // The first case sent this one; later cases add theirs behind it.
    EXPECT_EQ(http.requests_to("/tmb/tmb_galeriaReport.php")[0].fields,
              (tb::io::FormFields{{"idskin", "42"}, {"motivo", "spam & worse=bad"}}));
    EXPECT_EQ(http.requests_to("/tmb/tmb_galeriaDelete.php")[0].fields,
              (tb::io::FormFields{{"skinid", "42"}, {"user", "bea"}, {"pass", "pw"}}));
}

TEST_F(Galeria, AnEmptyReportCauseSendsNothing) {
    abrir_pagina();
    click(pagina()->boton_esquina_x(), pagina()->boton_esquina_y());
    choose(1);
    // The report is confirmed but its cause is left empty, so alert 232 takes the place of the
    // request.
    enter_text("");
    EXPECT_EQ(dialog(), 232);
    EXPECT_TRUE(http.requests_to("/tmb/tmb_galeriaReport.php").empty());
}

class Subida : public Galeria {
  protected:
    // The base constructor has already built the game, so a character can be saved here. It must
    // exist and be the chosen player before the room opens, because the form uploads that folder.
    Subida() {
        const tb::Image dibujo = game::garabato_transparente();
        id = *game::save_character(*h->game, "Zorro", {}, dibujo, "");
        gl().archivo_player1 = id;
        go("rm_galeria_online_upload");
        step();
    }
    game::galeria_online_upload* form() const {
        return world().first<game::galeria_online_upload>();
    }
    void teclear(const std::string& t) {
        ev(tb::InputEvent::Type::Text, 0, 0, 0, 1, t);
        // The frame lets the typed text reach the keyboard string before "+" is clicked.
        step();
        const double bx = form()->caja_x() + game::galeria_online_upload::ancho_caja + 48;
        click(bx, game::galeria_online_upload::caja_y() + 22); // "+"
    }
    void publicar() {
        const game::ViewRect v = game::view_rect(world());
        click(form()->caja_x() + 220, v.y + v.h - 56);
        // The question has to be open before choose can answer it.
        ASSERT_EQ(dialog(), 218);
        choose(1);
    }
    // Folder name of the saved character under Players.
    std::string id;
};

TEST_F(Subida, SevenKeywordsAtMostRemovedInOrderHashesStripped) {
    // The first keyword carries a "#" that must be stripped, and the eighth is one more than the
    // form takes.
    for (int i = 1; i <= 8; ++i)
        teclear("k" + std::to_string(i) + (i == 1 ? "#" : ""));
    EXPECT_EQ(form()->tags.size(), 7u);
    EXPECT_EQ(form()->tags[0], "k1");
    EXPECT_EQ(world().input().keyboard_string, "k8"); // refused, still typed
    // Rows count from 0, so row 1 is k2; the later keywords move up without changing their order.
    click(form()->caja_x() + 24, game::galeria_online_upload::fila_tag_y(1)); // " - " of k2
    EXPECT_EQ(form()->tags, (std::vector<std::string>{"k1", "k3", "k4", "k5", "k6", "k7"}));
}

TEST_F(Subida, TheBodyIsTheFilesAndTheKeywords) {
    teclear("a&b");
    teclear("c=d");
    http.reply("/tmb_galeriaUpload.php", "GOOD", 2);
    publicar();
    ASSERT_EQ(dialog(), 228);
    EXPECT_EQ(respuesta_dialogo(), "Character sent successfully.");
    const auto sent = http.requests_to("/tmb_galeriaUpload.php");
    ASSERT_EQ(sent.size(), 1u);
    const auto carpeta = h->work_folder() / "Players" / id;
    const auto png_bytes = *tb::io::read_binary_file(carpeta / "surface.png");
    const auto data = *tb::io::read_text_file(carpeta / "data.txt");
    // The expected body is built from the files on disk, so this compares what was sent with what
    // was saved. Both keywords end in "|", the last one too.
    EXPECT_EQ(sent[0].fields, (tb::io::FormFields{{"surface", game::surface_en_cifras(png_bytes)},
                                                  {"data", game::data_de_subida(data, "a&b|c=d|")},
                                                  {"user", "bea"},
                                                  {"pass", "pw"}}));
    // A match at position 0 shows that the body starts with these lines, joined without breaks.
    EXPECT_EQ(sent[0].field("data")->rfind("#TUMBOLT CHARACTER##NAME=Zorro#FACE=0", 0), 0u);
    accept();
    EXPECT_EQ(room(), "rm_galeria_online");
}

TEST_F(Subida, AFailureOrARefusalStaysOnTheFormWithItsKeywords) {
    for (bool falla : {true, false}) {
        if (falla)
            http.fail("/tmb_galeriaUpload.php", 2);
        else
            http.reply("/tmb_galeriaUpload.php", "Wrong password.", 2);
        // Typed on the first pass; the second finds it still there, which shows that the form kept
        // it through the failure.
        if (form()->tags.empty()) teclear("zorro");
        publicar();
        EXPECT_EQ(respuesta_dialogo(), falla ? "Not connected." : "Wrong name or#password.");
        accept();
        EXPECT_EQ(room(), "rm_galeria_online_upload");
        ASSERT_TRUE(form());
        EXPECT_EQ(form()->tags, (std::vector<std::string>{"zorro"}));
    }
}

TEST_F(Subida, LoggedOutNothingIsSent) {
    gl().cuenta_conectada = 0;
    // The question 218 still comes first; the missing login is noticed after it is confirmed.
    publicar();
    EXPECT_EQ(dialog(), 238);
    EXPECT_TRUE(http.requests_to("/tmb_galeriaUpload.php").empty());
}

} // namespace
} // namespace webtest

namespace webtest {
namespace {

TEST_F(Galeria, TheEditorsUploadSavesOnceAndOpensTheForm) {
    // The fixture does not bring the editor's rooms, so they are registered before going there.
    game::register_character_rooms(*h->game);
    // No file yet, so the first save has to make a new folder.
    gl().archivo_editor = "";
    go("rm_character_editor");
    step(2);
    (void)game::crear_por_numero(*h->game, 210, 0, 0); // "save and upload?"
    choose(1);
    step(2);
    ASSERT_EQ(room(), "rm_galeria_online_upload");
    const auto folders = tb::io::list_folder(h->work_folder() / "Players");
    ASSERT_EQ(folders.size(), 1u);
    // The player global takes the bare folder name, while the editor global takes its path under
    // Players.
    EXPECT_EQ(gl().archivo_player1, folders[0]);
    EXPECT_EQ(gl().archivo_editor, game::ruta_players(folders[0]));
    ASSERT_TRUE(world().first<game::galeria_online_upload>());

    // Back in the editor, a save replaces that folder.
    go("rm_character_editor");
    step(2);
    ASSERT_TRUE(h->game->hooks.save_character);
    // The same name comes back and the count stays at one, so the second save overwrote the
    // folder.
    EXPECT_EQ(h->game->hooks.save_character(), folders[0]);
    EXPECT_EQ(tb::io::list_folder(h->work_folder() / "Players").size(), 1u);
}

class GaleriaAndroid : public Galeria {
  protected:
    // The platform has to be passed to the base constructor, because the game is built there.
    GaleriaAndroid() : Galeria(tb::io::Platform::Android) {}
};

TEST_F(GaleriaAndroid, TheCharacterPagesBannerSitsTwoPixelsInFromTheBottomRight) {
    abrir_pagina();
    // A 1920 x 1080 display and the 320 x 50 banner of the recording adverts.
    EXPECT_EQ(h->adverts.count("add_banner " + std::to_string(1920 - 320 - 2)), 1);
    // 1080 - 50 - 2 puts the banner's top at 1028, as 1920 - 320 - 2 puts its left edge at 1598.
    EXPECT_EQ(h->adverts.banner_y, 1080 - 50 - 2);
}

} // namespace
} // namespace webtest
