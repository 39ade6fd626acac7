#pragma once
// The object every screen and arena thing is made of: handlers the frame loop calls, countdown
// timers, user events, built-in motion and the picture it wears.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/hash.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/draw/shape.hpp"
#include "engine/io/async.hpp"

namespace tb {

class World;
using KindId = int;
constexpr KindId kind_all = -1;

struct KindInfo {
    KindId id;
    const char* name;
};

/// Declares a kind: its id (the object number where one is fixed), its name and its parent.
/// Every class that is created in a world declares itself with this inside its body:
///   class objeto_bomba : public objeto_rebotador {
///       TB_KIND(objeto_bomba, objeto_rebotador, 41)
#define TB_KIND(Self, Parent, Id)                                                                  \
  public:                                                                                          \
    static constexpr ::tb::KindInfo kind_info{Id, #Self};                                          \
    using parent_type = Parent;                                                                    \
    using self_type = Self;

constexpr int timer_count = 12;
constexpr int user_event_count = 16;

struct PathPoint {
    double x, y;
};

class Instance {
  public:
    static constexpr KindInfo kind_info{0, "instance"};
    using parent_type = void;
    using self_type = Instance;

    Instance() = default;
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // ---- handlers ----
    /// Once, inside World::create, right after the instance is placed at its position.
    virtual void on_create() {}
    /// Once per frame, after the timers and before motion; never while suspended, and not in
    /// the frame the instance was created.
    virtual void on_step() {}
    /// Once per frame in depth order (greater depth first), while visible and not suspended,
    /// including the frame of creation. Draw steps may hold game logic. The default draws the
    /// instance's sprite.
    virtual void on_draw(Canvas& c) { draw_self(c); }
    /// Once, inside instance_destroy, before the instance leaves the world. Not run when the
    /// room is left.
    virtual void on_destroy() {}
    /// When countdown timer `i` (0-11) reaches 0, in the timer phase at the start of a frame.
    virtual void on_alarm(int i) { (void)i; }
    /// When user event `n` (0-15) is raised; runs synchronously inside the raiser's call.
    virtual void on_user_event(int n) { (void)n; }
    /// In the collision phase, once per overlapping instance of a kind in collides_with().
    /// When the other is solid this instance was first put back at its previous position.
    virtual void on_collision(Instance& other) { (void)other; }
    /// At the start of a frame for every asynchronous reply or network event; while suspended,
    /// events are kept and delivered after resuming.
    virtual void on_async(const AsyncEvent& e) { (void)e; }
    /// When a path started with path_start reaches its end, in the motion phase.
    virtual void on_path_end() {}
    /// The kinds (and kinds derived from them) whose overlap calls on_collision.
    [[nodiscard]] virtual std::span<const KindId> collides_with() const { return {}; }
    /// Adds the fields that matter for replays (beyond position, speed and timers) to the
    /// frame's state hash. Cosmetic state stays out.
    virtual void hash_state(StateHasher& h) const { (void)h; }

    // ---- identity ----
    [[nodiscard]] Handle id() const { return id_; }
    [[nodiscard]] KindId kind() const { return kind_; }
    [[nodiscard]] World& world() const { return *world_; }
    [[nodiscard]] bool is_suspended() const { return suspended_; }
    [[nodiscard]] bool is_destroyed() const { return destroyed_; }
    [[nodiscard]] std::uint64_t creation_index() const { return order_; }
    [[nodiscard]] bool is_a(KindId k) const;
    void instance_destroy();
    /// Raises user event n on this instance, synchronously.
    void event_user(int n) {
        if (n >= 0 && n < user_event_count) on_user_event(n);
    }

    // ---- motion ----
    double x = 0, y = 0, xprevious = 0, yprevious = 0, xstart = 0, ystart = 0;
    double hspeed = 0, vspeed = 0;
    double gravity = 0, gravity_direction = 270;
    [[nodiscard]] double speed() const;
    /// Direction of motion in degrees; kept while the instance stands still.
    [[nodiscard]] double direction() const;
    void set_speed(double s);
    void set_direction(double d);
    void motion_set(double dir, double spd) {
        dir_ = dir;
        set_speed_dir(spd, dir);
    }
    void motion_add(double dir, double spd);

    // ---- picture ----
    double depth = 0;
    bool visible = true;
    bool solid = false;
    SpriteId sprite_index = no_sprite;
    SpriteId mask_index = no_sprite;
    double image_index = 0, image_speed = 1;
    double image_xscale = 1, image_yscale = 1, image_angle = 0;
    Color image_blend = c_white;
    double image_alpha = 1;
    /// Countdown timers: -1 is off; n > 0 fires n frames later.
    std::array<int, timer_count> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    void draw_self(Canvas& c) const;
    /// The collision shape: this instance's own if set, else its mask's or sprite's.
    [[nodiscard]] const Shape& shape() const;
    void set_shape(Shape s) {
        own_shape_ = std::move(s);
        ++shape_version_;
    }
    /// Back to the mask's or sprite's shape.
    void clear_shape() {
        own_shape_.reset();
        ++shape_version_;
    }
    /// The shape placed where the instance stands now (cached until it moves or changes).
    [[nodiscard]] const PlacedShape& placed_shape() const;
    [[nodiscard]] Placement placement() const {
        return {x, y, image_xscale, image_yscale, image_angle};
    }
    [[nodiscard]] Placement placement_at(double px, double py) const {
        return {px, py, image_xscale, image_yscale, image_angle};
    }
    [[nodiscard]] Aabb bbox() const;
    [[nodiscard]] int sprite_width() const;
    [[nodiscard]] int sprite_height() const;

    // ---- paths ----
    /// Follows the points at `spd` pixels a frame (relative to the current position unless
    /// `absolute`); on_path_end runs at the end.
    void path_start(std::vector<PathPoint> points, double spd, bool absolute);
    void path_end() { path_.clear(); }
    [[nodiscard]] bool on_path() const { return !path_.empty(); }
    double path_speed = 0;

  private:
    friend class World;
    void set_speed_dir(double spd, double dir);
    void advance_path();
    // Speeds may be written directly; the world calls this at phase boundaries so the
    // direction kept while still is that of the last motion, even if nobody asked for it.
    void note_direction() const {
        if (hspeed != 0 || vspeed != 0) (void)direction();
    }

    World* world_ = nullptr;
    Handle id_{};
    KindId kind_ = 0;
    std::uint64_t order_ = 0;
    std::uint64_t created_frame_ = 0;
    bool suspended_ = false;
    bool destroyed_ = false;
    mutable double dir_ = 0, dir_h_ = 0, dir_v_ = 0;
    std::optional<Shape> own_shape_;
    std::uint64_t shape_version_ = 0;
    struct PlacedKey {
        const Shape* shape = nullptr;
        std::uint64_t version = 0;
        double x = 0, y = 0, xscale = 0, yscale = 0, angle = 0;
        friend bool operator==(const PlacedKey&, const PlacedKey&) = default;
    };
    mutable PlacedKey placed_key_{};
    mutable bool placed_valid_ = false;
    mutable PlacedShape placed_{};
    std::vector<PathPoint> path_;
    std::size_t path_next_ = 0;
    std::vector<AsyncEvent> pending_async_;
};

} // namespace tb
