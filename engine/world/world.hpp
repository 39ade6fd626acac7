#pragma once
// The runtime: the instances of the current room, the room registry, the frame loop and the
// services every object reaches (canvas, audio, input, random streams, async queue).
//
// Frame order (step_frame), a rule of the game; changing it means re-recording the replays:
//   0. input snapshot; asynchronous events delivered to active instances (kept for suspended ones)
//   1. previous positions kept; countdown timers: every running timer counts down, then the
//      ones that reached 0 fire, instances in creation order, each one's 0-11 in index order
//      (so a timer set to n inside this phase, by anyone, fires n frames later)
//   2. update steps, in creation order
//   3. motion: gravity added to the speeds, position moved, paths followed, animation advanced;
//      background layers drift
//   4. collisions, pairs in creation order
//   5. draw steps in depth order (greater depth first, ties in creation order), then the
//      end-of-draw creations
//   6. destroyed instances freed; a requested room change happens, the last request winning
// Instances created during a frame are drawn in it and first updated and collided in the next.
// Suspended instances are left out of every phase and every query.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/name_map.hpp"
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/random.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/world/instance.hpp"

namespace tb {

using RoomId = int;
constexpr RoomId no_room = -1;
/// What kind_by_name answers for a name no kind has: neither a kind nor `kind_all` (-1).
constexpr KindId no_kind = -2;

struct BackgroundLayer {
    SpriteId sprite = no_sprite;
    double x = 0, y = 0;           // offset
    double hspeed = 0, vspeed = 0; // drift a frame
    bool tile_h = true, tile_v = true;
    bool stretch = false;
    bool visible = true;
    bool foreground = false;
    Color blend = c_white;
    double alpha = 1;
};

struct View {
    bool visible = false;
    double x = 0, y = 0, w = 0, h = 0; // the region of the room shown
    int port_x = 0, port_y = 0, port_w = 0, port_h = 0;
    double angle = 0;
};

struct RoomDef {
    std::string name{};
    int width = 1072, height = 603;
    Color background_color = c_black;
    bool show_background_color = true;
    std::vector<BackgroundLayer> backgrounds{};
    bool views_enabled = false;
    std::vector<View> views{};
    /// Creates the room's initial objects, in their creation order.
    std::function<void(World&)> populate{};
};

/// Something that runs alongside the instances every frame (particle systems, the audio
/// clock): stepped after motion, drawn above every instance, cleared when the room changes.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void step(World&) {}
    virtual void draw(World&, Canvas&) {}
    virtual void room_end(World&) {}
};

class World {
  public:
    World(Canvas& canvas, Audio& audio);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- services ----
    [[nodiscard]] Canvas& canvas() const { return *canvas_; }
    [[nodiscard]] Audio& audio() const { return *audio_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] const Input& input() const { return input_; }
    void set_input_source(InputSource* s) { source_ = s; }
    /// The game's random stream (replays depend on it) and the cosmetic one (particles).
    [[nodiscard]] Random& rng() { return rng_; }
    [[nodiscard]] Random& cosmetic_rng() { return cosmetic_rng_; }
    [[nodiscard]] std::uint64_t frame() const { return frame_; }
    void add_system(FrameSystem* s) { systems_.push_back(s); }
    /// Lets the game hang its own state (the globals) off the world for its objects.
    void set_user(void* u) { user_ = u; }
    [[nodiscard]] void* user() const { return user_; }

    // ---- rooms ----
    RoomId add_room(RoomDef def);
    [[nodiscard]] RoomId room_id(std::string_view name) const;
    [[nodiscard]] const RoomDef* room_def(RoomId r) const;
    [[nodiscard]] RoomId room() const { return room_; }
    [[nodiscard]] std::string_view room_name() const;
    /// Enters a room at once (start-up and tests); in game code use room_goto. Called from a
    /// handler (inside a frame or a room's populate) it only asks for the change, as room_goto
    /// does, since leaving the room at once would free the instances the frame is running.
    void enter_room(RoomId r);
    /// Releases every instance of the room (no destroy handlers), as leaving it does. For the
    /// owner's teardown, while what the instances reach still exists; not from a handler.
    void release_room() {
        if (!in_frame()) leave_room();
    }
    /// Asks for a room change at the end of this frame; the last request wins. A request for
    /// a room that does not exist is ignored (it does not cancel an earlier one).
    void room_goto(RoomId r) {
        if (room_def(r)) pending_room_ = r;
    }
    void room_goto(std::string_view name) { room_goto(room_id(name)); }
    void room_restart() { pending_room_ = room_; }
    /// Takes back a room change asked for earlier in this frame (a screen that must stay).
    void room_goto_cancel() { pending_room_ = no_room; }
    [[nodiscard]] RoomId pending_room() const { return pending_room_; }
    int room_width = 0, room_height = 0;
    std::vector<BackgroundLayer> backgrounds;
    bool views_enabled = false;
    std::vector<View> views;
    Color background_color = c_black;
    bool show_background_color = true;
    /// Asks the frame loop to stop after this frame.
    void game_end() { quit_ = true; }
    [[nodiscard]] bool quit_requested() const { return quit_; }

