// The header bar, the search bar, panels, card buttons and the framed box.
#include "game/shell/header.hpp"
#include "game/shell/keyboard.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

#include "tests/game/shell/widgets_fixture.hpp"
#include <map>

namespace {

using namespace widgets_test;

/// A menu screen whose Back handler counts and may change room itself.
class pantalla_prueba : public game::Object {
    // The kind numbers 9100 and 9101 keep the two test objects apart in the world.
    TB_KIND(pantalla_prueba, game::Object, 9100)
  public:
    int backs = 0;
    std::string back_room;
    void on_user_event(int n) override {
        // User event 15 is how the header reports Back; other events are dropped, so backs counts
        // nothing else.
        if (n != 15) return;
        ++backs;
        if (!back_room.empty()) world().room_goto(back_room);
    }
};

/// Stands in for the on-screen keyboard: the header knows it by its kind's name.
class teclado_virtual : public game::Object {
    TB_KIND(teclado_virtual, game::Object, 9101)
};

class RecordingAdverts : public tb::io::NoAdverts {
  public:
    void remove_banner() override { ++removed; }
    int removed = 0;
};

// Draws the header for one screen object in a real game world. The header reads input while it is
// drawn, so a test gives a frame its events, draws, and then looks at backs, the pending room or
// the canvas.
class Header : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        start(tb::io::Platform::Desktop, "rm_menu");
    }
    // Builds a new game and can be called again inside a test. The new screen starts with backs at
    // 0, while adverts belongs to the fixture and keeps its count.
    void start(tb::io::Platform p, const char* room) {
        make_game(p);
        game->services.adverts = &adverts;
        // The header finds its targets by name, so the rooms it can ask for have to exist.
        for (const char* r : {"rm_menu", "rm_configuracion", "rm_galeria_online_view",
                              "rm_character_list_simple", "rm_other"}) {
            tb::RoomDef d;
            d.name = r;
            game->world.add_room(d);
        }
        game->world.enter_room(game->world.room_id(room));
        screen = game->world.spawn<pantalla_prueba>(0, 0);
    }
    void header(std::vector<tb::InputEvent> events) {
        frame(std::move(events));
        game::draw_header(*screen, canvas, "Title");
    }
    // Name of the room asked for but not yet entered, or empty when there is none. The view points
    // into the world's own room definition, so compare it at once.
    std::string_view pending() const {
        const tb::RoomDef* d = game->world.room_def(game->world.pending_room());
        return d ? std::string_view(d->name) : std::string_view();
    }
    // A click takes two frames, with the header drawn in both, because the icons act on the
    // release. The move comes first so that the press lands on the point.
    void click_at(double x, double y) {
        frame({move(x, y), down()});
        game::draw_header(*screen, canvas, "Title");
        header({up()});
    }
    /// Centre x of each header icon drawn this frame, by frame number.
    std::map<int, double> icons() const {
        std::map<int, double> out;
        for (const auto& i : canvas.all<tb::cmd::Image>())
            out[i.image.subimg] = i.x;
        return out;
    }

    RecordingAdverts adverts;
    pantalla_prueba* screen = nullptr;
};

TEST_F(Header, BackComesFromTheIconAndEscapeButBackspaceOnlyOnAndroid) {
    click_at(40, 40);
    EXPECT_EQ(screen->backs, 1);
    header({key_down(tb::vk_escape)});
    EXPECT_EQ(screen->backs, 1) << "Back is on the release";
    header({key_up(tb::vk_escape)});
    EXPECT_EQ(screen->backs, 2);
    header({key_down(tb::vk_backspace)});
    header({key_up(tb::vk_backspace)});
    EXPECT_EQ(screen->backs, 2) << "Backspace is no Back on the desktop";

    start(tb::io::Platform::Android, "rm_menu");
    header({key_down(tb::vk_backspace)});
    header({key_up(tb::vk_backspace)});
    EXPECT_EQ(screen->backs, 1);
}

TEST_F(Header, BackClearsInputSoNothingElseSeesTheRelease) {
    frame({move(40, 40), down()});
    game::draw_header(*screen, canvas, "Title");
    frame({up()});
    // This draw uses up the release as Back and clears the input; otherwise the button drawn next,
    // with the same centre, would see it too.
    game::draw_header(*screen, canvas, "Title");
    // A button under the same pointer later in the frame sees no release.
    EXPECT_EQ(game::draw_boton_sprite(*game, canvas, 40, 40, spr("spr_header_icons"),
                                      spr("spr_header_icons_hl"), 0),
              0);
    EXPECT_FALSE(game->world.input().keyboard_check_released(tb::vk_escape));
}

