#include "engine/world/world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/maths.hpp"

namespace tb {

World::World(Canvas& canvas, Audio& audio) : canvas_(&canvas), audio_(&audio) {
    register_kind(Instance::kind_info, kind_all);
}

World::~World() { leave_room(); }

// ---- kinds ------------------------------------------------------------------------------------
void World::register_kind(const KindInfo& k, KindId parent) {
    if (parent_.count(k.id)) return;
    parent_[k.id] = parent;
    kind_names_[k.id] = k.name;
    members_dirty_ = true;
}

bool World::is_a(KindId k, KindId base) const {
    if (base == kind_all || base == Instance::kind_info.id) return true;
    for (KindId cur = k; cur != kind_all;) {
        if (cur == base) return true;
        auto it = parent_.find(cur);
        if (it == parent_.end()) return false;
        cur = it->second;
    }
    return false;
}

std::string_view World::kind_name(KindId k) const {
    auto it = kind_names_.find(k);
    return it == kind_names_.end() ? std::string_view{} : std::string_view{it->second};
}

// ---- rooms ------------------------------------------------------------------------------------
RoomId World::add_room(RoomDef def) {
    const auto id = static_cast<RoomId>(rooms_.size());
    room_by_name_[def.name] = id;
    rooms_.push_back(std::move(def));
    return id;
}

RoomId World::room_id(std::string_view name) const {
    auto it = room_by_name_.find(std::string(name));
    return it == room_by_name_.end() ? no_room : it->second;
}

const RoomDef* World::room_def(RoomId r) const {
    return (r >= 0 && static_cast<std::size_t>(r) < rooms_.size()) ? &rooms_[r] : nullptr;
}

std::string_view World::room_name() const {
    const RoomDef* d = room_def(room_);
    return d ? std::string_view(d->name) : std::string_view{};
}

void World::leave_room() {
    // Leaving a room runs no destroy handlers: objects only release what they own.
    for (auto* s : systems_) s->room_end(*this);
    order_.clear();
    for (auto& s : slots_) s.reset();
    slots_.clear();
    gens_.clear();
    free_slots_.clear();
    graveyard_.clear();
    after_draw_.clear();
    members_cache_.clear();
    members_dirty_ = true;
}

void World::enter_room(RoomId r) {
    const RoomDef* d = room_def(r);
    if (!d) return;
    leave_room();
    room_ = r;
    pending_room_ = no_room;
    room_width = d->width;
    room_height = d->height;
    backgrounds = d->backgrounds;
    views_enabled = d->views_enabled;
    views = d->views;
    background_color = d->background_color;
    show_background_color = d->show_background_color;
    if (d->populate) {
        auto populate = d->populate; // the room may be re-entered from inside
        populate(*this);
    }
}

// ---- instances --------------------------------------------------------------------------------
Handle World::place(std::unique_ptr<Instance> obj, KindId kind, double x, double y) {
    std::uint32_t slot = 0;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        gens_.push_back(0);
    }
    Instance& i = *obj;
    i.world_ = this;
    i.id_ = Handle{slot, ++gens_[slot]};
    i.kind_ = kind;
    i.order_ = next_order_++;
    i.created_frame_ = frame_;
    i.x = i.xprevious = i.xstart = x;
    i.y = i.yprevious = i.ystart = y;
    slots_[slot] = std::move(obj);
    order_.push_back(i.id_);
    members_dirty_ = true;
    const Handle h = i.id_;
    i.on_create();
    return h;
}

Instance* World::get(Handle h) const {
    if (h.slot >= slots_.size() || gens_[h.slot] != h.gen) return nullptr;
    Instance* i = slots_[h.slot].get();
    return active(i) ? i : nullptr;
}

void World::destroy(Instance& i) {
    i.destroyed_ = true;
    members_dirty_ = true;
    i.on_destroy();
}

const std::vector<Handle>& World::members(KindId base) const {
    if (members_dirty_) {
        members_cache_.clear();
        members_dirty_ = false;
    }
    auto [it, fresh] = members_cache_.try_emplace(base);
    if (fresh) {
        for (Handle h : order_) {
            const Instance* i = slots_[h.slot].get();
            if (active(i) && is_a(i->kind_, base)) it->second.push_back(h);
        }
    }
    return it->second;
}

