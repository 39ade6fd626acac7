/*
 * Draws buttons and tests them against the pointer in the same call, so there are no button
 * objects and no state kept here between frames. Labelled buttons share one routine driven by a
 * constant description, and their public functions only choose the description and pass their
 * arguments on. Picture buttons have a second routine that takes its box from the sprite's size.
 * Both take one snapshot of the pointer, choose the look from its present position, and want the
 * press to have begun on the button before they fire.
 */
#include "game/shell/widgets_buttons.hpp"

#include "game/shell/game.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

// OnRelease fires once as the button is let go; WhileHeld fires on every frame it stays down, so
// its caller sees a run of 1s.
enum class Fire { OnRelease, WhileHeld, Never };
// WidthOrLabel takes the caller's width unless that is 0; AlwaysLabel measures the label whatever
// was passed.
enum class Sizing { WidthOrLabel, AlwaysLabel };
// Plain is white text with no outline, so the member's thickness plays no part in it.
enum class Label { Centred, Left, Plain };
// Fonts and pictures are named by enumerators because the real ids are known only at run time,
// while the table of members is constexpr.
enum class Font { Buttons, ButtonsL, ButtonsSXL, ButtonsXL, ReadyGo };
enum class Pics {
    Boton,
    BotonL,
    BotonSXL,
    BotonSXLConst,
    BotonXL,
    BotonWXL,
    Boton2XL,
    Boton2SXL,
    Boton2NXL
};

/// One member of the family: everything in which the members differ.
struct Member {
    Font font;
    Sizing sizing;
    double margin;   // added to the label's width when the button is sized to it
    double hilite_h; // half-height of the box that highlights (0: never highlights)
    double fire_h;   // half-height of the box that fires
    Pics pics;
    int rows; // 1, or 2 for the tall member (six frames)
    Label label;
    double label_dx; // Left labels start at x - w/2 + label_dx
    int thickness;
    Fire fire;
};

// The family, as a table.
constexpr Member m_boton{
    Font::Buttons,  Sizing::AlwaysLabel, 0, 16, 16, Pics::Boton, 1, Label::Plain, 0, 0,
    Fire::WhileHeld};
constexpr Member m_botonL{
    Font::ButtonsL, Sizing::AlwaysLabel, 0, 20, 20, Pics::BotonL, 1, Label::Centred, 0, 2,
    Fire::OnRelease};
constexpr Member m_botonSXL{
    Font::ButtonsSXL, Sizing::WidthOrLabel, 20, 30, 30, Pics::BotonSXL, 1, Label::Centred, 0, 3,
    Fire::OnRelease};
constexpr Member m_botonSXL_const{
    Font::ButtonsSXL, Sizing::WidthOrLabel, 20, 0, 0, Pics::BotonSXLConst, 1, Label::Centred, 0, 3,
    Fire::Never};
constexpr Member m_botonSXL_const_left{
    Font::ButtonsSXL, Sizing::WidthOrLabel, 20, 0, 0, Pics::BotonSXLConst, 1, Label::Left, 0, 3,
    Fire::Never};
constexpr Member m_botonXL{
    Font::ButtonsXL, Sizing::WidthOrLabel, 16, 40, 40, Pics::BotonXL, 1, Label::Centred, 0, 3,
    Fire::OnRelease};
constexpr Member m_botonWXL{
    Font::ButtonsXL, Sizing::WidthOrLabel, 16, 40, 40, Pics::BotonWXL, 1, Label::Centred, 0, 3,
    Fire::OnRelease};
constexpr Member m_boton2XL{
    Font::ReadyGo,  Sizing::WidthOrLabel, 32, 82, 82, Pics::Boton2XL, 1, Label::Centred, 0, 3,
    Fire::OnRelease};
// The label starts 132 px in from the left end: with x = 240 and a width of 430 that is 240 - 215
// + 132 = 157.
constexpr Member m_boton2SXL{
    Font::ButtonsXL, Sizing::WidthOrLabel, 32, 64, 64, Pics::Boton2SXL, 1, Label::Left, 132, 3,
    Fire::OnRelease};
// Kept as the game has it: the tall button fires 36 px above and below what it highlights.
constexpr Member m_boton2NXL{
    Font::ButtonsXL, Sizing::WidthOrLabel, 32, 128, 164, Pics::Boton2NXL, 2, Label::Centred, 0, 3,
    Fire::OnRelease};

tb::FontId font_of(const WidgetAssets& a, Font f) {
    switch (f) {
    case Font::Buttons:
        return a.fnt_buttons;
    case Font::ButtonsL:
        return a.fnt_buttonsL;
    case Font::ButtonsSXL:
        return a.fnt_buttonsSXL;
    case Font::ButtonsXL:
        return a.fnt_buttonsXL;
    case Font::ReadyGo:
        return a.fnt_ready_go;
    }
    return tb::no_font;
}

