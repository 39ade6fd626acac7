/*
 * Shows sample widgets on three pages in one room, compiled only when the test-build macro is
 * defined. Each frame takes the page keys, draws the page's live widgets, then the footer and
 * header, and last a second set of copies under a faked pointer. Live widgets report whether they
 * fired, and a counter and a name carry that to the footer. The order matters because the faked
 * pointer goes through the same input object that the live widgets read.
 */
#include "game/shell/widget_gallery.hpp"

#ifdef TUMBOLT_TEST_BUILD
#include <cmath>

#include "game/shell/header.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_draw.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {
const char* const page_titles[widget_gallery_pages] = {
    "Widgets 1/3: buttons", "Widgets 2/3: big buttons", "Widgets 3/3: panels"};
} // namespace

// Feeds the input one frame with a single pointer move to (x, y), runs `f`, then feeds another
// that moves the pointer back. The real position has to be read before the first of these frames,
// since that one replaces it. Whatever the widget inside `f` returns is dropped, so copies are not
// counted as firings.
template <class F> void widget_gallery::highlighted(double x, double y, F&& f) {
    tb::Input& in = input();
    tb::InputEvent e;
    e.type = tb::InputEvent::Type::PointerMove;
    const double rx = in.mouse_gui_x(), ry = in.mouse_gui_y();
    e.x = x;
    e.y = y;
    in.begin_frame({&e, 1});
    f();
    e.x = rx;
    e.y = ry;
    in.begin_frame({&e, 1});
}

void widget_gallery::on_create() {
    world().room_width = world().canvas().screen_width();
    world().room_height = world().canvas().screen_height();
}

void widget_gallery::on_user_event(int n) {
    // Adding the page count keeps the left side of % from going negative: from page 0, (0 + 3 - 1)
    // % 3 = 2, so going back from the first page wraps to the last.
    if (n == 15) pagina = (pagina + widget_gallery_pages - 1) % widget_gallery_pages;
}

// Takes a widget's return value directly, so a call can wrap the draw itself. `draw_boton` returns
// 1 on each frame it is held, so holding it raises the count frame by frame.
void widget_gallery::note(int fired, const char* what) {
    if (fired == 0) return;
    ++clicked;
    last_clicked = what;
}

