#include "engine/world/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/maths.hpp"

namespace tb {

World::World(Canvas& canvas, Audio& audio) : canvas_(&canvas), audio_(&audio) {
    register_kind(Instance::kind_info, kind_all);
}

World::~World() {
    // The frame systems may already be gone (they are owned elsewhere): only free instances.
    systems_.clear();
    leave_room();
}

// ---- kinds ------------------------------------------------------------------------------------
void World::register_kind(const KindInfo& k, KindId parent) {
    if (auto it = kind_names_.find(k.id); it != kind_names_.end()) {
        // Two classes sharing one kind number would answer each other's queries.
        if (std::strcmp(it->second, k.name) != 0)
            throw std::logic_error("kind " + std::to_string(k.id) + " declared by both " +
                                   it->second + " and " + k.name);
        return;
    }
    parent_[k.id] = parent;
    kind_names_[k.id] = k.name;
    // A new kind has no instances yet and changes no existing kind's parents: lists stay.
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

KindId World::kind_by_name(std::string_view name) const {
    // Two kinds never share a name in practice; the lowest id wins so the answer is stable.
    KindId found = no_kind;
    for (const auto& [id, n] : kind_names_)
        if (name == n && (found == no_kind || id < found)) found = id;
    return found;
}

// ---- rooms ------------------------------------------------------------------------------------
RoomId World::add_room(RoomDef def) {
    const auto id = static_cast<RoomId>(rooms_.size());
    room_by_name_[def.name] = id;
    rooms_.push_back(std::move(def));
    return id;
}

RoomId World::room_id(std::string_view name) const {
    auto it = room_by_name_.find(name);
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
    for (auto* s : systems_)
        s->room_end(*this);
    order_.clear();
    // Generations are kept, so a handle from the room left never names an instance of the
    // next one that happens to reuse its slot.
    free_slots_.clear();
    for (std::size_t i = slots_.size(); i-- > 0;) {
        slots_[i].reset();
        free_slots_.push_back(static_cast<std::uint32_t>(i));
    }
    graveyard_.clear();
    after_draw_.clear();
    lists_.clear();
    lists_valid_ = false;
    kept_async_ = false;
    any_destroyed_ = false;
}

void World::enter_room(RoomId r) {
    const RoomDef* d = room_def(r);
    if (!d) return;
    if (in_frame_ || populating_) {
        room_goto(r);
        return;
    }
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
        auto populate = d->populate; // the definition may move if a room is added meanwhile
        populating_ = true;
        populate(*this);
        populating_ = false;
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
    // The newest instance is last in creation order: append it to every list it belongs to.
    if (lists_valid_)
        for (auto& [base, list] : lists_)
            if (is_a(kind, base)) list.handles.push_back(i.id_);
    const Handle h = i.id_;
    i.on_create();
    return h;
}

Instance* World::get(Handle h) const {
    Instance* i = slot_of(h);
    return active(i) ? i : nullptr;
}

void World::destroy(Instance& i) {
    i.destroyed_ = true;
    ++removals_;
    any_destroyed_ = true;
    i.on_destroy();
}

const std::vector<Handle>& World::candidates(KindId base) const {
    if (!lists_valid_) {
        lists_.clear();
        lists_valid_ = true;
    }
    auto [it, fresh] = lists_.try_emplace(base);
    if (fresh) {
        for (Handle h : order_) {
            const Instance* i = slots_[h.slot].get();
            if (active(i) && is_a(i->kind_, base)) it->second.handles.push_back(h);
        }
        it->second.pruned_at = removals_;
    }
    return it->second.handles;
}

const std::vector<Handle>& World::members(KindId base) const {
    candidates(base);
    KindList& l = lists_.find(base)->second;
    if (l.pruned_at != removals_) {
        std::erase_if(l.handles, [&](Handle h) { return !get(h); });
        l.pruned_at = removals_;
    }
    return l.handles;
}

std::vector<Handle> World::instances_of(KindId base) const {
    return members(base);
}
int World::count(KindId base) const {
    return static_cast<int>(members(base).size());
}
bool World::any(KindId base) const {
    return !members(base).empty();
}
int World::instance_count() const {
    return count(kind_all);
}

std::vector<const Instance*> World::all_instances() const {
    std::vector<const Instance*> out;
    out.reserve(order_.size());
    for (Handle h : order_) {
        const Instance* i = slots_[h.slot].get();
        if (i && !i->destroyed_) out.push_back(i);
    }
    return out;
}

Instance* World::first(KindId base) const {
    const auto& m = members(base);
    return m.empty() ? nullptr : get(m.front());
}

Instance* World::nearest(KindId base, double x, double y, const Instance* except) const {
    Instance* best = nullptr;
    double bd = 0;
    for (Handle h : candidates(base)) {
        Instance* i = get(h);
        if (!i || i == except) continue;
        const double d = point_distance(x, y, i->x, i->y);
        if (!best || d < bd) {
            best = i;
            bd = d;
        }
    }
    return best;
}

Instance* World::furthest(KindId base, double x, double y) const {
    Instance* best = nullptr;
    double bd = -1;
    for (Handle h : candidates(base)) {
        Instance* i = get(h);
        if (!i) continue;
        const double d = point_distance(x, y, i->x, i->y);
        if (d > bd) {
            best = i;
            bd = d;
        }
    }
    return best;
}

void World::destroy_all(KindId base) {
    for (Handle h : instances_of(base))
        if (Instance* i = get(h)) i->instance_destroy();
}

void World::fill_pass() {
    pass_.clear();
    for (Handle h : order_) {
        Instance* i = slots_[h.slot].get();
        if (active(i)) pass_.push_back(i);
    }
}

void World::note_directions() {
    for (Instance* i : pass_)
        if (active(i)) i->note_direction();
}

// ---- collision helpers ------------------------------------------------------------------------
Instance* World::instance_place(const Instance& self, double x, double y, KindId k) const {
    const Shape& s = self.shape();
    if (s.type == Shape::Type::None) return nullptr;
    PlacedShape p;
    place_shape(s, self.placement_at(x, y), p);
    for (Handle h : candidates(k)) {
        Instance* o = get(h);
        if (!o || o == &self) continue;
        if (placed_overlap(p, o->placed_shape())) return o;
    }
    return nullptr;
}

bool World::place_free(const Instance& self, double x, double y) const {
    const Shape& s = self.shape();
    if (s.type == Shape::Type::None) return true;
    PlacedShape p;
    place_shape(s, self.placement_at(x, y), p);
    for (Handle h : candidates(kind_all)) {
        Instance* o = get(h);
        if (!o || o == &self || !o->solid) continue;
        if (placed_overlap(p, o->placed_shape())) return false;
    }
    return true;
}

Instance* World::instance_position(double x, double y, KindId k) const {
    for (Handle h : candidates(k)) {
        Instance* o = get(h);
        if (o && shape_contains(o->shape(), o->placement(), x, y)) return o;
    }
    return nullptr;
}

Instance* World::collision_rectangle(double x1, double y1, double x2, double y2, KindId k,
                                     const Instance* except) const {
    PlacedShape r;
    place_shape(Shape::box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)),
                Placement{}, r);
    for (Handle h : candidates(k)) {
        Instance* o = get(h);
        if (o && o != except && placed_overlap(o->placed_shape(), r)) return o;
    }
    return nullptr;
}

