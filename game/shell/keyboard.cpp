/*
 * Draws the on-screen keyboard and its accent strip and turns touches into text appended to the
 * input's keyboard_string. Drawing and touch handling share one pass: on_draw lays out the keys,
 * and draw_boton_keyboard both paints a key and acts on a finger over it. Holding a letter that
 * has variants creates the strip, which copies the keyboard's highlighted letter, its position and
 * the shift state. From then on timeout blocks the keyboard, until the strip's on_destroy starts
 * alarm 3 and that alarm runs out.
 */
#include "game/shell/keyboard.hpp"

#include <cmath>

#include "game/shell/dialogs/seams.hpp"
#include "game/shell/text_entry.hpp"

namespace game {

namespace {

// Keys are strings, not chars, because ¡ and ¿ take two bytes in UTF-8. Both pages have rows of
// 10, 9 and 7, the sizes of letraF1 to letraF3, so a page change moves no key.
constexpr std::array<const char*, 10> letras1 = {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"};
constexpr std::array<const char*, 9> letras2 = {"a", "s", "d", "f", "g", "h", "j", "k", "l"};
constexpr std::array<const char*, 7> letras3 = {"z", "x", "c", "v", "b", "n", "m"};
constexpr std::array<const char*, 10> simbolos1 = {"1", "2", "3", "4", "5",
                                                   "6", "7", "8", "9", "0"};
constexpr std::array<const char*, 9> simbolos2 = {"¡", "!", "$", "@", "/", "\\", "(", ")", "="};
constexpr std::array<const char*, 7> simbolos3 = {"¿", "?", ":", ";", "+", "-", "_"};

// One strip of variants, plain letter first; nullptr fills the unused places and variantes_de
// drops it, so n yields two entries and a yields six.
struct Acentos {
    char letra;
    std::array<const char*, 6> variantes;
};
constexpr std::array<Acentos, 7> acentos = {{
    {'a', {"a", "á", "à", "â", "ä", "ã"}},
    {'e', {"e", "é", "è", "ê", "ë", nullptr}},
    {'i', {"i", "í", "ì", "î", "ï", nullptr}},
    {'o', {"o", "ó", "ò", "ô", "ö", "õ"}},
    {'u', {"u", "ú", "ù", "û", "ü", nullptr}},
    {'n', {"n", "ñ", nullptr, nullptr, nullptr, nullptr}},
    {'c', {"c", "ç", nullptr, nullptr, nullptr, nullptr}},
}};

// Rows lie 96 apart, which leaves a gap of 16 between keys.
constexpr double key_h = 80;

tb::Color gris(int v) {
    return tb::make_color_rgb(v, v, v);
}

// x and y are the key's centre and the edges are excluded: x = 40 with w = 80 accepts 0 < px < 80,
// so a point on the edge shared by two strip keys hits neither.
bool dentro(double px, double py, double x, double y, double w, double h) {
    return px > x - w / 2 && px < x + w / 2 && py > y - h / 2 && py < y + h / 2;
}

} // namespace

// Only a single byte can match, so function labels, empty text and letters already accented give
// an empty list. The result is lower case for either case of input, and the callers apply the
// shift.
std::vector<std::string> variantes_de(std::string_view letra) {
    if (letra.size() != 1) return {};
    const char l =
        static_cast<char>(letra[0] >= 'A' && letra[0] <= 'Z' ? letra[0] - 'A' + 'a' : letra[0]);
    for (const Acentos& a : acentos) {
        if (a.letra != l) continue;
        std::vector<std::string> out;
        for (const char* v : a.variantes)
            if (v) out.emplace_back(v);
        return out;
    }
    return {};
}

// Works on UTF-8 bytes: á is C3 A1 and becomes C3 81, Á. ÿ (C3 BF) stays as it is because its
// capital lies outside Latin-1. Digits, signs and other bytes are copied unchanged.
std::string mayuscula(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto ch = static_cast<unsigned char>(s[i]);
        if (ch >= 'a' && ch <= 'z') {
            out += static_cast<char>(ch - 'a' + 'A');
        } else if (ch == 0xC3 && i + 1 < s.size()) {
            // U+00E0-U+00FE are the capitals U+00C0-U+00DE plus 0x20 (but for U+00F7, the sign).
            auto next = static_cast<unsigned char>(s[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                next = static_cast<unsigned char>(next - 0x20);
            out += static_cast<char>(ch);
            out += static_cast<char>(next);
            // The second byte is already written; without this step the loop would append it
            // again.
            ++i;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

// ---- the keyboard ---------------------------------------------------------------------------

void teclado_virtual::fill_page(bool symbols_page) {
    for (std::size_t i = 0; i < letraF1.size(); ++i)
        letraF1[i] = symbols_page ? simbolos1[i] : letras1[i];
    for (std::size_t i = 0; i < letraF2.size(); ++i)
        letraF2[i] = symbols_page ? simbolos2[i] : letras2[i];
    for (std::size_t i = 0; i < letraF3.size(); ++i)
        letraF3[i] = symbols_page ? simbolos3[i] : letras3[i];
    symbols = symbols_page ? 1 : 0;
}

void teclado_virtual::on_create() {
    const ui::ScreenSize s = ui::screen_size(world());
    W = s.w;
    H = s.h;
    // Half a key plus a small margin: W = 1280 gives floor(58.18 + 6.4) = 64.
    xs = std::floor(W / 22 + W / 200);
    ys = std::floor(H / 2) - 96;
    depth = -10001;
    fill_page(false);
    alarm[6] = 60;
    ui::quitar_banner(game());
}

// Alarm 6 lets a tap above close the keyboard, alarm 11 swaps the page, and alarm 3 ends the block
// left by the strip. Alarm 3 must also clear resaltado, or the preview of the held letter would
// reappear as soon as timeout is 0.
void teclado_virtual::on_alarm(int i) {
    if (i == 6) able = 1;
    if (i == 11) fill_page(symbols == 0);
    if (i == 3) {
        timeout = 0;
        resaltado = "";
    }
}

void teclado_virtual::draw_boton_keyboard(tb::Canvas& c, double x, double y, std::string_view label,
                                          double width, double height, int funcion) {
    // After ENTR, on_draw still calls this for the keys that follow; they must neither draw nor
    // type.
    if (ended_) return;
    c.draw_set_font(game().font("fnt_buttonsXL"));
    if (width == 0) width = c.string_width(label) + 16;
    if (height == 0) height = c.string_height(label) + 16;
    tb::Input& in = input();
    bool held = false;
    bool draw_key = true;

    // While the strip is open or timeout runs, keys are still drawn but ignore touches.
    if (!world().any<acentos_teclado_virtual>() && timeout == 0) {
        for (int dev = 0; dev < tb::touch_slots; ++dev) {
            const double px = in.device_gui_x(dev), py = in.device_gui_y(dev);
            if (!dentro(px, py, x, y, width, height)) continue;
            // A key acts where the finger lifts, not where it landed, so sliding to another key
            // before lifting types that one.
            if (in.device_released(dev, tb::MouseButton::Left)) {
                if (auto* e = world().first<escribir_estandar>()) {
                    e->barrita = "|";
                    e->barrita2 = 0;
                }
                if (funcion == 0) {
                    in.keyboard_string += mayus == 1 ? mayuscula(label) : std::string(label);
                    mayus = 0;
                } else if (label == "SHFT") {
                    if (symbols == 0) mayus = mayus == 1 ? 0 : 1;
                } else if (label == "BKSP") {
                    // An accented letter takes two bytes, so dropping a single byte would leave
                    // broken text.
                    ui::utf8_pop_back(in.keyboard_string);
                } else if (label == "?123" || label == "ABC") {
                    mayus = 0;
                    // The swap waits for the alarm, so the labels do not change in the middle of a
                    // drawing pass.
                    alarm[11] = 1;
                } else if (label == "ENTR") {
                    ended_ = true;
                    instance_destroy();
                    return;
                }
                tpulsado = 0;
                resaltado = "";
            }
            if (in.device_check(dev, tb::MouseButton::Left)) {
                held = true;
                if (funcion == 0 && label != " ") {
                    resaltado = label;
                    resaltado_x = x;
                    resaltado_y = y;
                }
                // The counter rises only over letters with variants, and the 31st held frame opens
                // the strip. resaltado and its position must be set before the creation, because
                // the strip's on_create copies them.
                if (funcion == 0 && !variantes_de(label).empty() && ++tpulsado > 30) {
                    tpulsado = 0;
                    timeout = 1;
                    world().create<acentos_teclado_virtual>(0, 0);
                    draw_key = false;
                }
            }
        }
    }
    if (!draw_key) return;

    const int d = held ? 24 : 0;
    c.draw_set_alpha(1);
    // The shadow, 4 pixels lower, goes first so that the face covers all but its bottom edge.
    c.draw_roundrect_color_ext(x - width / 2, y - height / 2 + 4, x + width / 2, y + height / 2 + 4,
                               12, 12, gris(128), gris(128), false);
    // A held key darkens by 24: letters go from 255 to 231, function keys from 175 to 151.
    const tb::Color face = gris((funcion == 0 ? 255 : 175) - d);
    c.draw_roundrect_color_ext(x - width / 2, y - height / 2, x + width / 2, y + height / 2, 12, 12,
                               face, face, false);
    int icon = -1;
    if (label == "BKSP")
        icon = 0;
    else if (label == "ENTR")
        icon = 1;
    else if (label == "SHFT")
        icon = 2;
    if (icon >= 0) {
        c.draw_sprite(game().sprite("spr_keyboard_icons"), icon, x, y);
    } else {
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Middle);
        c.draw_text_color(x, y, mayus == 1 ? mayuscula(label) : std::string(label), tb::c_black, 1);
    }
}

void teclado_virtual::on_draw(tb::Canvas& c) {
    const double kw = std::floor(W / 11);
    // The pitch is W/10, so ten keys fill the width. With W = 1280 a key is 116 wide and the pitch
    // is 128: the first key spans x 6 to 122 and the last is centred near 1216.
    const double p = W / 110 + W / 11;
    c.draw_set_alpha(1);
    c.draw_set_color(gris(213));
    c.draw_rectangle(0, ys, W, world().room_height, false);

    for (std::size_t i = 0; i < letraF1.size(); ++i)
        draw_boton_keyboard(c, xs + std::floor(static_cast<double>(i) * p), ys + 48, letraF1[i], kw,
                            key_h, 0);
    for (std::size_t i = 0; i < letraF2.size(); ++i)
        draw_boton_keyboard(c, xs + std::floor(static_cast<double>(i) * p + W / 22), ys + 144,
                            letraF2[i], kw, key_h, 0);
    // Centres of the third row, set in by one and a half keys to leave room for SHFT. The bottom
    // row uses them too, so comma, space and full stop line up under keys 0, 3 and 6.
    auto fila3_x = [&](int i) { return xs + std::floor(i * p + 1.5 * W / 11 + W / 110); };
    for (std::size_t i = 0; i < letraF3.size(); ++i)
        draw_boton_keyboard(c, fila3_x(static_cast<int>(i)), ys + 240, letraF3[i], kw, key_h, 0);

    // Function keys are computed by their left and right edges, then passed as centre and width.
    // With W = 1280, SHFT runs from 6 to 180: centre 93, width 174.
    const double sl = xs - std::floor(W / 22), sr = xs + std::floor(2 * W / 11 - W / 11);
    const double bl = xs + std::floor(7 * p + W / 11 + W / 110), br = W - std::floor(W / 110);
    draw_boton_keyboard(c, (sl + sr) / 2, ys + 240, "SHFT", sr - sl, key_h, 1);
    draw_boton_keyboard(c, (bl + br) / 2, ys + 240, "BKSP", br - bl, key_h, 1);
    draw_boton_keyboard(c, (sl + sr) / 2, ys + 336, symbols == 0 ? "?123" : "ABC", sr - sl, key_h,
                        1);
    draw_boton_keyboard(c, (bl + br) / 2, ys + 336, "ENTR", br - bl, key_h, 1);
    draw_boton_keyboard(c, fila3_x(0), ys + 336, ",", kw, key_h, 0);
    draw_boton_keyboard(c, fila3_x(6), ys + 336, ".", kw, key_h, 0);
    draw_boton_keyboard(c, fila3_x(3), ys + 336, " ", std::floor(5 * W / 11), key_h, 0);
    if (ended_) return;

    const bool strip = world().any<acentos_teclado_virtual>();
    // Drawn after the keys so that it covers the row above the pressed one. The white square is 2
    // pixels smaller on each side, which leaves a dark border.
    if (!resaltado.empty() && !strip && timeout == 0) {
        const double bx = resaltado_x, by = resaltado_y - 96;
        c.draw_set_color(gris(64));
        c.draw_rectangle(bx - 48, by - 48, bx + 48, by + 48, false);
        c.draw_set_color(tb::c_white);
        c.draw_rectangle(bx - 46, by - 46, bx + 46, by + 46, false);
        c.draw_set_font(game().font("fnt_buttonsXL"));
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Middle);
        c.draw_text_color(bx, by, mayus == 1 ? mayuscula(resaltado) : resaltado, tb::c_blue, 1);
    }

    // A tap above the keyboard closes it, except under the text entry (only ENTR does then).
    const tb::Input& in = input();
    // Testing timeout as well as the strip matters: the release that closes the strip lands above
    // the pressed key, and could otherwise close the keyboard too.
    if (able == 1 && !strip && timeout == 0 && !world().any<escribir_estandar>() &&
        in.mouse_check_button_released(tb::MouseButton::Left) && in.mouse_gui_y() < ys) {
        ended_ = true;
        instance_destroy();
    }
}

// ---- the accent strip -----------------------------------------------------------------------

void acentos_teclado_virtual::on_create() {
    depth = -10002;
    if (auto* k = world().first<teclado_virtual>()) {
        resaltado = k->resaltado;
        resaltado_x = k->resaltado_x;
        resaltado_y = k->resaltado_y;
        mayus = k->mayus;
    }
    // With no keyboard, or no letter highlighted, the list is empty and cnt is 0; the strip then
    // draws nothing and goes at the next release.
    variantes = variantes_de(resaltado);
    cnt = variantes.empty() ? 0 : static_cast<int>(variantes.size()) - 1;
}

void acentos_teclado_virtual::on_destroy() {
    // The finger that chose lifts now: the keyboard ignores touches for 30 frames.
    if (auto* k = world().first<teclado_virtual>()) k->alarm[3] = 30;
}

// The returned text already has the shift applied, so on_draw appends it as it is.
std::string acentos_teclado_virtual::draw_boton_keyboard_acentos(tb::Canvas& c, double x, double y,
                                                                 std::string_view label,
                                                                 double width, double height,
                                                                 int funcion) {
    c.draw_set_font(game().font("fnt_buttonsXL"));
    const tb::Input& in = input();
    const bool over = dentro(in.mouse_gui_x(), in.mouse_gui_y(), x, y, width, height);
    const int d = over ? 26 : 0;
    c.draw_set_alpha(1);
    c.draw_set_color(gris(64));
    c.draw_rectangle(x - width / 2, y - height / 2, x + width / 2, y + height / 2, false);
    c.draw_set_color(gris((funcion == 0 ? 255 : 175) - d));
    c.draw_rectangle(x - width / 2 + 2, y - height / 2 + 2, x + width / 2 - 2, y + height / 2 - 2,
                     false);
    const std::string shown = mayus == 1 ? mayuscula(label) : std::string(label);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    c.draw_text_color(x, y, shown, tb::c_black, 1);
    if (over && in.mouse_check_button_released(tb::MouseButton::Left)) return shown;
    return {};
}

void acentos_teclado_virtual::on_draw(tb::Canvas& c) {
    const double W = ui::screen_size(world()).w;
    // Centres the 80-wide keys over the letter, then shifts the row to stay on screen. With W =
    // 1280 and cnt = 5, a letter at 122 would start at -78, so the row starts at 40; one at 1088
    // would reach 1288, so it starts at 840 and ends at 1240.
    double c0 = resaltado_x - 40 * cnt;
    if (resaltado_x - 40 * cnt < 0) c0 = 40;
    if (resaltado_x + 40 * cnt > W) c0 = W - 80 * cnt - 40;
    // The second test guards the empty list, where cnt is 0 and i = 0 would read past the end.
    for (int i = 0; i <= cnt && i < static_cast<int>(variantes.size()); ++i) {
        const std::string typed = draw_boton_keyboard_acentos(
            c, c0 + 80 * i, resaltado_y - 80, variantes[static_cast<std::size_t>(i)], 80, 80, 0);
        if (!typed.empty()) {
            input().keyboard_string += typed;
            instance_destroy();
            return;
        }
    }
    // Lifting away from the strip's keys closes it without typing.
    if (input().mouse_check_button_released(tb::MouseButton::Left)) instance_destroy();
}

} // namespace game
