/*
 * Fills a world with one of three small casts of objects, looked up by name. A scene function only
 * creates the first objects; after that their handlers carry the scene, on_create giving shape,
 * motion and alarms, on_step steering, and collisions and alarms creating or destroying others.
 * Random choices come from the world's generator and key presses from its input, so a run repeats
 * only if the seed is set before the scene function is called. Counters that positions do not show
 * are fed to hash_state, so a replay also notices when they change.
 */
#include "tests/engine/replay_scenes.hpp"

#include <array>
#include <span>

#include "engine/core/maths.hpp"

namespace tbtest {
namespace {

// The replay runner starts its room at 320 by 240 as well; the bounces and the bullets' end rely
// on the two agreeing.
constexpr int room_w = 320, room_h = 240;

class Body : public tb::Instance {
    TB_KIND(Body, tb::Instance, 9200)
};

class Ball : public Body {
    TB_KIND(Ball, Body, 9201)
    int bounces = 0;
    void on_create() override {
        set_shape(tb::Shape::circle(0, 0, 8));
        motion_set(world().rng().random(360), world().rng().random_range(1, 3));
    }
    void on_step() override {
        // Bounce off the room's edges.
        if ((x < 8 && hspeed < 0) || (x > room_w - 8 && hspeed > 0)) hspeed = -hspeed;
        if ((y < 8 && vspeed < 0) || (y > room_h - 8 && vspeed > 0)) vspeed = -vspeed;
    }
    void on_collision(tb::Instance& other) override {
        ++bounces;
        if (other.solid) {
            // Already put back where it was: turn round.
            hspeed = -hspeed;
            vspeed = -vspeed;
        } else if (other.is_a(Ball::kind_info.id)) {
            // The direction from the other ball's centre to this one drives the two apart. A crate
            // is neither solid nor a ball, so meeting one adds to bounces but leaves the heading
            // as it was.
            set_direction(tb::point_direction(other.x, other.y, x, y));
        }
    }
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override { return kinds; }
    void hash_state(tb::StateHasher& h) const override { h.field("bounces", bounces); }

  private:
    // Body is the parent of walls, balls and crates, so this one entry covers them all.
    static constexpr std::array<tb::KindId, 1> kinds{Body::kind_info.id};
};

class HeavyBall : public Ball {
    TB_KIND(HeavyBall, Ball, 9202)
    void on_create() override {
        // The parent's handler gives the shape and the random motion; without this call a heavy
        // ball would have neither.
        Ball::on_create();
        gravity = 0.1;
    }
};

class Wall : public Body {
    TB_KIND(Wall, Body, 9203)
    void on_create() override {
        set_shape(tb::Shape::box(-4, -30, 4, 30));
        solid = true;
    }
};

class Crate : public Body {
    TB_KIND(Crate, Body, 9204)
    void on_create() override { set_shape(tb::Shape::box(-6, -6, 6, 6)); }
    void on_collision(tb::Instance&) override { instance_destroy(); }
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override { return kinds; }