    // ---- the frame ----
    void step_frame();
    /// Queues an asynchronous event for the next frame's delivery point.
    void post_async(AsyncEvent e) { async_.push_back(std::move(e)); }
    /// Runs `f` after every draw step of this frame (the end-of-draw creation slot).
    void after_draw(std::function<void()> f) { after_draw_.push_back(std::move(f)); }

    // ---- instances ----
    /// Creates an instance at (x, y) and runs its create handler at once. The handle may
    /// already point at nothing if the instance destroyed itself while being created.
    template <class T, class... Args> Handle create(double x, double y, Args&&... args) {
        static_assert(std::is_base_of_v<Instance, T>);
        static_assert(std::is_same_v<typename T::self_type, T>, "declare the kind with TB_KIND");
        ensure_kind<T>();
        auto obj = std::make_unique<T>(std::forward<Args>(args)...);
        return place(std::move(obj), T::kind_info.id, x, y);
    }
    /// create() that hands back the instance, or nullptr if it is already gone.
    template <class T, class... Args> T* spawn(double x, double y, Args&&... args) {
        return get<T>(create<T>(x, y, std::forward<Args>(args)...));
    }
    [[nodiscard]] Instance* get(Handle h) const;
    template <class T> [[nodiscard]] T* get(Handle h) const {
        Instance* i = get(h);
        return (i && i->is_a(T::kind_info.id)) ? static_cast<T*>(i) : nullptr;
    }
    /// Whether the handle names a live, active instance.
    [[nodiscard]] bool exists(Handle h) const { return get(h) != nullptr; }
    [[nodiscard]] bool is_a(KindId k, KindId base) const;
    [[nodiscard]] std::string_view kind_name(KindId k) const;
    /// The kind of that name among the kinds this world knows (a kind becomes known when its
    /// first instance is created); `no_kind` for any other name.
    [[nodiscard]] KindId kind_by_name(std::string_view name) const;

    /// Creation-ordered snapshot of the active instances of a kind and every kind derived from it.
    [[nodiscard]] std::vector<Handle> instances_of(KindId base) const;
    [[nodiscard]] int count(KindId base) const;
    [[nodiscard]] bool any(KindId base) const;
    [[nodiscard]] Instance* first(KindId base) const;
    [[nodiscard]] Instance* nearest(KindId base, double x, double y,
                                    const Instance* except = nullptr) const;
    [[nodiscard]] Instance* furthest(KindId base, double x, double y) const;
    void destroy_all(KindId base);
    template <class T> [[nodiscard]] int count() const { return count(T::kind_info.id); }
    template <class T> [[nodiscard]] bool any() const { return any(T::kind_info.id); }
    template <class T> [[nodiscard]] T* first() const {
        return static_cast<T*>(first(T::kind_info.id));
    }
    template <class T>
    [[nodiscard]] T* nearest(double x, double y, const Instance* except = nullptr) const {
        return static_cast<T*>(nearest(T::kind_info.id, x, y, except));
    }
    template <class T> void destroy_all() { destroy_all(T::kind_info.id); }
    /// Calls f(T&) for each active instance of T (derived kinds included) in creation order,
    /// over a snapshot: instances created meanwhile are not visited, destroyed ones are skipped.
    template <class T, class F> void each(F&& f) {
        for (Handle h : instances_of(T::kind_info.id))
            if (T* p = get<T>(h)) f(*p);
    }
    /// Number of active instances of any kind.
    [[nodiscard]] int instance_count() const;
    /// Every instance of the room not destroyed, suspended ones included, in creation order
    /// (state dumps and replay trails; game code uses the queries above).
    [[nodiscard]] std::vector<const Instance*> all_instances() const;
    /// Whether a frame is being stepped (handlers are running).
    [[nodiscard]] bool in_frame() const { return in_frame_; }

