/*
 * Builds a room that exercises the drawing, text, sprite, blend, particle, input and sound calls
 * on one screen, so a platform can be checked by eye. add_test_room hands the world a room
 * definition whose callback starts the music and creates one controller. From then on the world
 * drives that controller: steps read input and advance a counter, alarms fire particle bursts, and
 * drawing repaints the scene from the counter. The particle system belongs to the caller and must
 * outlive the room's use.
 */
#include "app/test_room.hpp"

#include <cmath>
#include <string>

#include "engine/draw/utf8.hpp"

namespace app {

namespace {

constexpr tb::Color ink = tb::make_color_rgb(0x1b, 0x1b, 0x24);
constexpr tb::Color paper = tb::make_color_rgb(0xfd, 0xf6, 0xe3);
constexpr tb::Color sky1 = tb::make_color_rgb(0x50, 0xb1, 0xc3);
constexpr tb::Color sky2 = tb::make_color_rgb(0x94, 0xe7, 0xf6);
constexpr tb::Color red = tb::make_color_rgb(0xe2, 0x3d, 0x28);
constexpr tb::Color yellow = tb::make_color_rgb(0xf9, 0xd3, 0x42);
constexpr tb::Color green = tb::make_color_rgb(0x4c, 0xb9, 0x44);
constexpr tb::Color blue = tb::make_color_rgb(0x3a, 0x6f, 0xd8);
constexpr tb::Color purple = tb::make_color_rgb(0x8e, 0x54, 0xc9);
constexpr tb::Color teal = tb::make_color_rgb(0x2a, 0xb7, 0xa9);

// Bursts are handed to the shared particle system, so on_draw paints everything in the scene
// except them.
class PlatformTestController : public tb::Instance {
    TB_KIND(PlatformTestController, tb::Instance, 9100)
  public:
    explicit PlatformTestController(tb::ParticleSystem* p) : particles_(p) {}

    /// Once: starts the burst timer.
    void on_create() override { alarm[0] = 20; }
    /// Every frame: Escape quits; a click bursts a ring where it lands.
    void on_step() override {
        auto& in = world().input();
        if (in.keyboard_check_pressed(tb::vk_escape)) world().game_end();
        if (in.mouse_check_button_pressed(tb::MouseButton::Left))
            particles_->effect(tb::EffectKind::Ring, in.mouse_x(), in.mouse_y(),
                               tb::EffectSize::Medium, blue);
        // Animation follows this step count, not the wall clock, so a replayed input script gives
        // the same pose on the same frame.
        ++t_;
    }
    /// Every 60 frames one of the three ready-made bursts, in turn.
    void on_alarm(int) override {
        const int k = burst_++ % 3;
        // Spreads the bursts 120 apart: k = 0, 1, 2 gives x = 580, 700, 820.
        const double x = 700 + 120 * (k - 1);
        if (k == 0)
            particles_->effect(tb::EffectKind::Explosion, x, 430, tb::EffectSize::Large,
                               tb::c_orange);
        if (k == 1) particles_->effect(tb::EffectKind::Ring, x, 430, tb::EffectSize::Large, red);
        if (k == 2)
            particles_->effect(tb::EffectKind::Smoke, x, 430, tb::EffectSize::Large, tb::c_ltgray);
        // Re-arms the timer; without this the bursts would end after the first, which on_create
        // sets for frame 20.
        alarm[0] = 60;
    }
    // Colour, font, alignment and blend mode stay set on the canvas until changed, so moving a
    // block can alter how later ones look.
    void on_draw(tb::Canvas& c) override {
        // Only the header and footer follow the screen width. The rest has fixed positions
        // reaching x = 1040, so a much narrower screen cuts off the right side.
        const double W = c.screen_width();
        // Header: the sky gradient with the title.
        c.draw_rectangle_color(0, 0, W, 80, sky1, sky2, false);
        c.draw_set_color(ink);
        c.draw_rectangle(0, 80, W, 83, false);
        const tb::FontId title = c.fonts().find("fnt_title_menus");
        const tb::FontId body = c.fonts().find("fnt_descriptions");
        const tb::FontId button = c.fonts().find("fnt_buttonsL");
        c.draw_set_font(title);
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Middle);
        // The half-transparent shadow goes first, 2 right and 2 down, so the white title covers
        // it.
        c.draw_text_color(W / 2 + 2, 42, "TUMBOLT", ink, 0.5);
        c.draw_text_color(W / 2, 40, "TUMBOLT", tb::c_white, 1);

