/*
 * Draws the menu screens' shared controls and, in the same call, reads the input and acts on it,
 * so a control works only on frames when it is drawn. Handlers run in drawing order, and a later
 * room request replaces an earlier one. The search bar keeps its text in the input's own keyboard
 * buffer and its caret in the caller's fields, and passes a search on through the globals. Font,
 * colour and alignment are canvas state, which the functions here set before drawing text.
 */
#include "game/shell/header.hpp"

#include <algorithm>
#include <array>

#include "game/shell/game.hpp"
#include "game/shell/keyboard.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr tb::Color header_top = tb::make_color_rgb(80, 177, 195);
constexpr tb::Color header_bottom = tb::make_color_rgb(148, 231, 246);
constexpr tb::Color header_line = tb::make_color_rgb(1, 9, 13);
constexpr tb::Color search_frame = tb::make_color_rgb(10, 10, 10);
constexpr tb::Color search_shade = tb::make_color_rgb(220, 220, 220);
constexpr tb::Color search_text = tb::make_color_rgb(10, 10, 10);
constexpr tb::Color card_border_hl = tb::make_color_rgb(26, 66, 87);
constexpr tb::Color card_fill_hl =
    tb::make_color_rgb(236, 249, 251); // not the text buttons' highlight
constexpr tb::Color box_grey = tb::make_color_rgb(185, 185, 185);
// Widest typed search text in pixels, measured without the caret.
constexpr double search_max_text = 580;

constexpr std::array<std::string_view, 5> gallery_rooms = {
    "rm_galeria_online_home", "rm_galeria_online", "rm_galeria_online_upload",
    "rm_galeria_online_view", "rm_galeria_online_download"};

/// Asks for a room change only when the room exists: a room not built yet leaves any earlier
/// request of this frame in place rather than cancelling it.
void goto_room(tb::World& w, std::string_view name) {
    const tb::RoomId r = w.room_id(name);
    if (r != tb::no_room) w.room_goto(r);
}

void remove_banner(Game& g) {
    if (g.services.adverts) g.services.adverts->remove_banner();
}

/// Drops the last UTF-8 letter of a text (never half a letter).
void pop_letter(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    // Bytes of the form 10xxxxxx continue a letter, so step back to the byte that starts it: for
    // C3 A9 the index moves from A9 to C3 and both go. The i > 0 test ends the walk at the first
    // byte even if that is a continuation too.
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0U) == 0x80U)
        --i;
    s.erase(i);
}

} // namespace

ViewRect view_rect(const tb::World& w) {
    // A first view of zero width counts as no view, and the screen size is used instead.
    if (w.views_enabled && !w.views.empty() && w.views[0].w > 0)
        return {w.views[0].x, w.views[0].y, w.views[0].w, w.views[0].h};
    const tb::Canvas& c = w.canvas();
    return {0, 0, static_cast<double>(c.screen_width()), static_cast<double>(c.screen_height())};
}

bool teclado_virtual_exists(const tb::World& w) {
    // Walks the instances of all kinds comparing names, so callers here test it last, after a
    // press has already been found.
    for (tb::Handle h : w.instances_of(tb::kind_all)) {
        const tb::Instance* i = w.get(h);
        if (i && w.kind_name(i->kind()) == "teclado_virtual") return true;
    }
    return false;
}

bool is_gallery_room(std::string_view room) {
    return std::find(gallery_rooms.begin(), gallery_rooms.end(), room) != gallery_rooms.end();
}