std::vector<Handle> World::instances_of(KindId base) const { return members(base); }
int World::count(KindId base) const { return static_cast<int>(members(base).size()); }
bool World::any(KindId base) const { return !members(base).empty(); }
int World::instance_count() const { return count(kind_all); }

Instance* World::first(KindId base) const {
    const auto& m = members(base);
    return m.empty() ? nullptr : get(m.front());
}

Instance* World::nearest(KindId base, double x, double y, const Instance* except) const {
    Instance* best = nullptr;
    double bd = 0;
    for (Handle h : members(base)) {
        Instance* i = get(h);
        if (!i || i == except) continue;
        const double d = point_distance(x, y, i->x, i->y);
        if (!best || d < bd) { best = i; bd = d; }
    }
    return best;
}

Instance* World::furthest(KindId base, double x, double y) const {
    Instance* best = nullptr;
    double bd = -1;
    for (Handle h : members(base)) {
        Instance* i = get(h);
        if (!i) continue;
        const double d = point_distance(x, y, i->x, i->y);
        if (d > bd) { best = i; bd = d; }
    }
    return best;
}

void World::destroy_all(KindId base) {
    for (Handle h : instances_of(base))
        if (Instance* i = get(h)) i->instance_destroy();
}

std::vector<Instance*> World::active_in_order() const {
    std::vector<Instance*> out;
    out.reserve(order_.size());
    for (Handle h : order_) {
        Instance* i = slots_[h.slot].get();
        if (active(i)) out.push_back(i);
    }
    return out;
}

// ---- collision helpers ------------------------------------------------------------------------
Instance* World::instance_place(const Instance& self, double x, double y, KindId k) const {
    const Shape& s = self.shape();
    if (s.type == Shape::Type::None) return nullptr;
    const Placement p = self.placement_at(x, y);
    for (Handle h : members(k)) {
        Instance* o = get(h);
        if (!o || o == &self) continue;
        if (shapes_overlap(s, p, o->shape(), o->placement())) return o;
    }
    return nullptr;
}

bool World::place_free(const Instance& self, double x, double y) const {
    const Shape& s = self.shape();
    if (s.type == Shape::Type::None) return true;
    const Placement p = self.placement_at(x, y);
    for (Handle h : members(kind_all)) {
        Instance* o = get(h);
        if (!o || o == &self || !o->solid) continue;
        if (shapes_overlap(s, p, o->shape(), o->placement())) return false;
    }
    return true;
}

Instance* World::instance_position(double x, double y, KindId k) const {
    for (Handle h : members(k)) {
        Instance* o = get(h);
        if (o && shape_contains(o->shape(), o->placement(), x, y)) return o;
    }
    return nullptr;
}

Instance* World::collision_rectangle(double x1, double y1, double x2, double y2, KindId k,
                                     const Instance* except) const {
    for (Handle h : members(k)) {
        Instance* o = get(h);
        if (o && o != except && shape_overlaps_rect(o->shape(), o->placement(), x1, y1, x2, y2)) return o;
    }
    return nullptr;
}

Instance* World::collision_circle(double x, double y, double r, KindId k, const Instance* except) const {
    const Shape c = Shape::circle(0, 0, r);
    const Placement p{x, y, 1, 1, 0};
    for (Handle h : members(k)) {
        Instance* o = get(h);
        if (o && o != except && shapes_overlap(c, p, o->shape(), o->placement())) return o;
    }
    return nullptr;
}

bool World::move_outside_solid(Instance& self, double dir, int max_px) const {
    const double dx = dcos(dir), dy = -dsin(dir);
    for (int i = 0; i <= max_px; ++i) {
        if (place_free(self, self.x, self.y)) return true;
        if (i == max_px) break;
        self.x += dx;
        self.y += dy;
    }
    return place_free(self, self.x, self.y);
}