Instance* World::collision_circle(double x, double y, double r, KindId k,
                                  const Instance* except) const {
    PlacedShape c;
    place_shape(Shape::circle(0, 0, r), Placement{x, y, 1, 1, 0}, c);
    for (Handle h : candidates(k)) {
        Instance* o = get(h);
        if (o && o != except && placed_overlap(c, o->placed_shape())) return o;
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

bool World::move_contact_solid(Instance& self, double dir, int max_px) const {
    const double dx = dcos(dir), dy = -dsin(dir);
    for (int i = 0; i < max_px; ++i) {
        if (!place_free(self, self.x + dx, self.y + dy)) return true;
        self.x += dx;
        self.y += dy;
    }
    return false;
}

// ---- suspension -------------------------------------------------------------------------------
void World::suspend_all_except(Handle keep) {
    for (Handle h : order_) {
        Instance* i = slots_[h.slot].get();
        if (i && !i->destroyed_ && h != keep) i->suspended_ = true;
    }
    invalidate_lists();
}

void World::resume_all() {
    for (Handle h : order_) {
        Instance* i = slots_[h.slot].get();
        if (i) i->suspended_ = false;
    }
    // Replies that came while suspended wait for the next delivery point.
    invalidate_lists();
}

bool World::any_suspended() const {
    return std::any_of(order_.begin(), order_.end(), [&](Handle h) {
        const Instance* i = slots_[h.slot].get();
        return i && !i->destroyed_ && i->suspended_;
    });
}

// ---- the frame --------------------------------------------------------------------------------
void World::step_frame() {
    if (in_frame_) return; // a handler cannot step the world it runs in
    in_frame_ = true;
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
    in_frame_ = false;

    if (pending_room_ != no_room) {
        const RoomId r = pending_room_;
        pending_room_ = no_room;
        enter_room(r);
    }
}

void World::deliver_async() {
    if (kept_async_) {
        // Events kept while suspended come first, in the order they came. An instance that is
        // suspended again by an earlier handler keeps what it has not yet received.
        kept_async_ = false;
        fill_pass();
        for (Instance* i : pass_) {
            if (i->pending_async_.empty()) continue;
            std::vector<AsyncEvent> kept;
            kept.swap(i->pending_async_);
            std::size_t n = 0;
            while (n < kept.size() && active(i))
                i->on_async(kept[n++]);
            if (n < kept.size() && !i->destroyed_) {
                i->pending_async_.insert(
                    i->pending_async_.begin(),
                    std::make_move_iterator(kept.begin() + static_cast<std::ptrdiff_t>(n)),
                    std::make_move_iterator(kept.end()));
            }
        }
        for (Handle h : order_) {
            const Instance* i = slots_[h.slot].get();
            if (i && !i->destroyed_ && !i->pending_async_.empty()) kept_async_ = true;
        }
    }
    if (async_.empty()) return;
    std::vector<AsyncEvent> events;
    events.swap(async_);
    const std::vector<Handle> snapshot = order_; // handlers may create instances
    for (const auto& e : events) {
        for (Handle h : snapshot) {
            Instance* i = slot_of(h);
            if (!i || i->destroyed_) continue;
            if (i->suspended_) {
                i->pending_async_.push_back(e);
                kept_async_ = true;
            } else {
                i->on_async(e);
            }
        }
    }
}

void World::run_timers() {
    fill_pass();
    for (Instance* i : pass_) {
        i->xprevious = i->x;
        i->yprevious = i->y;
        i->note_direction();
    }
    // Every running timer counts down first, then the ones that reached 0 fire, each
    // instance's in index order. So a timer set to n by a handler of this phase (its own
    // re-arm, a later index of the same instance, another instance's) fires n frames later.
    due_.clear();
    for (Instance* i : pass_) {
        unsigned mask = 0;
        for (int t = 0; t < timer_count; ++t) {
            int& a = i->alarm[static_cast<std::size_t>(t)];
            if (a > 0 && --a == 0) mask |= 1U << t;
        }
        if (mask) due_.push_back({i, mask});
    }
    for (std::size_t d = 0; d < due_.size(); ++d) {
        Instance* i = due_[d].inst;
        for (int t = 0; t < timer_count; ++t) {
            if (!(due_[d].mask & (1U << t))) continue;
            if (i->destroyed_) break;
            int& a = i->alarm[static_cast<std::size_t>(t)];
            if (a != 0) continue; // set anew or switched off by an earlier handler
            if (i->suspended_) {
                a = 1; // stands still: fires on the first frame after resuming
                continue;
            }
            a = -1;
            i->on_alarm(t);
        }
    }
}

void World::run_steps() {
    fill_pass();
    for (Instance* i : pass_)
        if (active(i) && i->created_frame_ < frame_) i->on_step();
}

void World::run_motion() {
    fill_pass();
    for (Instance* i : pass_) {
        if (!active(i) || i->created_frame_ >= frame_) continue;
        i->note_direction();
        if (i->gravity != 0) {
            i->hspeed += lengthdir_x(i->gravity, i->gravity_direction);
            i->vspeed += lengthdir_y(i->gravity, i->gravity_direction);
        }
        i->x += i->hspeed;
        i->y += i->vspeed;
        i->note_direction();
        if (!i->path_.empty()) i->advance_path();
        if (i->image_speed != 0 && i->sprite_index != no_sprite) {
            const SpriteInfo* info = canvas_->sprites().get(i->sprite_index);
            const int n = info ? info->frames : 1;
            i->image_index += i->image_speed;
            if (n > 0 && (i->image_index >= n || i->image_index < 0))
                i->image_index = std::fmod(std::fmod(i->image_index, n) + n, n);
        }
    }
    for (auto& b : backgrounds) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
    for (auto* s : systems_)
        s->step(*this);
}

World::BoundsKey World::bounds_key(const Instance& i) {
    return {i.x,
            i.y,
            i.image_xscale,
            i.image_yscale,
            i.image_angle,
            i.shape_version_,
            i.sprite_index,
            i.mask_index,
            i.own_shape_.has_value()};
}

void World::refresh_pass_bounds() {
    for (Instance* i : pass_) {
        if (i->created_frame_ >= frame_) continue;
        SlotBounds& sb = slot_bounds_[i->id_.slot];
        const BoundsKey k = bounds_key(*i);
        if (!(k == sb.key)) {
            sb.key = k;
            sb.box = i->placed_shape().bounds;
        }
    }
}

void World::run_collisions() {
    fill_pass();
    // Bounds of every instance that takes part; the others (made this frame, free slots)
    // meet nothing.
    constexpr Aabb nothing{1e300, 1e300, -1e300, -1e300};
    slot_bounds_.resize(slots_.size());
    for (auto& sb : slot_bounds_)
        sb.box = nothing;
    for (Instance* i : pass_) {
        if (i->created_frame_ >= frame_) continue;
        SlotBounds& sb = slot_bounds_[i->id_.slot];
        sb.key = bounds_key(*i);
        sb.box = i->placed_shape().bounds;
    }
    for (Instance* a : pass_) {
        if (!active(a) || a->created_frame_ >= frame_) continue;
        const auto kinds = a->collides_with();
        if (kinds.empty()) continue;
        // A copy: responses may create instances, which lengthens the lists.
        pair_scratch_.clear();
        for (KindId k : kinds) {
            const auto& m = candidates(k);
            pair_scratch_.insert(pair_scratch_.end(), m.begin(), m.end());
        }
        if (kinds.size() > 1) {
            std::sort(pair_scratch_.begin(), pair_scratch_.end(), [&](Handle p, Handle q) {
                return slots_[p.slot]->order_ < slots_[q.slot]->order_;
            });
            pair_scratch_.erase(std::unique(pair_scratch_.begin(), pair_scratch_.end()),
                                pair_scratch_.end());
        }
        Aabb ab = slot_bounds_[a->id_.slot].box;
        const std::size_t known = slot_bounds_.size();
        for (Handle h : pair_scratch_) {
            if (h.slot >= known || !aabb_overlap(ab, slot_bounds_[h.slot].box)) continue;
            Instance* b = get(h);
            if (!b || b == a || b->created_frame_ >= frame_) continue;
            if (!placed_overlap(a->placed_shape(), b->placed_shape())) continue;
            if (b->solid) {
                a->x = a->xprevious;
                a->y = a->yprevious;
            }
            a->on_collision(*b);
            if (!active(a)) break;
            refresh_pass_bounds();
            ab = slot_bounds_[a->id_.slot].box;
        }
    }
}

void World::run_draw() {
    canvas_->begin_frame();
    ViewTransform vt{0, 0, static_cast<double>(room_width), static_cast<double>(room_height),
                     0, 0, canvas_->screen_width(),         canvas_->screen_height()};
    if (views_enabled && !views.empty() && views[0].visible) {
        const View& v = views[0];
        vt = {v.x, v.y, v.w, v.h, v.port_x, v.port_y, v.port_w, v.port_h};
    }
    canvas_->set_view(vt);
    if (show_background_color) canvas_->draw_clear(background_color);
    auto draw_layers = [&](bool fg) {
        for (const auto& b : backgrounds) {
            if (!b.visible || b.foreground != fg || b.sprite == no_sprite) continue;
            if (b.stretch)
                canvas_->draw_sprite_stretched_ext(b.sprite, 0, 0, 0, room_width, room_height,
                                                   b.blend, b.alpha);
            else if (b.tile_h || b.tile_v)
                canvas_->execute(DrawCmd{
                    cmd::Tiled{{ImageRef::Kind::Sprite, b.sprite, 0}, b.x, b.y, b.blend, b.alpha}});
            else
                canvas_->draw_sprite_ext(b.sprite, 0, b.x, b.y, 1, 1, 0, b.blend, b.alpha);
        }
    };
    draw_layers(false);

    fill_pass();
    // Greater depth first; equal depths in creation order (the creation index breaks ties,
    // so a plain sort is deterministic and needs no buffer).
    std::sort(pass_.begin(), pass_.end(), [](const Instance* a, const Instance* b) {
        return a->depth != b->depth ? a->depth > b->depth : a->order_ < b->order_;
    });
    for (Instance* i : pass_) {
        if (!active(i) || !i->visible) continue;
        canvas_->reset_state();
        i->on_draw(*canvas_);
        if (canvas_->blend_mode() != BlendMode::Normal)
            canvas_->gpu_set_blendmode(BlendMode::Normal);
        while (canvas_->current_target() != no_surface)
            canvas_->surface_reset_target();
    }
    draw_layers(true);
    for (auto* s : systems_)
        s->draw(*this, *canvas_);

    if (!after_draw_.empty()) {
        std::vector<std::function<void()>> jobs;
        jobs.swap(after_draw_);
        for (auto& f : jobs)
            f();
    }
    canvas_->end_frame();
}

void World::free_destroyed() {
    if (!any_destroyed_) return;
    any_destroyed_ = false;
    for (Handle h : order_) {
        auto& s = slots_[h.slot];
        if (s && s->destroyed_) {
            graveyard_.push_back(std::move(s));
            free_slots_.push_back(h.slot);
        }
    }
    std::erase_if(order_, [&](Handle h) { return !slots_[h.slot]; });
    for (auto& [base, list] : lists_)
        std::erase_if(list.handles, [&](Handle h) { return !slots_[h.slot]; });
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
        for (int a : i->alarm)
            h.add(static_cast<std::int64_t>(a));
        h.add(static_cast<std::int64_t>(i->suspended_));
        i->hash_state(h);
    }
    if (hash_extra) hash_extra(h);
    return h.value();
}

} // namespace tb
