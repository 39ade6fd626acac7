/*
 * Runs a modal question from opening to closing. Creation copies the screen and suspends all other
 * objects, so the copy stands in for them while the dialog is up. The `animation` number then
 * drives everything from the draw step: 0 to 3 rise, unfold and reveal the panel, 4 accepts a
 * press, and 5 to 8 hide, fold and send it off through the top. Destruction wakes the other
 * objects, opens a follow-up question if one was asked for, and reports the result through
 * `message_end`.
 */
#include "game/shell/dialogs/boton_base.hpp"

#include <algorithm>

#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/dialogs/seams.hpp"

namespace game {

namespace {
constexpr double radio = 34;
const tb::Color rim_color = tb::make_color_rgb(214, 214, 222);
const tb::Color ring_color = tb::make_color_rgb(58, 58, 70);
const tb::Color face_center = tb::make_color_rgb(150, 150, 162);
const tb::Color face_edge = tb::make_color_rgb(104, 104, 116);
} // namespace

boton_base::~boton_base() {
    release_snapshot();
}

// Called from both `on_destroy` and the destructor; resetting the handle makes the second call do
// nothing.
void boton_base::release_snapshot() {
    if (sprite != tb::no_sprite) {
        world().canvas().sprite_delete(sprite);
        sprite = tb::no_sprite;
    }
}

void boton_base::message_init() {
    numero_end = 0;
    // The sign of the closing fade: 1 brings the snapshot back to full brightness, -1 darkens it
    // and makes `on_destroy` start the fade-out transition.
    saliendo = 1;
    crear_pregunta_secundaria = 0;
    objeto_pregunta_secundaria = -1;
    extra_texto_y = 0;
    animation = 0;
    alpha_background_c = 0;
    // Counts how far the text is covered: 10 hides it completely and 0 shows it.
    alpha_transition_d = 10;
    // Half sizes, so the panel starts as a 40 by 40 square just below the room's bottom edge.
    desplegar_x = 20;
    desplegar_y = 20;
    ycenter = world().room_height + desplegar_y;
    if (!world().backgrounds.empty()) {
        bgx_temp = world().backgrounds[0].x;
        bgy_temp = world().backgrounds[0].y;
    }
    ui::quitar_banner(game());
}

void boton_base::on_create() {
    message_init();
    // `crear` runs after the defaults, so what it sets is kept. The screen is copied before this
    // dialog has drawn anything.
    crear();
    const ui::ScreenSize s = ui::screen_size(world());
    sprite = world().canvas().sprite_create_from_screen(0, 0, static_cast<int>(s.w),
                                                        static_cast<int>(s.h), 0, 0);
    world().suspend_all_except(id());
}

void boton_base::on_user_event(int n) {
    // Events 0 to 3 stand for options 1 to 4. Event 15 starts the closing animation.
    if (n >= 0 && n <= 3)
        opcion(n + 1);
    else if (n == 15)
        animation = 5;
}

void boton_base::terminar_ya() {
    // No case in `animate` handles 9, so nothing moves after this.
    animation = 9;
    instance_destroy();
}

void boton_base::on_destroy() {
    release_snapshot();
    // Must come before the follow-up question is created: that dialog suspends all others itself,
    // and resuming later would undo it.
    world().resume_all();
    if (crear_pregunta_secundaria == 1) crear_por_numero(game(), objeto_pregunta_secundaria, 0, 0);
    if (saliendo == -1) global().transicion_fade_out = 1;
    message_end(*this, numero_end);
    if (!world().backgrounds.empty()) {
        world().backgrounds[0].x = bgx_temp;
        world().backgrounds[0].y = bgy_temp;
    }
}

void boton_base::draw_panel(tb::Canvas& c, double x1, double y1, double x2, double y2, bool rim,
                            double face_alpha) const {
    // The shapes are stacked and each is inset 4 px more than the last, which leaves a 4 px rim
    // and a 4 px ring around the face. Without the rim only the face is drawn, as a cover.
    if (rim) {
        c.draw_set_alpha(1);
        c.draw_roundrect_color_ext(x1, y1, x2, y2, radio, radio, rim_color, rim_color, false);
        c.draw_roundrect_color_ext(x1 + 4, y1 + 4, x2 - 4, y2 - 4, radio, radio, ring_color,
                                   ring_color, false);
    }
    if (face_alpha > 0) {
        c.draw_set_alpha(face_alpha);
        c.draw_roundrect_color_ext(x1 + 8, y1 + 8, x2 - 8, y2 - 8, radio, radio, face_center,
                                   face_edge, false);
    }
    c.draw_set_alpha(1);
}

void boton_base::on_draw(tb::Canvas& c) {
    const ui::ScreenSize s = ui::screen_size(world());
    const double W = s.w, H = s.h;
    c.draw_set_font(game().font("fnt_buttonsXL"));

    if (sprite != tb::no_sprite) {
        // Grey level for the snapshot: at 40 it is 255 * 60 / 100 = 153, at 100 it is black.
        const int g = static_cast<int>(255 * (100 - alpha_background_c) / 100);
        c.draw_sprite_ext(sprite, 0, 0, 0, 1, 1, 0, tb::make_color_rgb(g, g, g), 1);
    }

    if (alpha_transition_d != 10) {
        if (ui::buen_rendimiento(game())) {
            c.draw_set_color(tb::c_black);
            c.draw_set_alpha(0.1);
            // Ten faint layers, each 1 px larger, add up to a soft shadow: nine overlap right
            // beside the panel (about 61% black) and only one reaches the outer edge.
            for (int i = 0; i < 10; ++i)
                c.draw_roundrect_ext(48 - i, 48 - i, W - 48 + i, H - 48 + i, radio, radio, false);
            c.draw_set_alpha(1);
        }
        draw_panel(c, 48, 48, W - 48, H - 48, true, 1);
        c.draw_set_font(game().font("fnt_buttonsXL"));
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Middle);
        ui::draw_text_border(c, W / 2, H / 2 - 150 + extra_texto_y, pregunta, 4);
        draw_options(c, W, H);
        if (is_destroyed()) return; // an option ended the dialog at once
    }