// ---- suspension -------------------------------------------------------------------------------
void World::suspend_all_except(Handle keep) {
    for (Handle h : order_) {
        Instance* i = slots_[h.slot].get();
        if (i && !i->destroyed_ && h != keep) i->suspended_ = true;
    }
    members_dirty_ = true;
}

void World::resume_all() {
    for (Handle h : order_) {
        Instance* i = slots_[h.slot].get();
        if (i && i->suspended_) {
            i->suspended_ = false;
            // Replies that came while suspended wait for the next delivery point.
            if (!i->pending_async_.empty()) members_dirty_ = true;
        }
    }
    members_dirty_ = true;
}

bool World::any_suspended() const {
    return std::any_of(order_.begin(), order_.end(), [&](Handle h) {
        const Instance* i = slots_[h.slot].get();
        return i && !i->destroyed_ && i->suspended_;
    });
}

// ---- the frame --------------------------------------------------------------------------------
void World::step_frame() {
    ++frame_;
    frame_events_.clear();
    if (source_) source_->poll(frame_, frame_events_);
    input_.begin_frame(frame_events_);
    if (views_enabled && !views.empty() && views[0].port_w > 0 && views[0].port_h > 0) {
        const View& v = views[0];
        input_.set_view_mapping(v.x, v.y, v.w / v.port_w, v.h / v.port_h);
    } else {
        input_.set_view_mapping(0, 0, 1, 1);
    }

    deliver_async();
    run_timers();
    run_steps();
    run_motion();
    run_collisions();
    run_draw();
    free_destroyed();
    audio_->tick();

    if (pending_room_ != no_room) enter_room(pending_room_);
}

void World::deliver_async() {
    std::vector<AsyncEvent> events;
    events.swap(async_);
    for (Instance* i : active_in_order()) {
        // Kept events first, in the order they came.
        if (i->pending_async_.empty()) continue;
        std::vector<AsyncEvent> kept;
        kept.swap(i->pending_async_);
        for (const auto& e : kept) {
            if (!active(i)) break;
            i->on_async(e);
        }
    }
    const std::vector<Handle> snapshot = order_; // handlers may create instances
    for (const auto& e : events) {
        for (Handle h : snapshot) {
            Instance* i = slots_[h.slot].get();
            if (!i || i->destroyed_) continue;
            if (i->suspended_) i->pending_async_.push_back(e);
            else i->on_async(e);
        }
    }
}

void World::run_timers() {
    for (Instance* i : active_in_order()) {
        i->xprevious = i->x;
        i->yprevious = i->y;
    }
    for (Instance* i : active_in_order()) {
        for (int t = 0; t < timer_count; ++t) {
            if (!active(i)) break;
            int& a = i->alarm[t];
            if (a > 0 && --a == 0) {
                a = -1;
                i->on_alarm(t);
            }
        }
    }
}

void World::run_steps() {
    for (Instance* i : active_in_order())
        if (active(i) && i->created_frame_ < frame_) i->on_step();
}

void World::run_motion() {
    for (Instance* i : active_in_order()) {
        if (!active(i) || i->created_frame_ >= frame_) continue;
        if (i->gravity != 0) {
            i->hspeed += lengthdir_x(i->gravity, i->gravity_direction);
            i->vspeed += lengthdir_y(i->gravity, i->gravity_direction);
        }
        i->x += i->hspeed;
        i->y += i->vspeed;
        if (!i->path_.empty()) i->advance_path();
        if (i->image_speed != 0 && i->sprite_index != no_sprite) {
            const SpriteInfo* info = canvas_->sprites().get(i->sprite_index);
            const int n = info ? info->frames : 1;
            i->image_index += i->image_speed;
            if (n > 0 && (i->image_index >= n || i->image_index < 0))
                i->image_index = std::fmod(std::fmod(i->image_index, n) + n, n);
        }
    }
    for (auto& b : backgrounds) { b.x += b.hspeed; b.y += b.vspeed; }
    for (auto* s : systems_) s->step(*this);
}