void draw_header(Object& screen, tb::Canvas& c, std::string_view header_title) {
    Game& g = screen.game();
    tb::World& w = g.world;
    tb::Input& in = w.input();
    const WidgetAssets& a = g.global.widget_assets.resolve(c);
    const ViewRect v = view_rect(w);
    const double room_w = w.room_width > 0 ? w.room_width : v.w;

    // Bar and title.
    c.draw_rectangle_color(0, 0, room_w, 80, header_top, header_bottom, false);
    c.draw_line_width_color(-4, 80, room_w + 4, 80, 2, header_line, header_line);
    c.draw_set_font(a.fnt_buttonsXL);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    draw_text_border_color(c, v.w / 2 - 64, 8, header_title, 3, boton_fill, boton_border);
    c.draw_set_halign(tb::HAlign::Left);

    // Icons, drawn and handled in this order. An icon that fires does nothing while the
    // on-screen keyboard is open (it has still clicked).
    const double right = v.x + v.w;
    const bool in_gallery = is_gallery_room(w.room_name());
    // True on the frame the icon fires. The call also draws the icon, so it must stay on the left
    // of && and || below; after a test that can cut it short, the icon would vanish on some
    // frames.
    const auto icon = [&](double x, int frame) {
        return draw_boton_sprite(g, c, x, 40, a.header_icons, a.header_icons_hl, frame) == 1;
    };

    const bool back = icon(40, icono_back) || in.keyboard_check_released(tb::vk_escape) ||
                      (g.is_android() && in.keyboard_check_released(tb::vk_backspace));
    if (back && !teclado_virtual_exists(w)) {
        screen.event_user(15);
        // Cleared only after the handler has run, so the handler can still read the press.
        in.io_clear();
    }

    if (icon(right - 40, icono_settings) && !teclado_virtual_exists(w)) {
        remove_banner(g);
        screen.event_user(15);
        in.io_clear();
        // Requested after the Back handler ran, so it replaces any room change the handler
        // asked for; the handler's other effects stand.
        goto_room(w, "rm_configuracion");
    }

    // Here the room test does come first: in a gallery room the icon is neither drawn nor
    // clickable.
    if (!in_gallery && icon(right - 120, icono_gallery) && !teclado_virtual_exists(w)) {
        screen.event_user(15);
        in.io_clear();
        Global& gl = g.global;
        gl.galeria_default_page = 0;
        // Takes the starting value from a fresh Global, so it follows the default declared there.
        // These resets come after the Back handler and override what it wrote to the same fields.
        gl.gallery_back_button = Global{}.gallery_back_button;
        gl.galeria_default_search = "";
        gl.galeria_default_order = 4;
        gl.pagina_selector_personajes = 0;
        remove_banner(g);
        goto_room(w, "rm_galeria_online_view");
    }

    // The characters icon leaves without the Back handler and without clearing input.
    if (icon(right - (in_gallery ? 120 : 200), icono_characters) && !teclado_virtual_exists(w)) {
        remove_banner(g);
        goto_room(w, "rm_character_list_simple");
    }
}

bool draw_gallery_header(Object& screen, tb::Canvas& c, std::string& barrita, int& barrita2) {
    Game& g = screen.game();
    tb::World& w = g.world;
    tb::Input& in = w.input();
    const WidgetAssets& a = g.global.widget_assets.resolve(c);
    // A reference to the input's buffer, not a copy: removing '#' and trimming below change what
    // the player has typed for later frames too.
    std::string& typed = in.keyboard_string;
    std::erase(typed, '#'); // the line break of drawn texts is never typed

    // With a view 1200 wide the centre is 520 and the half width 336, so the band runs from 184 to
    // 856 and the search icon sits at 906.
    const double vw = view_rect(w).w;
    const double cx = vw / 2 - 80;
    const double half = vw / 3 - 64;

    c.draw_set_color(search_frame);
    c.draw_rectangle(cx - half - 2, 14, cx + half + 2, 66, false);
    c.draw_rectangle_color(cx - half, 16, cx + half, 40, search_shade, tb::c_white, false);
    c.draw_rectangle_color(cx - half, 40, cx + half, 64, tb::c_white, search_shade, false);

    const bool search = draw_boton_sprite(g, c, cx + half + 50, 40, a.header_icons,
                                          a.header_icons_hl, icono_search) == 1;
    if (search || in.keyboard_check(tb::vk_enter)) {
        // Text and page go into the globals before the restart is requested; page 0 starts the new
        // search at its beginning.
        g.global.galeria_default_search = typed;
        g.global.galeria_default_page = 0;
        w.room_restart();
    }

    c.draw_set_font(a.fnt_title_menus);
    c.draw_set_color(search_text);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    // Must follow the font choice above, since the width depends on the font. Each pass removes at
    // least one byte, so the loop ends.
    while (!typed.empty() && c.string_width(typed) > search_max_text)
        pop_letter(typed);
    // The caret is added to a copy, so it never enters the typed text.
    std::string shown = typed;
    shown += barrita;
    c.draw_text(cx - half + 2, 18, shown);

    bool wants_keyboard = false;
    if (g.is_android()) {
        const PointerState p = pointer_state(in);
        if (p.released && cx - half < p.x && p.x < cx + half && 16 < p.y && p.y < 64 &&
            !teclado_virtual_exists(w)) {
            w.create<teclado_virtual>(0, 0);
            wants_keyboard = true;
        }
    }

    // Blink: 31 frames on, 31 off; lit while any key is down.
    parpadear_cursor(barrita, barrita2, in.keyboard_check_any());
    return wants_keyboard;
}