  private:
    static constexpr std::array<tb::KindId, 1> kinds{
        Ball::kind_info.id}; // heavy and short-lived ones too
};

class ShortLived : public Ball {
    TB_KIND(ShortLived, Ball, 9205)
    void on_create() override {
        Ball::on_create();
        // This is longer than the 10 between two spawns, so several of these are in the room
        // together.
        alarm[0] = 45;
    }
    void on_alarm(int) override { instance_destroy(); }
};

/// Suspends everything for its lifetime, as a dialog does.
class Pause : public tb::Instance {
    TB_KIND(Pause, tb::Instance, 9206)
    void on_create() override {
        // The pause has to exempt itself, since its own alarm is what resumes everything else.
        world().suspend_all_except(id());
        alarm[0] = 20;
    }
    void on_alarm(int) override {
        world().resume_all();
        instance_destroy();
    }
};

class Spawner : public tb::Instance {
    TB_KIND(Spawner, tb::Instance, 9207)
    int made = 0;
    // Alarm 0 is set again each time it rings and so keeps spawning; alarm 1 is set only here, so
    // the pause comes once.
    void on_create() override {
        alarm[0] = 10;
        alarm[1] = 70;
    }
    void on_alarm(int i) override {
        if (i == 0) {
            world().create<ShortLived>(world().rng().random_range(20, room_w - 20),
                                       world().rng().random_range(20, room_h - 20));
            ++made;
            alarm[0] = 10;
        } else {
            world().create<Pause>(0, 0);
        }
    }
    void hash_state(tb::StateHasher& h) const override { h.field("made", made); }
};

class Bullet : public Body {
    TB_KIND(Bullet, Body, 9208)
    void on_create() override {
        set_shape(tb::Shape::circle(0, 0, 2));
        hspeed = 6;
    }
    void on_step() override {
        // Bullets only fly right, so the right edge is the only one to test.
        if (x > room_w) instance_destroy();
    }
};

class Player : public tb::Instance {
    TB_KIND(Player, tb::Instance, 9209)
    int shots = 0;
    void on_create() override { set_shape(tb::Shape::circle(0, 0, 6)); }
    void on_step() override {
        const tb::Input& in = world().input();
        // Each check counts as 0 or 1, so the speed is -3, 0 or 3, and holding both opposite keys
        // cancels out.
        hspeed = 3.0 * (in.keyboard_check(tb::vk_right) - in.keyboard_check(tb::vk_left));
        vspeed = 3.0 * (in.keyboard_check(tb::vk_down) - in.keyboard_check(tb::vk_up));
        if (in.keyboard_check_pressed(tb::vk_space)) {
            // The offset of 8 is the player's radius of 6 plus the bullet's 2, so the bullet
            // starts at the player's rim.
            world().create<Bullet>(x + 8, y);
            ++shots;
        }
        // Enter fires a burst once and is then marked released until pressed anew.
        if (in.keyboard_check(tb::vk_enter)) {
            for (int k = 0; k < 3; ++k)
                world().create<Bullet>(x + 8, y - 6 + 6 * k);
            shots += 3;
            world().input().keyboard_clear(tb::vk_enter);
        }
    }
    void hash_state(tb::StateHasher& h) const override {
        h.field("shots", shots);
        // Typed text moves nothing in the scene, so the hash is where a change in it shows.
        h.field("typed", world().input().keyboard_string);
    }
};

class Target : public Body {
    TB_KIND(Target, Body, 9210)
    int hits = 0;
    void on_create() override { set_shape(tb::Shape::box(-8, -8, 8, 8)); }
    void on_collision(tb::Instance& other) override {
        ++hits;
        // The bullet goes at its first hit, so three hits take three bullets.
        other.instance_destroy();
        if (hits == 3) instance_destroy();
    }
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override { return kinds; }
    void hash_state(tb::StateHasher& h) const override { h.field("hits", hits); }

  private:
    static constexpr std::array<tb::KindId, 1> kinds{Bullet::kind_info.id};
};

// The order and number of these calls matter beyond this scene: the replay tests look for instance
// #4 as a Ball and for an instance #12, so adding or moving a line here can break them.
void bouncing_bodies(tb::World& w) {
    w.create<Wall>(110, 120);
    w.create<Wall>(210, 80);
    for (int k = 0; k < 6; ++k)
        w.create<Ball>(w.rng().random_range(20, 300), w.rng().random_range(20, 220));
    for (int k = 0; k < 3; ++k)
        w.create<HeavyBall>(w.rng().random_range(20, 300), w.rng().random_range(20, 120));
    for (int k = 0; k < 4; ++k)
        w.create<Crate>(60 + 60 * k, 200);
}

void timed_spawns(tb::World& w) {
    w.create<Wall>(160, 120);
    w.create<Spawner>(0, 0);
}

// The first target covers y from 112 to 128. A burst fired from the starting place flies at y =
// 114, 120 and 126, so it can destroy that target alone. The second target covers 82 to 98, so the
// player must move up to hit it.
void keyboard_player(tb::World& w) {
    w.create<Player>(40, 120);
    w.create<Target>(200, 120);
    w.create<Target>(260, 90);
}

struct Named {
    const char* name;
    ReplayScene scene;
};
// The table is built on the first call and lives until the program ends, which is what lets
// replay_scene hand out pointers into it.
const std::array<Named, 3>& scenes() {
    static const std::array<Named, 3> all{{{"bouncing_bodies", bouncing_bodies},
                                           {"timed_spawns", timed_spawns},
                                           {"keyboard_player", keyboard_player}}};
    return all;
}

} // namespace

// The name must match exactly. The pointer belongs to the table, so the caller must not free it.
const ReplayScene* replay_scene(std::string_view name) {
    for (const auto& s : scenes())
        if (name == s.name) return &s.scene;
    return nullptr;
}

std::vector<std::string> replay_scene_names() {
    std::vector<std::string> out;
    for (const auto& s : scenes())
        out.emplace_back(s.name);
    return out;
}

} // namespace tbtest