        // Shapes.
        c.draw_roundrect_color_ext(40, 110, 300, 250, 30, 30, tb::c_white, yellow, false);
        c.draw_set_color(ink);
        // Same rectangle as the fill above, now as an outline; drawn earlier, the fill would cover
        // it.
        c.draw_roundrect_ext(40, 110, 300, 250, 30, 30, true);
        c.draw_circle_color(110, 330, 50, tb::c_white, green, false);
        c.draw_set_color(purple);
        c.draw_ellipse(190, 290, 300, 370, false);
        c.draw_set_color(teal);
        c.draw_triangle(40, 560, 120, 420, 200, 560, false);
        c.draw_set_color(ink);
        c.draw_line_width(220, 420, 300, 560, 6);
        c.draw_line_width_color(230, 560, 310, 430, 3, red, blue);

        // Text: both languages' letters, multi-line, aligned and turned.
        c.draw_set_font(button);
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Middle);
        c.draw_text_color(170, 165, tb::utf8_upper("¡jugar!"), ink, 1);
        c.draw_set_font(body);
        c.draw_text_color(170, 215, "Español: ñ á é í ó ú ü ¿?#English: two lines", ink, 1);
        c.draw_set_halign(tb::HAlign::Left);
        c.draw_set_valign(tb::VAlign::Top);
        c.draw_set_font(button);
        c.draw_text_transformed_color(360, 560, "turned text", 1, 1, 20, red, 1);

        // Sprites: a turning hazard, a mirrored and tinted pickup, a crate's two frames,
        // part of a sprite, and a faded one.
        const tb::SpriteId ball = c.sprites().find("spr_test_ball");
        const tb::SpriteId spikes = c.sprites().find("spr_test_spikes");
        const tb::SpriteId crate = c.sprites().find("spr_test_crate");
        // Turns 2 degrees a step, a full turn in 180 steps.
        c.draw_sprite_ext(spikes, 0, 440, 200, 1, 1, t_ * 2.0, tb::c_white, 1);
        c.draw_sprite(ball, 0, 560, 160);
        // The negative x scale mirrors the sprite; its size is still 1.5 both ways.
        c.draw_sprite_ext(ball, 0, 640, 160, -1.5, 1.5, 0, tb::make_color_rgb(255, 180, 200), 1);
        // Swaps frames every 30 steps: t_ = 29 gives frame 0, 30 gives frame 1, 60 gives 0 again.
        c.draw_sprite(crate, (t_ / 30) % 2, 560, 260);
        c.draw_sprite_part(crate, 0, 0, 0, 32, 64, 620, 228);
        c.draw_sprite_ext(crate, 1, 720, 260, 1, 1, 0, tb::c_white, 0.4);
        c.draw_sprite_stretched(ball, 0, 780, 120, 160, 80);

        // Blends: additive glow and the inverting blend over a stripe.
        c.draw_set_color(ink);
        c.draw_rectangle(820, 240, 1040, 320, false);
        c.gpu_set_blendmode(tb::BlendMode::Add);
        // The glow fades to black because black adds nothing, which leaves no visible rim on the
        // stripe.
        c.draw_circle_color(880, 280, 36, tb::make_color_rgb(255, 200, 60), tb::c_black, false);
        c.gpu_set_blendmode(tb::BlendMode::Invert);
        c.draw_set_color(tb::c_white);
        c.draw_rectangle(960, 250, 1030, 310, false);
        // Without this reset the footer, and whatever is drawn next, would be inverted too.
        c.gpu_set_blendmode(tb::BlendMode::Normal);

        c.draw_set_font(body);
        c.draw_set_color(ink);
        c.draw_set_halign(tb::HAlign::Right);
        c.draw_set_valign(tb::VAlign::Bottom);
        c.draw_text(W - 12, 595, "Esc: salir / quit");
    }

  private:
    tb::ParticleSystem* particles_;
    // t_ counts steps for the animation; burst_ counts bursts fired, and its remainder by 3 picks
    // the next kind.
    int t_ = 0, burst_ = 0;
};

} // namespace

// The program's --test-room option looks the room up by its name, so that string must stay in step
// with it.
tb::RoomId add_test_room(tb::World& w, tb::ParticleSystem& particles, tb::SoundId music) {
    tb::RoomDef def;
    def.name = "rm_platform_test";
    def.background_color = paper;
    // Runs after this function has returned, so it keeps the particle system's address and a copy
    // of the sound id.
    def.populate = [p = &particles, music](tb::World& world) {
        // A missing sound leaves the room silent, and music already playing is not started a
        // second time on top of itself.
        if (music != tb::no_sound && !world.audio().is_playing(music))
            world.audio().play(music, true);
        world.create<PlatformTestController>(0, 0, p);
    };
    return w.add_room(std::move(def));
}

} // namespace app