// `hl` makes no difference for BotonSXLConst, which has a single picture.
tb::SpriteId picture_of(const WidgetAssets& a, Pics p, bool hl) {
    switch (p) {
    case Pics::Boton:
        return hl ? a.boton_hl : a.boton;
    case Pics::BotonL:
        return hl ? a.botonL_hl : a.botonL;
    case Pics::BotonSXL:
        return hl ? a.botonSXL_hl : a.botonSXL;
    case Pics::BotonSXLConst:
        return a.botonSXL_const;
    case Pics::BotonXL:
        return hl ? a.botonXL_hl : a.botonXL;
    case Pics::BotonWXL:
        return hl ? a.botonWXL_hl : a.botonWXL;
    case Pics::Boton2XL:
        return hl ? a.boton2XL_hl : a.boton2XL;
    case Pics::Boton2SXL:
        return hl ? a.boton2SXL_hl : a.boton2SXL;
    case Pics::Boton2NXL:
        return hl ? a.boton2NXLmoldeable_hl : a.boton2NXLmoldeable;
    }
    return tb::no_sprite;
}

// The edges themselves are outside, so a box with a half-height of 0 holds no point at all.
bool in_box(double px, double py, double x, double y, double half_w, double half_h) {
    return x - half_w < px && px < x + half_w && y - half_h < py && py < y + half_h;
}

/// One three-slice row: the middle stretched to span w, the caps over its ends.
void draw_row(tb::Canvas& c, tb::SpriteId s, int left, int middle, int right, double x, double y,
              double w) {
    // The sprite call takes its own alpha, so the canvas's current one is passed on; without it a
    // faded button would keep solid slices under a faded label.
    const double a = c.draw_get_alpha();
    // The scale gives a span of w for a middle slice 16 px wide: w = 160 stretches it 10 times. It
    // goes first so that the caps cover its ends.
    c.draw_sprite_ext(s, middle, x, y, w / 16.0, 1, 0, tb::c_white, a);
    c.draw_sprite_ext(s, left, x - w / 2, y, 1, 1, 0, tb::c_white, a);
    c.draw_sprite_ext(s, right, x + w / 2, y, 1, 1, 0, tb::c_white, a);
}

int text_button(Game& g, tb::Canvas& c, const Member& m, double x, double y, std::string_view label,
                double width, double trans_flag) {
    const WidgetAssets& a = g.global.widget_assets.resolve(c);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    // Has to come before the width is measured, as the label is measured in the current font.
    c.draw_set_font(font_of(a, m.font));
    // A `botonSXL` given width 0 and a label 100 px wide becomes 100 + 20 = 120 wide.
    const double w =
        (m.sizing == Sizing::AlwaysLabel || width == 0) ? c.string_width(label) + m.margin : width;
    // The pointer box reaches 8 px past the span on each side: for w = 120 it runs from x - 68 to
    // x + 68. Highlighting and firing share this width and differ only in height.
    const double half_w = w / 2 + 8;

    const PointerState p = pointer_state(g.world.input());
    const bool inside = m.hilite_h > 0 && in_box(p.x, p.y, x, y, half_w, m.hilite_h);

    const tb::SpriteId pic = picture_of(a, m.pics, inside);
    // The top row uses the even frames and the bottom row the odd ones, each in the order left,
    // middle, right. Rows 128 px tall, centred 64 px from y, meet at y and together fill the 128
    // px half-height that highlights.
    if (m.rows == 2) {
        draw_row(c, pic, 0, 2, 4, x, y - 64, w);
        draw_row(c, pic, 1, 3, 5, x, y + 64, w);
    } else {
        draw_row(c, pic, 0, 1, 2, x, y, w);
    }

    // A member that never fires has its own colours, chosen before the pointer is looked at.
    const tb::Color border =
        m.fire == Fire::Never ? boton_border_const : (inside ? boton_border_hl : boton_border);
    const tb::Color fill =
        m.fire == Fire::Never ? boton_fill_const : (inside ? boton_fill_hl : boton_fill);
    switch (m.label) {
    case Label::Plain:
        c.draw_set_color(tb::c_white);
        c.draw_text(x, y, label);
        break;
    case Label::Centred:
        draw_text_border_color(c, x, y, label, m.thickness, fill, border);
        break;
    case Label::Left:
        c.draw_set_halign(tb::HAlign::Left);
        draw_text_border_color(c, x - w / 2 + m.label_dx, y, label, m.thickness, fill, border);
        break;
    }
    // Left and top alignment are put back on every path, but the font is not. A caller that draws
    // text after a button must set its own font.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);

    const auto over = [&](double px, double py) { return in_box(px, py, x, y, half_w, m.fire_h); };
    bool fired = false;
    switch (m.fire) {
    case Fire::OnRelease:
        // Both points must be on the button: a press begun elsewhere and let go here does nothing,
        // nor does one begun here and dragged off.
        fired = p.released && over(p.x, p.y) && over(p.press_x, p.press_y);
        break;
    case Fire::WhileHeld:
        // Dragging off stops the firing, and coming back resumes it while the same press goes on.
        fired = p.held && over(p.x, p.y) && over(p.press_x, p.press_y);
        break;
    case Fire::Never:
        break;
    }
    if (!fired) return 0;
    play_click(g);
    // With a non-zero flag the click is still heard, but the caller gets 0 and so does not act on
    // it.
    return trans_flag == 0 ? 1 : 0;
}

} // namespace