void widget_gallery::on_draw(tb::Canvas& c) {
    Game& g = game();
    const WidgetAssets& a = g.global.widget_assets.resolve(c);
    const double w = view_rect(world()).w;
    if (input().keyboard_check_pressed(tb::vk_right)) pagina = (pagina + 1) % widget_gallery_pages;
    // Goes through the user event so that the key and the event share one rule for turning back.
    if (input().keyboard_check_pressed(tb::vk_left)) event_user(15);

    c.draw_sprite_tiled(g.sprite("bg_menu"), 0, 0, 0);

    switch (pagina) {
    case 0:
        draw_page_buttons(c, w);
        break;
    case 1:
        draw_page_big(c, w);
        break;
    default:
        draw_page_panels(c, w);
        break;
    }

    // The page just drawn leaves its own font behind, so the footer sets all its text state
    // itself.
    c.draw_set_font(a.fnt_buttonsL);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    draw_text_border(
        c, 12, c.screen_height() - 30,
        "fired " + std::to_string(clicked) + (last_clicked.empty() ? "" : ": " + last_clicked), 2);
    // Not passed to `note`, so turning the page does not change the count of firings.
    if (draw_botonL(g, c, w - 60, c.screen_height() - 28, "Next >") == 1)
        pagina = (pagina + 1) % widget_gallery_pages;

    draw_header(*this, c, page_titles[pagina]);
    if (pagina == 2) draw_gallery_header(*this, c, barrita, barrita2);

    // Highlighted copies last (see `highlighted`).
    const tb::SpriteId icons = a.header_icons, icons_hl = a.header_icons_hl;
    switch (pagina) {
    case 0: {
        // The copies stand one column to the right of their live twins in `draw_page_buttons`,
        // which uses the same quarters. At w = 960 a column is 240, so a live button at 120 has
        // its copy at 360.
        const double col = w / 4;
        highlighted(col * 1.5, 130, [&] { draw_botonXL(g, c, col * 1.5, 130, "Aceptar"); });
        highlighted(col * 3.5, 130, [&] { draw_botonWXL(g, c, col * 3.5, 130, "Otra"); });
        highlighted(col * 1.5, 210, [&] { draw_botonSXL(g, c, col * 1.5, 210, "Jugar"); });
        highlighted(col * 1.5, 280, [&] { draw_botonL(g, c, col * 1.5, 280, "Subir"); });
        highlighted(col * 3.5, 280, [&] { draw_boton(g, c, col * 3.5, 280, "Mantén"); });
        // Ten equal cells between margins of 40. At w = 880 a cell is 80 wide, and the centres run
        // from 80 to 800.
        const double step = (w - 80) / 10;
        for (int f = 0; f < 10; ++f)
            highlighted(40 + step * (f + 0.5), 466, [&] {
                draw_boton_sprite(g, c, 40 + step * (f + 0.5), 466, icons, icons_hl, f);
            });
        const tb::SpriteId flags = g.sprite("spr_banderas"), flags_hl = g.sprite("spr_banderas_hl");
        highlighted(col * 2.5, 536,
                    [&] { draw_boton_sprite(g, c, col * 2.5, 536, flags, flags_hl, 0); });
        highlighted(col * 3.1, 536, [&] {
            draw_boton_sprite_scaled(g, c, col * 3.1, 536, flags, flags_hl, 1, 0.75);
        });
        break;
    }
    case 1:
        highlighted(w * 0.75, 160,
                    [&] { draw_boton2SXL(g, c, w * 0.75, 160, "Campaña", w / 2 - 50); });
        highlighted(w * 0.62, 400,
                    [&] { draw_boton2NXLmoldeable(g, c, w * 0.62, 400, "2J", 120); });
        // Width 0 sizes the button to its label. It has no live twin on this page, so it is seen
        // highlighted only.
        highlighted(w * 0.87, 400, [&] { draw_boton2XL(g, c, w * 0.87, 400, "GO!", 0); });
        break;
    default:
        // The pointer goes to a point within the panel, not to its centre. At w = 960 the panel
        // runs from 355 to 555 across and 110 to 334 down, and the pointer is at (500, 200).
        highlighted(w * 0.5 + 20, 200, [&] {
            draw_boton_custom(g, c, w * 0.37, 110, w * 0.37 + 200, 334, "Nivel 2");
        });
        break;
    }
}

void widget_gallery::draw_page_buttons(tb::Canvas& c, double w) {
    Game& g = game();
    const WidgetAssets& a = g.global.widget_assets.resolve(c);
    const double col = w / 4;
    // Live column and its highlighted twin beside it (drawn last in the frame).
    note(draw_botonXL(g, c, col * 0.5, 130, "Aceptar"), "draw_botonXL");
    note(draw_botonWXL(g, c, col * 2.5, 130, "Otra"), "draw_botonWXL");
    note(draw_botonSXL(g, c, col * 0.5, 210, "Jugar"), "draw_botonSXL");
    // The two constant buttons never fire and return nothing, so there is no result to note.
    draw_botonSXL_const(g, c, col * 2.5, 210, "Bloqueado");
    draw_botonSXL_const_left(g, c, col * 3.5, 210, "x 125", 150);
    note(draw_botonL(g, c, col * 0.5, 280, "Subir"), "draw_botonL");
    note(draw_boton(g, c, col * 2.5, 280, "Mantén"), "draw_boton");

    // Outlined text: plain, coloured, scaled and turned.
    c.draw_set_font(a.fnt_buttonsXL);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    draw_text_border(c, col * 0.6, 338, "¡Año récord!", 3);
    draw_text_border_color(c, col * 2, 338, "¿Cómo?", 2, tb::c_yellow,
                           tb::make_color_rgb(142, 84, 201));
    draw_text_border_transf(c, col * 3.3, 338, "Giro", 3, 1.2, 1.2, 12);
    // Back to the left and top alignment that the text buttons also leave behind.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);

    // The header icon sheet, every frame; the flags, plain and at three quarters.
    const double step = (w - 80) / 10;
    // Uses the same cells as the highlighted row, which is drawn 68 px lower, so each icon sits
    // right above its copy.
    for (int f = 0; f < 10; ++f)
        note(draw_boton_sprite(g, c, 40 + step * (f + 0.5), 398, a.header_icons, a.header_icons_hl,
                               f),
             "icon");
    const tb::SpriteId flags = g.sprite("spr_banderas"), flags_hl = g.sprite("spr_banderas_hl");
    note(draw_boton_sprite(g, c, col * 0.4, 536, flags, flags_hl, 0), "flag es");
    note(draw_boton_sprite(g, c, col * 1.0, 536, flags, flags_hl, 1), "flag en");
    note(draw_boton_sprite_scaled(g, c, col * 1.6, 536, flags, flags_hl, 0, 0.75), "flag es 3/4");
}