TEST_F(Header, NothingActsWhileTheKeyboardIsOpen) {
    game->world.spawn<teclado_virtual>(0, 0);
    const double r = canvas.screen_width();
    // Back, settings, gallery and characters in turn. None may act, yet each still plays its
    // click, which gives the 4 below.
    for (double x : {40.0, r - 40, r - 120, r - 200})
        click_at(x, 40);
    header({key_down(tb::vk_escape)});
    header({key_up(tb::vk_escape)});
    EXPECT_EQ(screen->backs, 0);
    EXPECT_EQ(game->world.pending_room(), tb::no_room);
    EXPECT_EQ(adverts.removed, 0);
    EXPECT_EQ(clicks(), 4) << "the icons still click";
}

// The handler runs first and asks for rm_other; the header then asks for rm_configuracion and
// replaces that request. A screen can tidy up in its Back handler but can't redirect this icon.
TEST_F(Header, SettingsWinsOverTheBackHandlersRoom) {
    screen->back_room = "rm_other";
    click_at(canvas.screen_width() - 40, 40);
    EXPECT_EQ(screen->backs, 1);
    EXPECT_EQ(pending(), "rm_configuracion");
    EXPECT_EQ(adverts.removed, 1);
}

// Each global starts at a value the click must change. The order goes to 4, not 0, and the
// gallery's Back is pointed at the room being left.
TEST_F(Header, GalleryResetsTheQueryAndGoesToTheGallery) {
    game::Global& g = game->global;
    g.galeria_default_page = 3;
    g.galeria_default_search = "cat";
    g.galeria_default_order = 1;
    g.gallery_back_button = "rm_other";
    g.pagina_selector_personajes = 2;
    click_at(canvas.screen_width() - 120, 40);
    EXPECT_EQ(screen->backs, 1);
    EXPECT_EQ(g.galeria_default_page, 0);
    EXPECT_EQ(g.galeria_default_search, "");
    EXPECT_EQ(g.galeria_default_order, 4);
    EXPECT_EQ(g.gallery_back_button, "rm_menu");
    EXPECT_EQ(g.pagina_selector_personajes, 0);
    EXPECT_EQ(pending(), "rm_galeria_online_view");
}

// Unlike settings and gallery, this icon raises no user event 15, so the screen's Back handler
// isn't run.
TEST_F(Header, CharactersLeavesWithoutBack) {
    click_at(canvas.screen_width() - 200, 40);
    EXPECT_EQ(screen->backs, 0);
    EXPECT_EQ(pending(), "rm_character_list_simple");
    EXPECT_EQ(adverts.removed, 1);
}

// Frames 0, 1, 2 and 4 are Back, gallery, settings and characters. Inside the gallery its own icon
// is dropped and characters moves from r - 200 to r - 120, so the same spot leads to another room,
// as the last click shows.
TEST_F(Header, IconPlacesInAndOutOfTheGallery) {
    const double r = canvas.screen_width();
    header({});
    EXPECT_EQ(icons(), (std::map<int, double>{{0, 40}, {1, r - 120}, {2, r - 40}, {4, r - 200}}));

    start(tb::io::Platform::Desktop, "rm_galeria_online_view");
    header({});
    EXPECT_EQ(icons(), (std::map<int, double>{{0, 40}, {2, r - 40}, {4, r - 120}}));
    click_at(r - 120, 40);
    EXPECT_EQ(pending(), "rm_character_list_simple");
}

TEST_F(Header, RoomNotBuiltYetIsHarmless) {
    // Uses make_game without start, so rm_lonely is the only room. Settings still raises Back, but
    // its target can't be found and the handler's request is left alone.
    make_game(tb::io::Platform::Desktop);
    tb::RoomDef d;
    d.name = "rm_lonely";
    game->world.enter_room(game->world.add_room(d));
    screen = game->world.spawn<pantalla_prueba>(0, 0);
    screen->back_room = "rm_lonely";
    click_at(canvas.screen_width() - 40, 40);
    EXPECT_EQ(screen->backs, 1);
    EXPECT_EQ(pending(), "rm_lonely") << "the handler's own change stands";
}

TEST_F(Header, BarAndTitle) {
    game->world.room_width = 1072;
    header({});
    const auto rects = canvas.all<tb::cmd::Rect>();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects[0].x2, 1072);
    EXPECT_EQ(rects[0].y2, 80);
    EXPECT_EQ(rects[0].top, tb::make_color_rgb(80, 177, 195));
    EXPECT_EQ(rects[0].bottom, tb::make_color_rgb(148, 231, 246));
    const auto texts = canvas.all<tb::cmd::Text>();
    ASSERT_EQ(texts.size(), 9U);
    EXPECT_EQ(texts[8].x, 1072 / 2 - 64);
    EXPECT_EQ(texts[8].y, 8);
    EXPECT_EQ(texts[8].text, "Title");
}