    // ---- collision helpers ----
    /// Whether `self`'s shape placed at (x, y) overlaps no solid instance.
    [[nodiscard]] bool place_free(const Instance& self, double x, double y) const;
    /// The first instance of a kind that `self`'s shape placed at (x, y) would overlap.
    [[nodiscard]] Instance* instance_place(const Instance& self, double x, double y,
                                           KindId k) const;
    [[nodiscard]] bool place_meeting(const Instance& self, double x, double y, KindId k) const {
        return instance_place(self, x, y, k) != nullptr;
    }
    [[nodiscard]] Instance* instance_position(double x, double y, KindId k) const;
    [[nodiscard]] Instance* collision_rectangle(double x1, double y1, double x2, double y2,
                                                KindId k, const Instance* except = nullptr) const;
    [[nodiscard]] Instance* collision_circle(double x, double y, double r, KindId k,
                                             const Instance* except = nullptr) const;
    /// Moves `self` step by step (1 px) along `dir` until it overlaps no solid, at most
    /// `max_px` pixels; returns whether it got free.
    bool move_outside_solid(Instance& self, double dir, int max_px) const;
    /// Moves `self` step by step (1 px) along `dir`, at most `max_px` pixels, stopping short of
    /// the first step that would overlap a solid; returns whether it stopped against one.
    bool move_contact_solid(Instance& self, double dir, int max_px) const;
    /// Whether the collision pass narrows its pairs with a grid (the default) or tries every
    /// pair. Both visit the same pairs in the same order with the same outcome; the plain pass
    /// is the reference the grid is tested against. A response must reach other instances
    /// through the world (a handle, a query), never through a pointer kept from before: that
    /// is how the pass learns what a response may have moved.
    void set_broad_phase(bool on) { broad_phase_ = on; }

    // ---- suspension ----
    /// Suspends every instance that exists now except `keep`.
    void suspend_all_except(Handle keep);
    /// Resumes every suspended instance; their kept events arrive at the next delivery point.
    void resume_all();
    [[nodiscard]] bool any_suspended() const;

    // ---- state hash ----
    /// Hash of the frame's state: room, and per instance in creation order its kind,
    /// position, speeds, timers and registered fields; plus the game's own state.
    [[nodiscard]] std::uint64_t state_hash() const;
    std::function<void(StateHasher&)> hash_extra;

  private:
    friend class Instance;
    template <class T> void ensure_kind() {
        if constexpr (!std::is_void_v<typename T::parent_type>) {
            ensure_kind<typename T::parent_type>();
            register_kind(T::kind_info, T::parent_type::kind_info.id);
        } else {
            register_kind(T::kind_info, kind_all);
        }
    }
    void register_kind(const KindInfo& k, KindId parent);
    Handle place(std::unique_ptr<Instance> obj, KindId kind, double x, double y);
    void destroy(Instance& i);
    void leave_room();
    void deliver_async();
    void run_timers();
    void run_steps();
    void run_motion();
    void run_collisions();
    void run_draw();
    void free_destroyed();
    [[nodiscard]] static bool active(const Instance* i) {
        return i && !i->destroyed_ && !i->suspended_;
    }
    /// The instance in a handle's slot if the generation matches, whatever its state.
    [[nodiscard]] Instance* slot_of(Handle h) const {
        return (h.slot < slots_.size() && gens_[h.slot] == h.gen) ? slots_[h.slot].get() : nullptr;
    }
    /// Fills pass_ with the active instances in creation order (the snapshot a phase walks).
    void fill_pass();
    void note_directions();
    /// The instances of a kind (derived kinds included) in creation order. `candidates` may
    /// still hold instances destroyed in this frame (callers check them with get); `members`
    /// holds only active ones.
    const std::vector<Handle>& candidates(KindId base) const;
    const std::vector<Handle>& members(KindId base) const;
    void invalidate_lists() { lists_valid_ = false; }

    Canvas* canvas_;
    Audio* audio_;
    Input input_;
    InputSource* source_ = nullptr;
    std::vector<InputEvent> frame_events_;
    Random rng_;
    Random cosmetic_rng_{1, 99};
    std::uint64_t frame_ = 0;
    void* user_ = nullptr;
    std::vector<FrameSystem*> systems_;

    std::vector<RoomDef> rooms_;
    NameMap<RoomId> room_by_name_;
    RoomId room_ = no_room;
    RoomId pending_room_ = no_room;
    bool quit_ = false;

    std::vector<std::unique_ptr<Instance>> slots_;
    std::vector<std::uint32_t> gens_;
    std::vector<std::uint32_t> free_slots_;
    std::vector<Handle> order_; // creation order, destroyed ones pruned at the end of the frame
    std::uint64_t next_order_ = 1;
    std::vector<std::unique_ptr<Instance>> graveyard_;
    std::vector<AsyncEvent> async_;
    bool kept_async_ = false; // some suspended instance holds events
    std::vector<std::function<void()>> after_draw_;
    bool in_frame_ = false, populating_ = false, any_destroyed_ = false;

