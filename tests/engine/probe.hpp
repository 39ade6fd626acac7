#pragma once
// A test object whose handlers log what happened and run optional hooks, and a small family
// of kinds with parents for the query and collision tests.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/world/instance.hpp"
#include "engine/world/world.hpp"

namespace tbtest {

/// Lines like "A step 3" (name, handler, frame) in the order the handlers ran.
struct EventLog {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    /// Only the lines that mention `what` (e.g. " draw ").
    [[nodiscard]] std::vector<std::string> with(const std::string& what) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find(what) != std::string::npos) out.push_back(l);
        return out;
    }
    /// Only the lines of the object called `name`.
    [[nodiscard]] std::vector<std::string> of(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(name + " ", 0) == 0) out.push_back(l);
        return out;
    }
};

class Probe : public tb::Instance {
    TB_KIND(Probe, tb::Instance, 9100)

    Probe(EventLog* log, std::string name) : name(std::move(name)), log_(log) {}

    std::string name;
    std::vector<tb::KindId> hits{};
    std::function<void(Probe&)> create_hook, step_hook, draw_hook, destroy_hook;
    std::function<void(Probe&, int)> alarm_hook;
    std::function<void(Probe&, tb::Instance&)> collision_hook;
    std::function<void(Probe&, const tb::AsyncEvent&)> async_hook;

    void on_create() override {
        say("create");
        if (create_hook) create_hook(*this);
    }
    void on_step() override {
        say("step");
        if (step_hook) step_hook(*this);
    }
    void on_draw(tb::Canvas&) override {
        say("draw");
        if (draw_hook) draw_hook(*this);
    }
    void on_destroy() override {
        say("destroy");
        if (destroy_hook) destroy_hook(*this);
    }
    void on_alarm(int i) override {
        say("alarm" + std::to_string(i));
        if (alarm_hook) alarm_hook(*this, i);
    }
    void on_collision(tb::Instance& o) override {
        const auto* p = dynamic_cast<Probe*>(&o);
        say("hits " + (p ? p->name : std::string("?")));
        if (collision_hook) collision_hook(*this, o);
    }
    void on_async(const tb::AsyncEvent& e) override {
        say("async " + std::to_string(e.id));
        if (async_hook) async_hook(*this, e);
    }
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override { return hits; }

    void say(const std::string& what) {
        if (log_) log_->add(name + " " + what + " " + std::to_string(world().frame()));
    }

  private:
    EventLog* log_;
};

// Probe <- Bouncer <- Bomb; Probe <- Crate; Loner stands alone.
class Bouncer : public Probe {
    TB_KIND(Bouncer, Probe, 9101)
    using Probe::Probe;
};
class Bomb : public Bouncer {
    TB_KIND(Bomb, Bouncer, 9102)
    using Bouncer::Bouncer;
};
class Crate : public Probe {
    TB_KIND(Crate, Probe, 9103)
    using Probe::Probe;
};
class Loner : public tb::Instance {
    TB_KIND(Loner, tb::Instance, 9104)
};

} // namespace tbtest