void World::run_collisions() {
    std::vector<Handle> candidates;
    for (Instance* a : active_in_order()) {
        if (!active(a) || a->created_frame_ >= frame_) continue;
        const auto kinds = a->collides_with();
        if (kinds.empty()) continue;
        candidates.clear();
        for (KindId k : kinds) {
            const auto& m = members(k);
            candidates.insert(candidates.end(), m.begin(), m.end());
        }
        if (kinds.size() > 1) {
            std::sort(candidates.begin(), candidates.end(), [&](Handle p, Handle q) {
                return slots_[p.slot]->order_ < slots_[q.slot]->order_;
            });
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (Handle h : candidates) {
            if (!active(a)) break;
            Instance* b = get(h);
            if (!b || b == a || b->created_frame_ >= frame_) continue;
            if (!shapes_overlap(a->shape(), a->placement(), b->shape(), b->placement())) continue;
            if (b->solid) {
                a->x = a->xprevious;
                a->y = a->yprevious;
            }
            a->on_collision(*b);
        }
    }
}

void World::run_draw() {
    canvas_->begin_frame();
    ViewTransform vt{0, 0, static_cast<double>(room_width), static_cast<double>(room_height), 0, 0,
                     canvas_->screen_width(), canvas_->screen_height()};
    if (views_enabled && !views.empty() && views[0].visible) {
        const View& v = views[0];
        vt = {v.x, v.y, v.w, v.h, v.port_x, v.port_y, v.port_w, v.port_h};
    }
    canvas_->set_view(vt);
    if (show_background_color) canvas_->draw_clear(background_color);
    auto draw_layers = [&](bool fg) {
        for (const auto& b : backgrounds) {
            if (!b.visible || b.foreground != fg || b.sprite == no_sprite) continue;
            if (b.stretch) canvas_->draw_sprite_stretched_ext(b.sprite, 0, 0, 0, room_width, room_height, b.blend, b.alpha);
            else if (b.tile_h || b.tile_v) canvas_->execute(DrawCmd{cmd::Tiled{{ImageRef::Kind::Sprite, b.sprite, 0}, b.x, b.y, b.blend, b.alpha}});
            else canvas_->draw_sprite_ext(b.sprite, 0, b.x, b.y, 1, 1, 0, b.blend, b.alpha);
        }
    };
    draw_layers(false);

    std::vector<Instance*> list = active_in_order();
    std::stable_sort(list.begin(), list.end(), [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    for (Instance* i : list) {
        if (!active(i) || !i->visible) continue;
        canvas_->reset_state();
        i->on_draw(*canvas_);
        if (canvas_->blend_mode() != BlendMode::Normal) canvas_->gpu_set_blendmode(BlendMode::Normal);
        while (canvas_->current_target() != no_surface) canvas_->surface_reset_target();
    }
    draw_layers(true);
    for (auto* s : systems_) s->draw(*this, *canvas_);

    std::vector<std::function<void()>> jobs;
    jobs.swap(after_draw_);
    for (auto& f : jobs) f();
    canvas_->end_frame();
}

void World::free_destroyed() {
    bool any = false;
    for (Handle h : order_) {
        auto& s = slots_[h.slot];
        if (s && s->destroyed_) {
            graveyard_.push_back(std::move(s));
            free_slots_.push_back(h.slot);
            any = true;
        }
    }
    if (any) {
        std::erase_if(order_, [&](Handle h) { return !slots_[h.slot]; });
        members_dirty_ = true;
    }
    graveyard_.clear();
}

// ---- state hash -------------------------------------------------------------------------------
std::uint64_t World::state_hash() const {
    StateHasher h;
    h.add(static_cast<std::int64_t>(room_));
    for (Handle hd : order_) {
        const Instance* i = slots_[hd.slot].get();
        if (!i || i->destroyed_) continue;
        h.add(static_cast<std::int64_t>(i->kind_));
        h.add(i->x);
        h.add(i->y);
        h.add(i->hspeed);
        h.add(i->vspeed);
        for (int a : i->alarm) h.add(static_cast<std::int64_t>(a));
        h.add(static_cast<std::int64_t>(i->suspended_));
        i->hash_state(h);
    }
    if (hash_extra) hash_extra(h);
    return h.value();
}

} // namespace tb