void draw_msgbox(tb::Canvas& c, double x, double y, double w, double h, tb::SpriteId sheet) {
    // Pieces are 16 px but start every 17 px in the sheet, which skips the pixel between
    // neighbours.
    const auto piece = [&](int col, int row, double px, double py) {
        c.draw_sprite_part(sheet, 0, col * 17, row * 17, 16, 16, px, py);
    };
    const auto row_of = [&](int row, double py) {
        piece(0, row, x, py);
        // The right piece is drawn last, over any overlap: for w = 100 the middle pieces start at
        // x + 16 to x + 96, and the right one at x + 100.
        for (int j = 0; j < w / 16 - 1; ++j)
            piece(1, row, x + 16 + 16 * j, py);
        piece(2, row, x + w, py);
    };
    row_of(0, y);
    // For h = 48 the middle rows start at y + 5, 21 and 37, and the bottom row at y + 41 is drawn
    // over the last of them.
    for (int k = 0; k < h / 16; ++k)
        row_of(1, y + 5 + 16 * k);
    row_of(2, y + h - 7);
}

int draw_boton_custom(Game& g, tb::Canvas& c, double x1, double y1, double x2, double y2,
                      std::string_view label, double trans_flag) {
    const WidgetAssets& a = g.global.widget_assets.resolve(c);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    const PointerState p = pointer_state(g.world.input());
    // The hit area reaches 16 px right of x2 and 8 px below y2, because the panel's last pieces
    // are drawn past the rectangle. The edges themselves do not count.
    const auto over = [&](double px, double py) {
        return x1 < px && px < x2 + 16 && y1 < py && py < y2 + 8;
    };
    const bool inside = over(p.x, p.y);
    draw_msgbox(c, x1, y1, x2 - x1, y2 - y1, inside ? a.msgbox_hl : a.msgbox);
    draw_text_border_color(c, (x1 + x2) / 2 + 8, y1 + 60, label, 3,
                           inside ? card_fill_hl : boton_fill,
                           inside ? card_border_hl : boton_border);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    // Both press and release must be on the card; a press dragged in from outside only highlights
    // it. A nonzero trans_flag holds back the result but not the drawing.
    const bool fired = p.released && inside && over(p.press_x, p.press_y);
    return fired && trans_flag == 0 ? 1 : 0;
}

void draw_box(Game& g, tb::Canvas& c, double x, double y, int columns, int rows) {
    const tb::SpriteId s = g.global.widget_assets.resolve(c).botonSXL_const;
    c.draw_set_color(box_grey);
    c.draw_rectangle(x, y, x + 16 * columns, y + 8 + 24 * rows, false);
    const auto part = [&](int frame, double top, double height, double px, double py) {
        c.draw_sprite_part(s, frame, 0, top, 16, height, px, py);
    };
    // With 2 rows at y = 0 the top pieces cover 0 to 32, one side piece 32 to 56 and the bottom
    // pieces 56 to 72. The top pieces already include the first row, so the side loop starts at 1.
    const double bottom = y + 8 + 24 * rows;
    part(0, 0, 32, x, y);
    for (int i = 1; i < columns; ++i)
        part(1, 0, 32, x + 16 * i, y);
    part(2, 0, 32, x + 16 * columns, y);
    for (int i = 1; i < rows; ++i) {
        part(0, 16, 24, x, y + 8 + 24 * i);
        part(2, 16, 24, x + 16 * columns, y + 8 + 24 * i);
    }
    part(0, 46, 16, x, bottom);
    for (int i = 1; i < columns; ++i)
        part(1, 46, 16, x + 16 * i, bottom);
    part(2, 46, 16, x + 16 * columns, bottom);
}

void parpadear_cursor(std::string& barrita, int& barrita2, bool tecla) {
    barrita2 += 1;
    if (barrita2 > 30) {
        barrita2 = 0;
        barrita = barrita.empty() ? "|" : "";
    }
    // Tested after the flip, so a held key wins even on the frame the caret would go dark.
    if (tecla) {
        barrita2 = 0;
        barrita = "|";
    }
}

} // namespace game