void widget_gallery::draw_page_big(tb::Canvas& c, double w) {
    Game& g = game();
    // Half the page less 50: at w = 960 the button spans 430 around x = 240. Its highlighted copy
    // spans the same around 720, which leaves 50 between the two.
    note(draw_boton2SXL(g, c, w * 0.25, 160, "Campaña", w / 2 - 50), "draw_boton2SXL");
    note(draw_boton2NXLmoldeable(g, c, w * 0.12, 400, "1J", 120), "draw_boton2NXLmoldeable");
    note(draw_boton2NXLmoldeable(g, c, w * 0.37, 400, "LAN", 120), "draw_boton2NXLmoldeable");
}

void widget_gallery::draw_page_panels(tb::Canvas& c, double w) {
    Game& g = game();
    const WidgetAssets& a = g.global.widget_assets.resolve(c);
    c.draw_set_font(a.fnt_buttonsXL);
    note(draw_boton_custom(g, c, w * 0.05, 110, w * 0.05 + 200, 334, "Nivel 1"),
         "draw_boton_custom");
    draw_msgbox(c, w * 0.69, 110, 160, 96, a.msgbox);
    draw_box(g, c, w * 0.69, 230, 10, 3);

    // WARNING banner between its two end pieces' places, over colour bars so the cut-out
    // letters show what lies behind.
    const double by = 350;
    const tb::Color bars[] = {tb::make_color_rgb(76, 185, 68), tb::make_color_rgb(58, 111, 216),
                              tb::make_color_rgb(249, 211, 66), tb::c_white};
    // Four equal bars from 140 to w - 140, each starting where the last one ends. At w = 960 a bar
    // is 170 wide and the edges fall at 140, 310, 480, 650 and 820.
    for (int i = 0; i < 4; ++i) {
        c.draw_set_color(bars[i]);
        c.draw_rectangle(140 + i * (w - 280) / 4, by, 140 + (i + 1) * (w - 280) / 4, by + 160,
                         false);
    }
    // The surface id is a member so that it lasts from frame to frame. The banner is drawn only on
    // frames where the call reports it ready.
    if (warning_surface_ready(g, c, warning_rectangle)) c.draw_surface(warning_rectangle, 140, by);

    // Inverting disc over the same bars, and the spinner's ring of balls.
    draw_circle_negative(c, w * 0.5, by + 80, 60);
    const tb::SpriteId ball = g.sprite("spr_loading_ball");
    for (int i = 0; i < 6; ++i) {
        // The balls stand 60 degrees apart and turn 2 degrees for each step of the frame number.
        // All show the same picture, so the ring looks the same again after 30 steps. The sine is
        // subtracted because y grows downwards, which makes the turn anticlockwise.
        const double ang = (i * 60 + world().frame() * 2.0) * 3.14159265358979 / 180;
        c.draw_sprite(ball, 0, w * 0.9 + 32 * std::cos(ang), 450 - 32 * std::sin(ang));
    }

    // A split and its pieces.
    string_split("uno$dos$$cuatro", '$');
    // The pieces are read from `split` after the call. The brackets would make an empty piece
    // visible, which is what the doubled separator is there to try.
    std::string shown = "split:";
    for (const auto& s : split)
        shown += " [" + s + "]";
    c.draw_set_font(a.fnt_buttonsL);
    draw_text_border(c, w * 0.05, 530, shown, 2);
}

tb::RoomId add_widget_gallery_room(tb::World& w) {
    tb::RoomDef d;
    d.name = "rm_widget_gallery";
    d.background_color = tb::make_color_rgb(148, 231, 246);
    // The room definition is moved into the world and outlasts this function, so the callback
    // captures nothing and works only with the world it is handed.
    d.populate = [](tb::World& world) { world.create<widget_gallery>(0, 0); };
    return w.add_room(std::move(d));
}

} // namespace game
#endif
