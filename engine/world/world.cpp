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
    ++reach_;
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
    ++reach_;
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
    ++reach_;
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
    ++reach_;
    for (Handle h : order_) {
        Instance* i = slots_[h.slot].get();
        if (i && !i->destroyed_ && h != keep) i->suspended_ = true;
    }
    invalidate_lists();
}

void World::resume_all() {
    ++reach_;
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

void World::begin_collisions() {
    fill_pass();
    // Bounds of every instance that takes part; the others (made this frame, free slots)
    // meet nothing.
    constexpr Aabb nothing{1e300, 1e300, -1e300, -1e300};
    slot_bounds_.resize(slots_.size());
    slot_keys_.resize(slots_.size());
    for (auto& sb : slot_bounds_) {
        sb.box = nothing;
        sb.takes_part = false;
    }
    part_slots_.clear();
    for (Instance* i : pass_) {
        if (i->created_frame_ >= frame_) continue;
        part_slots_.push_back(i->id_.slot);
        SlotBounds& sb = slot_bounds_[i->id_.slot];
        slot_keys_[i->id_.slot] = bounds_key(*i);
        const PlacedShape& p = i->placed_shape();
        sb.box = p.bounds;
        sb.empty = p.empty();
        sb.order = i->order_;
        sb.kind = i->kind_;
        sb.takes_part = true;
    }
}

bool World::refresh_bounds(Instance& i) {
    BoundsKey& key = slot_keys_[i.id_.slot];
    const BoundsKey k = bounds_key(i);
    if (k == key) return false;
    key = k;
    SlotBounds& sb = slot_bounds_[i.id_.slot];
    const PlacedShape& p = i.placed_shape();
    const Aabb& b = p.bounds;
    // A turn or a new shape with the same box changes no gather.
    if (b.x1 == sb.box.x1 && b.y1 == sb.box.y1 && b.x2 == sb.box.x2 && b.y2 == sb.box.y2 &&
        p.empty() == sb.empty)
        return false;
    sb.box = b;
    sb.empty = p.empty();
    if (grid_live_) {
        ++sb.version; // its older grid entries no longer count
        grid_insert(i.id_.slot);
    }
    return true;
}

bool World::refresh_pass_bounds() {
    bool moved = false;
    for (std::uint32_t slot : part_slots_)
        if (refresh_bounds(*slots_[slot])) moved = true;
    return moved;
}

bool World::is_a_cached(KindId k, KindId base) const {
    // A kind's parents are fixed when it is first made, so an answer holds for ever: a small
    // table of recent answers, then is_a itself.
    const auto uk = static_cast<std::uint32_t>(k), ub = static_cast<std::uint32_t>(base);
    IsAAnswer& slot = is_a_cache_[((uk * 2654435761U) ^ (ub * 40503U)) % is_a_cache_.size()];
    if (!slot.known || slot.kind != k || slot.base != base) slot = {k, base, is_a(k, base), true};
    return slot.yes;
}

namespace {
/// The column or row of a coordinate, clamped into the grid (so boxes beyond its edges land
/// in the edge cells, and the order of coordinates is kept).
inline int grid_index(double v, double origin, double inv_cell, int count) {
    const double c = (v - origin) * inv_cell;
    if (!(c >= 0)) return 0;
    if (c >= count - 1) return count - 1;
    return static_cast<int>(c);
}
} // namespace

int World::grid_cell_of(const Aabb& b) const {
    const Grid& g = grid_;
    const double w = b.x2 - b.x1, h = b.y2 - b.y1;
    // Inverted, not finite (NaN fails every comparison) or larger than the reach: kept apart.
    if (!(w >= 0 && h >= 0 && w <= g.reach && h <= g.reach) || !std::isfinite(b.x1) ||
        !std::isfinite(b.y1))
        return -1;
    return grid_index(b.y1, g.y0, g.inv_cell, g.rows) * g.cols +
           grid_index(b.x1, g.x0, g.inv_cell, g.cols);
}

void World::build_grid() {
    Grid& g = grid_;
    g.wide.clear();
    for (std::uint32_t c : g.moved_cells)
        g.moved[c].clear();
    g.moved_cells.clear();
    // The cells are about twice as large as a typical box and span the participants (strays
    // far outside the room share the edge cells); there are a few cells a participant.
    const bool room = room_width > 0 && room_height > 0;
    const double typical_most = room ? std::max(room_width, room_height) / 8.0 : 1e300;
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300, sizes = 0;
    int n = 0;
    for (std::uint32_t slot : part_slots_) {
        const SlotBounds& sb = slot_bounds_[slot];
        const double w = sb.box.x2 - sb.box.x1, h = sb.box.y2 - sb.box.y1;
        if (sb.empty || !(w >= 0 && h >= 0) || !std::isfinite(w + h + sb.box.x1 + sb.box.y1))
            continue;
        x1 = std::min(x1, sb.box.x1);
        y1 = std::min(y1, sb.box.y1);
        x2 = std::max(x2, sb.box.x2);
        y2 = std::max(y2, sb.box.y2);
        // A few huge boxes (kept apart anyway) must not widen every cell.
        sizes += std::min(std::max(w, h), typical_most);
        ++n;
    }
    if (room) {
        x1 = std::max(x1, -1.0 * room_width);
        y1 = std::max(y1, -1.0 * room_height);
        x2 = std::min(x2, 2.0 * room_width);
        y2 = std::min(y2, 2.0 * room_height);
    }
    g.x0 = g.y0 = 0;
    g.cols = g.rows = 1;
    g.cell = 1;
    if (n > 0 && x1 <= x2 && y1 <= y2) {
        const double w = x2 - x1, h = y2 - y1;
        double cell = std::max(2 * sizes / n, 1.0);
        const double most = std::max(16.0, 4.0 * n);
        // Wider cells when the participants are few and far apart.
        if ((w / cell + 1) * (h / cell + 1) > most)
            cell = std::max(cell, std::sqrt(w * h / most) + std::max(w, h) / most);
        g.x0 = x1;
        g.y0 = y1;
        g.cell = cell;
        g.cols = static_cast<int>(std::clamp(std::floor(w / cell) + 1, 1.0, most));
        g.rows = static_cast<int>(std::clamp(std::floor(h / cell) + 1, 1.0, most));
    }
    g.inv_cell = 1 / g.cell;
    // Boxes up to a cell live in the cells; a gather looks back as far as the largest of them.
    g.reach = 0;
    for (std::uint32_t slot : part_slots_) {
        const Aabb& b = slot_bounds_[slot].box;
        const double size = std::max(b.x2 - b.x1, b.y2 - b.y1);
        if (size <= g.cell && size > g.reach) g.reach = size;
    }
    const std::size_t cells = static_cast<std::size_t>(g.cols) * static_cast<std::size_t>(g.rows);
    if (g.moved.size() < cells) g.moved.resize(cells);
    // Counted first, then placed: one array for every cell.
    g.start.assign(cells + 1, 0);
    cell_of_.resize(part_slots_.size());
    for (std::size_t k = 0; k < part_slots_.size(); ++k) {
        const std::uint32_t slot = part_slots_[k];
        const SlotBounds& sb = slot_bounds_[slot];
        int c = -1;
        if (!sb.empty) { // an empty shape overlaps nothing
            c = grid_cell_of(sb.box);
            if (c < 0)
                g.wide.push_back({slot, sb.version});
            else
                ++g.start[static_cast<std::size_t>(c) + 1];
        }
        cell_of_[k] = c;
    }
    for (std::size_t c = 0; c < cells; ++c)
        g.start[c + 1] += g.start[c];
    g.items.resize(g.start[cells]);
    for (std::size_t k = 0; k < part_slots_.size(); ++k) {
        if (cell_of_[k] < 0) continue;
        const std::uint32_t slot = part_slots_[k];
        g.items[g.start[static_cast<std::size_t>(cell_of_[k])]++] = {slot,
                                                                     slot_bounds_[slot].version};
    }
    // Placing moved every start to the next cell's: move them back.
    for (std::size_t c = cells; c > 0; --c)
        g.start[c] = g.start[c - 1];
    g.start[0] = 0;
}

void World::grid_insert(std::uint32_t slot) {
    Grid& g = grid_;
    const SlotBounds& sb = slot_bounds_[slot];
    if (sb.empty) return; // an empty shape overlaps nothing
    const GridEntry e{slot, sb.version};
    const int c = grid_cell_of(sb.box);
    if (c < 0) {
        g.wide.push_back(e);
        return;
    }
    const auto cu = static_cast<std::uint32_t>(c);
    if (g.moved[cu].empty()) g.moved_cells.push_back(cu);
    g.moved[cu].push_back(e);
}

void World::gather(const Instance& a, const Aabb& box, std::span<const KindId> kinds,
                   std::uint64_t after) {
    gathered_.clear();
    if (slot_bounds_[a.id_.slot].empty) return;
    const std::uint32_t self = a.id_.slot;
    // Each participant has one current entry (older ones name an older version), so nothing
    // is listed twice.
    KindId last_kind = no_kind; // neighbours are often of one kind: its answer is kept
    bool last_wanted = false;
    auto scan = [&](const GridEntry* e, const GridEntry* end) {
        for (; e != end; ++e) {
            const SlotBounds& sb = slot_bounds_[e->slot];
            if (e->version != sb.version || sb.order <= after || e->slot == self ||
                !aabb_overlap(box, sb.box))
                continue;
            if (sb.kind != last_kind) {
                last_kind = sb.kind;
                last_wanted = std::any_of(kinds.begin(), kinds.end(),
                                          [&](KindId k) { return is_a_cached(sb.kind, k); });
            }
            if (last_wanted) gathered_.push_back({sb.order, e->slot});
        }
    };
    const Grid& g = grid_;
    // A box that overlaps this one has its top-left corner at most `reach` up or left of it
    // (an inverted box can still overlap a box around it: the span of its corners is used).
    // The slack keeps rounding from hiding a corner on a cell's edge.
    const double back = g.reach + 0.01 * g.cell;
    const int cx1 = grid_index(std::min(box.x1, box.x2) - back, g.x0, g.inv_cell, g.cols);
    const int cx2 = grid_index(std::max(box.x1, box.x2), g.x0, g.inv_cell, g.cols);
    const int cy1 = grid_index(std::min(box.y1, box.y2) - back, g.y0, g.inv_cell, g.rows);
    const int cy2 = grid_index(std::max(box.y1, box.y2), g.y0, g.inv_cell, g.rows);
    const bool any_moved = !g.moved_cells.empty();
    const GridEntry* items = g.items.data();
    for (int cy = cy1; cy <= cy2; ++cy) {
        // A row's cells are side by side in the array: one run for the whole span.
        const auto row = static_cast<std::size_t>(cy) * static_cast<std::size_t>(g.cols);
        scan(items + g.start[row + static_cast<std::size_t>(cx1)],
             items + g.start[row + static_cast<std::size_t>(cx2) + 1]);
        if (any_moved) {
            for (int cx = cx1; cx <= cx2; ++cx) {
                const auto& m = g.moved[row + static_cast<std::size_t>(cx)];
                scan(m.data(), m.data() + m.size());
            }
        }
    }
    scan(g.wide.data(), g.wide.data() + g.wide.size());
    if (gathered_.size() > 1)
        std::sort(gathered_.begin(), gathered_.end(),
                  [](const Gathered& p, const Gathered& q) { return p.order < q.order; });
}

void World::run_collisions() {
    // Chosen once a pass, so a response that switches the grid cannot leave it half kept.
    grid_live_ = broad_phase_;
    if (grid_live_)
        run_collisions_grid();
    else
        run_collisions_plain();
    grid_live_ = false;
}

void World::run_collisions_plain() {
    begin_collisions();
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
        const std::size_t known = slot_bounds_.size();
        for (Handle h : pair_scratch_) {
            if (h.slot >= known ||
                !aabb_overlap(slot_bounds_[a->id_.slot].box, slot_bounds_[h.slot].box))
                continue;
            Instance* b = get(h);
            if (!b || b == a || b->created_frame_ >= frame_) continue;
            if (!placed_overlap(a->placed_shape(), b->placed_shape())) continue;
            if (b->solid) {
                a->x = a->xprevious;
                a->y = a->yprevious;
            }
            a->on_collision(*b);
            // Also when `a` is gone: the response may have moved the instances still to come.
            refresh_pass_bounds();
            if (!active(a)) break;
        }
    }
}