// ---- search bar ---------------------------------------------------------------------------

class SearchBar : public Header {
  protected:
    bool bar(std::vector<tb::InputEvent> events) {
        frame(std::move(events));
        return game::draw_gallery_header(*screen, canvas, barrita, barrita2);
    }
    // The caret's text and its frame counter. The header changes both, so they have to outlive
    // each call.
    std::string barrita = "|";
    int barrita2 = 0;
};

TEST_F(SearchBar, HashIsNeverTypedAndLongTextLosesItsEnd) {
    bar({text("ca#t#")});
    EXPECT_EQ(game->world.input().keyboard_string, "cat");
    // fnt_title_menus measures 0.55 x 24 = 13.2 px a letter here: 580 px hold 43 letters.
    bar({text(std::string(50, 'a'))});
    // The buffer still held "cat", so 53 letters are cut back: 43 x 13.2 = 567.6 px fits, while 44
    // would take 580.8.
    EXPECT_EQ(game->world.input().keyboard_string.size(), 43U);
    // Never half a letter.
    game->world.input().keyboard_string = std::string(42, 'a') + "ññ";
    // These 44 letters take 46 bytes, as ñ is two bytes in UTF-8. The cut drops both bytes of the
    // last one.
    bar({});
    EXPECT_EQ(game->world.input().keyboard_string, std::string(42, 'a') + "ñ");
}

TEST_F(SearchBar, BandOnANarrowView) {
    canvas.set_screen_size(900, 603);
    bar({});
    const auto rects = canvas.all<tb::cmd::Rect>();
    ASSERT_EQ(rects.size(), 3U);
    // The centre is 900 / 2 - 80 = 370 and the half width 900 / 3 - 64 = 236, so the band is 472
    // wide. The first rectangle starts 2 px outside it, at 132.
    EXPECT_NEAR(rects[1].x2 - rects[1].x1, 472, 1e-9);
    EXPECT_NEAR(rects[0].x1, 900 / 2.0 - 80 - (900 / 3.0 - 64) - 2, 1e-9);
}

TEST_F(SearchBar, SearchIconAndEnterRunTheSearch) {
    bar({text("dog")});
    // The same centre and half width for a 1072 view, 456 and about 293.3, put the search icon at
    // about x = 799, beyond the band's right end.
    const double cx = 1072 / 2.0 - 80, a = 1072 / 3.0 - 64;
    bar({move(cx + a + 50, 40), down()});
    // The press alone searches nothing: the icon fires on the release, while Enter below fires on
    // key down.
    EXPECT_EQ(game->world.pending_room(), tb::no_room);
    game->global.galeria_default_page = 5;
    bar({up()});
    EXPECT_EQ(game->global.galeria_default_search, "dog");
    EXPECT_EQ(game->global.galeria_default_page, 0);
    EXPECT_EQ(game->world.pending_room(), game->world.room());

    start(tb::io::Platform::Desktop, "rm_menu");
    game->world.input().keyboard_string = "owl";
    bar({key_down(tb::vk_enter)});
    EXPECT_EQ(game->global.galeria_default_search, "owl");
}

TEST_F(SearchBar, CaretBlinksAndStaysLitWhileTyping) {
    std::string seen;
    for (int i = 0; i < 62; ++i) {
        bar({});
        seen += barrita.empty() ? '.' : '|';
    }
    // Calls 1 to 30 show the caret, 31 to 61 hide it and 62 shows it again.
    EXPECT_EQ(seen, std::string(30, '|') + std::string(31, '.') + "|");
    bar({key_down('A')});
    EXPECT_EQ(barrita, "|");
    EXPECT_EQ(barrita2, 0);
}

TEST_F(SearchBar, TapInTheBandAsksForTheKeyboardOnAndroidOnly) {
    EXPECT_FALSE(bar({touch(T::TouchDown, 400, 40)}));
    EXPECT_FALSE(bar({touch(T::TouchUp, 400, 40)}));
    EXPECT_FALSE(game->world.any<game::teclado_virtual>());
    start(tb::io::Platform::Android, "rm_galeria_online_view");
    EXPECT_FALSE(bar({touch(T::TouchDown, 400, 40)}));
    EXPECT_TRUE(bar({touch(T::TouchUp, 400, 40)}));
    EXPECT_EQ(game->world.count<game::teclado_virtual>(), 1) << "the bar opens it";
    bar({touch(T::TouchDown, 400, 40)});
    EXPECT_FALSE(bar({touch(T::TouchUp, 400, 40)}));
    EXPECT_EQ(game->world.count<game::teclado_virtual>(), 1) << "only one";
}