    // Scratch storage reused every frame, so a frame allocates nothing once warmed up.
    std::vector<Instance*> pass_;
    std::vector<Handle> pair_scratch_;
    struct Due {
        Instance* inst;
        unsigned mask;
    };
    std::vector<Due> due_;
    // ---- the collision pass ----
    // Every pair is still judged as the plain pass judges it (creation order, bounds and shapes
    // as they stand when the pair's turn comes); the grid only keeps far-apart pairs from being
    // looked at. A response may move, turn or reshape anything: `a` and the other side are
    // checked after every response, and every instance once the response reached others
    // through the world (a query, a handle, a suspension), which is the only way it can.
    struct BoundsKey {
        double x = 0, y = 0, xscale = 0, yscale = 0, angle = 0;
        std::uint64_t shape_version = 0;
        SpriteId sprite = no_sprite, mask = no_sprite;
        bool own = false;
        friend bool operator==(const BoundsKey&, const BoundsKey&) = default;
    };
    /// What the pass knows of one slot's instance, kept dense so a pair is judged without
    /// touching the instances themselves (one cache line a slot).
    struct SlotBounds {
        Aabb box{1e300, 1e300, -1e300, -1e300};
        std::uint64_t order = 0;   // creation index
        std::uint32_t version = 0; // bumped when the box moves: older grid entries are stale
        KindId kind = 0;
        bool takes_part = false; // active when the pass began and not made this frame
        bool empty = true;       // no shape: meets nothing
    };
    struct GridEntry {
        std::uint32_t slot;
        std::uint32_t version;
    };
    /// The participants' boxes by the cell of their top-left corner, laid out once a frame in
    /// one array (cell by cell), with a list per cell for boxes that moved during the pass.
    /// No box in the cells is larger than `reach`, so a gather looks that far up and left.
    struct Grid {
        double x0 = 0, y0 = 0, cell = 1, inv_cell = 1, reach = 0;
        int cols = 1, rows = 1;
        std::vector<std::uint32_t> start; // cell c's entries are items[start[c], start[c + 1])
        std::vector<GridEntry> items;
        std::vector<std::vector<GridEntry>> moved;
        std::vector<std::uint32_t> moved_cells; // the cells whose moved list is in use
        /// Boxes larger than `reach`, inverted or not finite: looked at by every gather.
        std::vector<GridEntry> wide;
    };
    struct Gathered {
        std::uint64_t order;
        std::uint32_t slot;
    };
    std::vector<SlotBounds> slot_bounds_;
    std::vector<BoundsKey> slot_keys_;      // what a response is checked against
    std::vector<std::uint32_t> part_slots_; // the participants' slots, in creation order
    std::vector<int> cell_of_;              // their cells as the grid is laid out (-1: none)
    Grid grid_;
    std::vector<Gathered> gathered_;
    std::vector<KindId> kinds_scratch_;
    bool broad_phase_ = true, grid_live_ = false;
    // Counts every way a handler reaches instances other than itself and the one it was handed
    // (handles, queries, suspension); a response that left it alone changed only those two.
    mutable std::uint64_t reach_ = 0;
    static BoundsKey bounds_key(const Instance& i);
    /// Fills the pass's bounds for every instance that takes part.
    void begin_collisions();
    /// Brings the bounds of `i` up to date; whether they changed.
    bool refresh_bounds(Instance& i);
    /// Brings every participant's bounds up to date; whether any changed.
    bool refresh_pass_bounds();
    void run_collisions_plain();
    void run_collisions_grid();
    void build_grid();
    /// Adds a box that moved during the pass to the grid.
    void grid_insert(std::uint32_t slot);
    /// The cell of a box's top-left corner; -1 for a box kept with the wide ones.
    [[nodiscard]] int grid_cell_of(const Aabb& b) const;
    /// Fills gathered_ with the participants after `after` (creation index) of a kind in
    /// `kinds` whose boxes overlap `box`, in creation order.
    void gather(const Instance& a, const Aabb& box, std::span<const KindId> kinds,
                std::uint64_t after);
    [[nodiscard]] bool is_a_cached(KindId k, KindId base) const;
    struct IsAAnswer {
        KindId kind = 0, base = 0;
        bool yes = false, known = false;
    };
    mutable std::array<IsAAnswer, 64> is_a_cache_{};

    std::unordered_map<KindId, KindId> parent_;
    std::unordered_map<KindId, const char*> kind_names_;
    // Per queried kind, its instances in creation order. New instances are appended as they
    // are made; destruction only bumps removals_, and a list is pruned when next asked for
    // exactly; suspension and resumption rebuild every list.
    struct KindList {
        std::vector<Handle> handles;
        std::uint64_t pruned_at = 0;
    };
    mutable std::unordered_map<KindId, KindList> lists_;
    mutable bool lists_valid_ = false;
    std::uint64_t removals_ = 0;
};

} // namespace tb