    // The moving panel. Once unfolded it covers exactly the rectangle above, so during reveal and
    // hide it lies over the text as a face whose alpha changes.
    draw_panel(c, W / 2 - desplegar_x, ycenter - desplegar_y, W / 2 + desplegar_x,
               ycenter + desplegar_y, alpha_transition_d == 10, alpha_transition());
    // Comes last because its final step destroys the dialog.
    animate(W, H);
}

void boton_base::draw_options(tb::Canvas& c, double W, double H) {
    struct Place {
        const std::string* label;
        double x, y, w;
    };
    Place places[4];
    int n = 0;
    // The highest option that has text decides the layout, and lower ones are placed even if
    // empty. With H = 720, two options stand at 430 and 530.
    if (option4.empty()) {
        if (!option3.empty()) {
            places[n++] = {&option1, W / 2, H / 2, 0};
            places[n++] = {&option2, W / 2, H / 2 + 100, 0};
            places[n++] = {&option3, W / 2, H / 2 + 200, 0};
        } else if (!option2.empty()) {
            places[n++] = {&option1, W / 2, H / 2 + 70, 0};
            places[n++] = {&option2, W / 2, H / 2 + 170, 0};
        } else if (!option1.empty()) {
            places[n++] = {&option1, W / 2, H / 2 + 140, 0};
        }
    } else {
        // Filled column by column: option 2 stands below option 1.
        places[n++] = {&option1, W / 4 + 50, H / 2 + 50, 280};
        places[n++] = {&option2, W / 4 + 50, H / 2 + 150, 280};
        places[n++] = {&option3, 3 * W / 4 - 50, H / 2 + 50, 280};
        places[n++] = {&option4, 3 * W / 4 - 50, H / 2 + 150, 280};
    }
    for (int k = 0; k < n; ++k) {
        const Place& p = places[k];
        // The button call comes first in the test because it also draws; presses count only in
        // state 4. Once an option starts the closing, the buttons after it ignore presses in the
        // same frame.
        if (ui::draw_botonXL(*this, c, p.x, p.y, *p.label, p.w) && animation == 4) {
            event_user(k);
            if (is_destroyed()) return;
        }
    }
}

void boton_base::animate(double W, double H) {
    switch (animation) {
    case 0: // rise
        if (alpha_background_c < 40) alpha_background_c += 5;
        // With H = 720 the centre goes from 740 to 380 in 18 steps, and the next one snaps it to
        // 360. The other stages also snap at their end, so the sizes come out exact.
        if (ycenter > H / 2 + 20)
            ycenter -= 20;
        else {
            ycenter = H / 2;
            animation = 1;
        }
        break;
    case 1: // unfold: across first, in height once wider than 400 px
    case 2:
        if (desplegar_x < W / 2 - 68)
            desplegar_x += 20;
        else {
            desplegar_x = W / 2 - 48;
            animation = 2;
        }
        if (desplegar_x > 200) {
            if (desplegar_y < H / 2 - 68)
                desplegar_y += 20;
            else {
                desplegar_y = H / 2 - 48;
                // Height may finish before width; the reveal waits until both are done.
                if (animation == 2) animation = 3;
            }
        }
        break;
    case 3: // reveal
        if (--alpha_transition_d <= 0) {
            alpha_transition_d = 0;
            animation = 4;
        }
        break;
    case 5: // hide
        if (++alpha_transition_d >= 10) {
            alpha_transition_d = 10;
            animation = 6;
        }
        break;
    case 6: // fold: height first, across once lower than 440 px
    case 7:
        if (desplegar_y > 40)
            desplegar_y -= 20;
        else {
            desplegar_y = 20;
            animation = 7;
        }
        if (desplegar_y < 220) {
            if (desplegar_x > 40)
                desplegar_x -= 20;
            else {
                desplegar_x = 20;
                // The same rule in reverse: the panel leaves only when both height and width are
                // folded.
                if (animation == 7) animation = 8;
            }
        }
        break;
    case 8: // leave through the top; a dark exit darkens the snapshot to black
        if (alpha_background_c > 0)
            alpha_background_c = std::clamp(alpha_background_c - 5 * saliendo, 0, 100);
        if (ycenter > -20)
            ycenter -= 20;
        else {
            ycenter = -40;
            terminar_ya();
        }
        break;
    default:
        break;
    }
}

} // namespace game
