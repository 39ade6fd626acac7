/*
 * Steps screen transitions and the waiting spinner once per draw call. The menu fade works on
 * state its screen owns and raises that screen's event when covered. The black covers are objects
 * in two rooms, joined by transicion_fade_out: the fade-in sets it, and the next room's fade-out
 * consumes it.
 */
#include "game/shell/fades.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/shell/room_setup.hpp"

namespace game {

namespace {
// Opacity as a whole count of steps: 0.1 added ten times is then exactly 1.
int steps_of(double v, int per_unit) {
    return static_cast<int>(std::lround(v * per_unit));
}

void black_cover(Object& self, tb::Canvas& c, double alpha) {
    if (alpha <= 0) return;
    const tb::World& w = self.world();
    // The room, and the view where it reaches past the room (the scenes' wide views).
    double x1 = 0, y1 = 0, x2 = w.room_width, y2 = w.room_height;
    if (w.views_enabled && !w.views.empty()) {
        const tb::View& v = w.views[0];
        // A view at -100 that is 1200 wide, over a 1072 room, gives a cover from -100 to 1100.
        x1 = std::min(x1, v.x);
        y1 = std::min(y1, v.y);
        x2 = std::max(x2, v.x + v.w);
        y2 = std::max(y2, v.y + v.h);
    }
    c.draw_set_color(tb::c_black);
    c.draw_set_alpha(alpha);
    c.draw_rectangle(x1, y1, x2, y2, false);
    c.draw_set_alpha(1);
}
} // namespace

void draw_background_fade(Object& screen, int& trans_flag, double& trans_alpha) {
    int tenths = steps_of(trans_alpha, 10);
    if (trans_flag == trans_cover) {
        ++tenths;
        trans_alpha = tenths / 10.0;
        // The tenth step from 0 reaches 1 and is still drawn; the eleventh ends the cover, so full
        // opacity shows before the screen leaves.
        if (tenths > 10) {
            trans_alpha = 1;
            trans_flag = trans_idle;
            screen.event_user(10); // the screen leaves for the room it chose before
        }
    } else if (trans_flag == trans_uncover) {
        --tenths;
        trans_alpha = tenths / 10.0;
        if (tenths < 1) {
            trans_alpha = 0;
            trans_flag = trans_idle;
        }
    }
    // This gate must stay below the stepping: returning earlier would hold a covering screen in
    // place, as event 10 is raised above.
    if (!buen_rendimiento(screen.game())) return;
    const tb::World& w = screen.world();
    if (w.backgrounds.empty() || w.backgrounds[0].sprite == tb::no_sprite || trans_alpha <= 0)
        return;
    const tb::BackgroundLayer& b = w.backgrounds[0];
    tb::Canvas& c = screen.game().canvas();
    c.draw_set_alpha(trans_alpha);
    c.draw_sprite_tiled(b.sprite, 0, b.x, b.y);
    c.draw_set_alpha(1);
}

void ctrl_fade_in::on_create() {
    depth = depth_black_cover;
    alpha = 0;
    global().transicion_fade_out = 1;
}

void ctrl_fade_in::on_draw(tb::Canvas& c) {
    black_cover(*this, c, alpha);
    // Stepping after drawing makes the first frame clear and the eleventh fully black; the cap at
    // 10 then holds it.
    alpha = std::min(10, steps_of(alpha, 10) + 1) / 10.0;
}

void ctrl_fade_out::on_create() {
    depth = depth_black_cover;
    if (global().transicion_fade_out == 0) {
        instance_destroy();
        return;
    }
    // Cleared on use, so a later room does not open from black unless a new fade-in asks for it.
    global().transicion_fade_out = 0;
    alpha = 1;
}

void ctrl_fade_out::on_draw(tb::Canvas& c) {
    black_cover(*this, c, alpha);
    // Draws at 1, 0.9 and so on down to 0.1, then removes itself as the count reaches 0.
    const int tenths = steps_of(alpha, 10) - 1;
    alpha = tenths / 10.0;
    if (tenths < 1) instance_destroy();
}

void loading_effect::on_create() {
    ball_ = game().sprite("spr_loading_ball");
    alfa = -2;
    rad = 32;
    angle = 0;
}

void loading_effect::on_draw(tb::Canvas& c) {
    const double a = std::max(0.0, alfa);
    if (a > 0) { // at opacity 0 there is nothing to see
        for (int i = 0; i < 6; ++i) {
            const double r = (i * 60 + angle) * std::numbers::pi / 180;
            c.draw_sprite_ext(ball_, 0, x + rad * std::cos(r), y - rad * std::sin(r), 1, 1, 0,
                              tb::c_white, a);
        }
    }
    angle += 2;
    if (angle > 360) angle -= 360;
    // Negative values act as the delay: -2 is -40 twentieths, so 40 steps pass before opacity
    // reaches 0.
    int twentieths = steps_of(alfa, 20);
    if (twentieths < 20) alfa = (twentieths + 1) / 20.0;
}

} // namespace game
