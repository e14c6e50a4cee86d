/*
 * Gives physics tests an engine with the physics service, short ways to build floors, triggers and
 * balls, and a recorder for contact reports. A test places objects, runs frames so that physics
 * can step and report, then reads positions, recorded entries or log lines. The world owns what
 * the helpers return, so a test must not read those pointers once the object is gone.
 */
#pragma once
// A fresh engine with the physics service, and helpers that build small scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace test {

// Records every contact report it gets, as "enter OTHER", "stay OTHER",
// "exit OTHER" and "collide OTHER-TAG"; `on_report` may act on it.
class ContactRecorder : public engine::Behaviour {
public:
    std::vector<std::string> seen;
    std::vector<double> stay_deltas;
    std::function<void(const std::string& kind, engine::GameObject& other)> on_report;

    void trigger_enter(engine::GameObject& o) override { note("enter", o, o.name()); }
    void trigger_stay(engine::GameObject& o) override {
        // Read inside the report, so a test can check which time step a handler sees.
        stay_deltas.push_back(engine::time::delta());
        note("stay", o, o.name());
    }
    void trigger_exit(engine::GameObject& o) override { note("exit", o, o.name()); }
    // Triggers are recorded by the other object's name but solid contacts by its tag, so a test
    // must set tags to tell touches apart.
    void collision_enter(engine::GameObject& o) override { note("collide", o, o.tag()); }
    int count(const std::string& entry) const { return int(std::count(seen.begin(), seen.end(), entry)); }

private:
    void note(const std::string& kind, engine::GameObject& o, const std::string& what) {
        // Stored before the callback runs, so the entry is there even if the callback destroys or
        // hides objects.
        seen.push_back(kind + " " + what);
        if (on_report) on_report(kind, o);
    }
};

struct PhysicsTest : EngineFixture {
    PhysicsTest() {
        eng.add_service(engine::make_physics_service());
        // The log outlives a single test; without this, logged() could match a line from an
        // earlier one.
        engine::log::clear();
    }
    engine::World& world() { return eng.world(); }
    void frames(long n) { eng.run_frames(n); }

    // A flat static floor whose top is at y = 0.
    engine::GameObject* floor(const std::string& tag = "", float half = 200) {
        auto* g = world().create("Floor");
        g->set_tag(tag);
        auto* b = g->add_component<engine::BoxCollider>();
        b->size = engine::Vec3(2 * half, 1, 2 * half);
        // The box is 1 m thick, so centring it half a metre down puts its top at 0.
        b->center = engine::Vec3(0, -0.5f, 0);
        return g;
    }
    engine::GameObject* trigger_box(const std::string& name, engine::Vec3 at, engine::Vec3 size) {
        auto* t = world().create(name);
        t->set_position(at);
        auto* b = t->add_component<engine::BoxCollider>();
        b->size = size;
        b->is_trigger = true;
        return t;
    }
    // A ball body; without gravity it keeps whatever velocity it is given.
    engine::GameObject* ball(const std::string& name, engine::Vec3 at, bool gravity = true,
                             float radius = 0.5f) {
        auto* o = world().create(name);
        // Inactive until position, gravity and radius are set, so the ball goes live only when
        // complete.
        o->set_active(false);
        o->set_position(at);
        auto* rb = o->add_component<engine::RigidBody>();
        rb->use_gravity = gravity;
        o->add_component<engine::SphereCollider>()->radius = radius;
        o->set_active(true);
        return o;
    }
    bool logged(const std::string& part) const {
        for (auto& l : engine::log::lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace test