// ---- panels -------------------------------------------------------------------------------

TEST_F(Header, MsgboxTilesItsPieces) {
    frame();
    game::draw_msgbox(canvas, 10, 20, 48, 32, spr("spr_msgbox"));
    // Top row: corner, 2 edges (j < 48/16 - 1), corner; two body rows; bottom row.
    auto imgs = canvas.all<tb::cmd::Image>();
    // Four columns by four rows, recorded row by row, so indices 0, 4, 8 and 12 start the rows.
    // The 16 px pieces come from cells 17 px apart. The right column sits at 10 + 48 = 58, so the
    // panel covers 64 px across. Rows overlap: the first body row starts 5 px under the top one.
    ASSERT_EQ(imgs.size(), 16U);
    EXPECT_EQ(imgs[0].px, 0);
    EXPECT_EQ(imgs[0].x, 10);
    EXPECT_EQ(imgs[0].y, 20);
    EXPECT_EQ(imgs[1].px, 17);
    EXPECT_EQ(imgs[1].x, 26);
    EXPECT_EQ(imgs[3].px, 34);
    EXPECT_EQ(imgs[3].x, 58);
    EXPECT_EQ(imgs[4].py, 17);
    EXPECT_EQ(imgs[4].y, 25);
    EXPECT_EQ(imgs[8].y, 41);
    EXPECT_EQ(imgs[12].py, 34);
    EXPECT_EQ(imgs[12].y, 20 + 32 - 7);
    for (const auto& i : imgs) {
        EXPECT_EQ(i.pw, 16);
        EXPECT_EQ(i.ph, 16);
    }

    // Width 16: only the two side columns, 16 px apart.
    frame();
    game::draw_msgbox(canvas, 0, 0, 16, 16, spr("spr_msgbox"));
    imgs = canvas.all<tb::cmd::Image>();
    ASSERT_EQ(imgs.size(), 6U);
    for (const auto& i : imgs)
        EXPECT_TRUE(i.x == 0 || i.x == 16);
}

TEST_F(Header, CardButtonReachAndLook) {
    struct Spot {
        double x, y;
        int fires;
    };
    // The card reaches past its size: for 300 x 400 at the origin, a point counts when 0 < x < 316
    // and 0 < y < 408, edges left out. The lit sprite and text colour follow the same bounds, so
    // fires serves to check both.
    const std::vector<Spot> spots = {{315.5, 150, 1}, {316, 150, 0}, {200, 407.5, 1}, {200, 408, 0},
                                     {0, 150, 0},     {100, 0, 0},   {0.5, 0.5, 1}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        frame({move(s.x, s.y), down()});
        game::draw_boton_custom(*game, canvas, 0, 0, 300, 400, "Part 1");
        frame({up()});
        EXPECT_EQ(game::draw_boton_custom(*game, canvas, 0, 0, 300, 400, "Part 1"), s.fires);
        const auto texts = canvas.all<tb::cmd::Text>();
        ASSERT_EQ(texts.size(), 9U);
        EXPECT_EQ(texts[8].x, 158);
        EXPECT_EQ(texts[8].y, 60);
        EXPECT_EQ(texts[8].color, s.fires ? tb::make_color_rgb(236, 249, 251) : game::boton_fill);
        EXPECT_EQ(canvas.all<tb::cmd::Image>()[0].image.id,
                  spr(s.fires ? "spr_msgbox_hl" : "spr_msgbox"));
    }
    EXPECT_EQ(clicks(), 0) << "the card button is silent";
    // The canvas is shared, so the button has to put the alignment back for whatever draws next.
    EXPECT_EQ(canvas.draw_get_halign(), tb::HAlign::Left);
}

TEST_F(Header, BoxCoversItsColumnsAndRows) {
    frame();
    // The arguments are the last column and row, counted from 0. Taking the furthest edge of the
    // pieces keeps the check free of drawing order: 800 is 50 x 16 and 480 is 20 x 24.
    game::draw_box(*game, canvas, 0, 0, 49, 19);
    double right = 0, bottom = 0;
    for (const auto& i : canvas.all<tb::cmd::Image>()) {
        EXPECT_EQ(i.image.id, spr("spr_botonSXL_const"));
        right = std::max(right, i.x + i.pw);
        bottom = std::max(bottom, i.y + i.ph);
    }
    EXPECT_EQ(right, 800);
    EXPECT_EQ(bottom, 480);
    const auto rects = canvas.all<tb::cmd::Rect>();
    ASSERT_EQ(rects.size(), 1U);
    EXPECT_EQ(rects[0].top, tb::make_color_rgb(185, 185, 185));
}

} // namespace
