/*
 * Polls the advert service while an interstitial loads, and holds the waiting room until that
 * object is gone. The two classes share no data: the room only tests whether the other exists.
 */
#include "game/shell/adverts.hpp"

#include "game/shell/fades.hpp"
#include "game/shell/room_setup.hpp"

namespace game {

void publicidad_intersticial::on_create() {
    if (!game().is_android()) {
        instance_destroy();
        return;
    }
    services().adverts->load_interstitial();
    // Both timers start together, so there are 24 polls, at frames 10, 20 and so on to 240.
    alarm[poll_timer] = poll_frames;
    alarm[give_up_timer] = give_up_frames;
}

void publicidad_intersticial::on_alarm(int i) {
    if (i == poll_timer) {
        if (services().adverts->interstitial_ready()) {
            services().adverts->show_interstitial();
            instance_destroy(); // the screens behind go on while the advert is up
        } else {
            alarm[poll_timer] = poll_frames;
        }
    } else if (i == give_up_timer) {
        instance_destroy(); // no advert to be had: nobody is told
    }
}

void ctrl_intermedio_tras_x_muertes::on_create() {
    resoluciones(game());
    const tb::World& w = world();
    double cx = w.room_width / 2.0, cy = w.room_height / 2.0;
    // With a view, the spinner goes to the centre of what is visible: a view at x 100, 800 wide,
    // gives 500.
    if (w.views_enabled && !w.views.empty()) {
        cx = w.views[0].x + w.views[0].w / 2;
        cy = w.views[0].y + w.views[0].h / 2;
    }
    world().create<loading_effect>(cx, cy);
}

void ctrl_intermedio_tras_x_muertes::on_step() {
    if (!world().any<publicidad_intersticial>()) world().room_goto("rm_menu_aventura2");
}

} // namespace game