void World::run_collisions_grid() {
    begin_collisions();
    build_grid();
    // Suspension needs nothing more: an instance suspended by a response is skipped when its
    // pair's turn comes, as in the plain pass, and nobody can resume it within that turn (the
    // one instance kept active meets only suspended ones).
    for (Instance* a : pass_) {
        if (!active(a) || a->created_frame_ >= frame_) continue;
        // Fixed for the whole turn, as the plain pass's lists are (a response may change
        // what collides_with answers).
        const auto wanted = a->collides_with();
        if (wanted.empty()) continue;
        kinds_scratch_.assign(wanted.begin(), wanted.end());
        const std::uint32_t as = a->id_.slot;
        gather(*a, slot_bounds_[as].box, kinds_scratch_, 0);
        for (std::size_t n = 0; n < gathered_.size(); ++n) {
            const std::uint32_t s = gathered_[n].slot;
            Instance* b = slots_[s].get();
            if (!active(b)) continue;
            if (!placed_overlap(a->placed_shape(), b->placed_shape())) continue;
            if (b->solid) {
                a->x = a->xprevious;
                a->y = a->yprevious;
            }
            const std::uint64_t reach = reach_;
            a->on_collision(*b);
            bool moved = false;
            if (reach_ == reach) {
                // The response reached nothing through the world: only these two can have
                // changed.
                moved = refresh_bounds(*a);
                if (refresh_bounds(*b)) moved = true;
            } else {
                moved = refresh_pass_bounds();
            }
            if (!active(a)) break;
            if (moved) {
                // Look again from where `a` stands now, past the pair just visited.
                const std::uint64_t after = slot_bounds_[s].order;
                gather(*a, slot_bounds_[as].box, kinds_scratch_, after);
                n = static_cast<std::size_t>(-1);
            }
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