// Gathers what a hit test needs in one place: where the pointer is, where the press of device 0
// began, and the left button's state. The press point is what lets a widget turn down a drag that
// started elsewhere.
PointerState pointer_state(const tb::Input& in) {
    PointerState p;
    p.x = in.mouse_x();
    p.y = in.mouse_y();
    p.press_x = in.device_press_x(0);
    p.press_y = in.device_press_y(0);
    p.held = in.mouse_check_button(tb::MouseButton::Left);
    p.released = in.mouse_check_button_released(tb::MouseButton::Left);
    return p;
}

void play_click(Game& g) {
    g.play(g.sound("sfx_click"));
}

// Offers no width, since this member is sized to its label anyway; the 0 is only a filler.
int draw_boton(Game& g, tb::Canvas& c, double x, double y, std::string_view label, double tf) {
    return text_button(g, c, m_boton, x, y, label, 0, tf);
}
int draw_botonL(Game& g, tb::Canvas& c, double x, double y, std::string_view label, double tf) {
    return text_button(g, c, m_botonL, x, y, label, 0, tf);
}
// As with the other members that take a width, 0 asks for a button fitted to its label.
int draw_botonSXL(Game& g, tb::Canvas& c, double x, double y, std::string_view label, double width,
                  double tf) {
    return text_button(g, c, m_botonSXL, x, y, label, width, tf);
}
int draw_botonXL(Game& g, tb::Canvas& c, double x, double y, std::string_view label, double width,
                 double tf) {
    return text_button(g, c, m_botonXL, x, y, label, width, tf);
}
int draw_botonWXL(Game& g, tb::Canvas& c, double x, double y, std::string_view label, double width,
                  double tf) {
    return text_button(g, c, m_botonWXL, x, y, label, width, tf);
}
int draw_boton2XL(Game& g, tb::Canvas& c, double x, double y, std::string_view label, double width,
                  double tf) {
    return text_button(g, c, m_boton2XL, x, y, label, width, tf);
}
int draw_boton2SXL(Game& g, tb::Canvas& c, double x, double y, std::string_view label, double width,
                   double tf) {
    return text_button(g, c, m_boton2SXL, x, y, label, width, tf);
}
int draw_boton2NXLmoldeable(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                            double width, double tf) {
    return text_button(g, c, m_boton2NXL, x, y, label, width, tf);
}
// The result can be dropped because a member set to Never returns 0 every time.
void draw_botonSXL_const(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                         double width) {
    (void)text_button(g, c, m_botonSXL_const, x, y, label, width, 0);
}
void draw_botonSXL_const_left(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                              double width) {
    (void)text_button(g, c, m_botonSXL_const_left, x, y, label, width, 0);
}

int draw_boton_sprite_scaled(Game& g, tb::Canvas& c, double x, double y, tb::SpriteId sprite,
                             tb::SpriteId sprite_hl, int frame, double scale, double tf) {
    // Measured on the normal picture even when the highlighted one is drawn, so the box cannot
    // change size as the pointer enters and make the button flicker.
    const double w = c.sprite_get_width(sprite) * scale;
    const double h = c.sprite_get_height(sprite) * scale;
    const PointerState p = pointer_state(g.world.input());
    // 8 px of extra reach on the right side only, unscaled.
    const auto over = [&](double px, double py) {
        // A picture 64 px wide at scale 0.75 is 48 wide, so it reaches from x - 24 to x + 32.
        return x - w / 2 < px && px < x + w / 2 + 8 && y - h / 2 < py && py < y + h / 2;
    };
    const bool inside = over(p.x, p.y);
    // Centred whatever the picture's origin.
    const tb::SpriteId pic = inside ? sprite_hl : sprite;
    // Takes the top left corner of the centred box and adds the scaled origin. At 48 px wide, an
    // origin of 0 draws at x - 24 and a centred origin of 32 draws at x - 24 + 24 = x. The offsets
    // are the normal picture's, so the highlighted one lines up when its size and origin match.
    c.draw_sprite_ext(pic, frame, x - w / 2 + c.sprite_get_xoffset(sprite) * scale,
                      y - h / 2 + c.sprite_get_yoffset(sprite) * scale, scale, scale, 0,
                      tb::c_white, c.draw_get_alpha());
    // One box serves both highlighting and firing here, so a picture button that fires is showing
    // its highlighted look.
    if (!(p.released && inside && over(p.press_x, p.press_y))) return 0;
    play_click(g);
    return tf == 0 ? 1 : 0;
}

int draw_boton_sprite(Game& g, tb::Canvas& c, double x, double y, tb::SpriteId sprite,
                      tb::SpriteId sprite_hl, int frame, double tf) {
    return draw_boton_sprite_scaled(g, c, x, y, sprite, sprite_hl, frame, 1, tf);
}

} // namespace game
