#pragma once
// Small gameplay scenes built in code and played through the real frame
// loop and the real physics: a tractor with its body and collider, trigger
// volumes for points, panels and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/assets/Material.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace mtest {

using engine::GameObject;
using engine::Ref;
using Objs = std::vector<Ref<GameObject>>;

inline constexpr double kFrame = 1.0 / 60.0;

inline engine::EngineOptions quiet_options(uint64_t seed = 1) {
    engine::EngineOptions o;
    o.log_to_stderr = false;
    o.seed = seed;
    o.seeded = true;
    return o;
}

inline std::shared_ptr<engine::Material> material(const std::string& name) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    return m;
}
inline std::shared_ptr<engine::Texture> texture(const std::string& name) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    return t;
}

inline std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    return c;
}

class MissionFixture : public test::EngineFixture {
protected:
    MissionFixture() : EngineFixture(quiet_options()) {}
    std::unique_ptr<engine::Scene> scene = eng.world().new_scene("Gameplay");
    GameObject* player = nullptr;  // the object that touches triggers

    void SetUp() override {
        eng.add_service(engine::make_physics_service());
        // One physics step per frame, so a contact lands in the frame that moved the player.
        engine::time::set_fixed_delta(kFrame);
        engine::log::clear();
    }

    engine::World& world() { return eng.world(); }

    // An object of the scene being built (or of the live scene once played).
    GameObject* make(const std::string& name, GameObject* parent = nullptr, bool active = true,
                     const std::string& tag = "") {
        GameObject* o = scene ? scene->create(name, parent) : world().create(name, parent);
        o->set_tag(tag);
        o->set_active(active);
        return o;
    }
    // A trigger volume (2 m cube) at a position.
    GameObject* trigger(const std::string& name, const std::string& tag, engine::Vec3 at,
                        GameObject* parent = nullptr, bool active = true) {
        GameObject* o = make(name, parent, active, tag);
        o->set_position(at);
        auto* box = o->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->size = {2, 2, 2};
        return o;
    }
    // A solid static block (for collisions).
    GameObject* block(const std::string& name, const std::string& tag, engine::Vec3 at) {
        GameObject* o = make(name, nullptr, true, tag);
        o->set_position(at);
        o->add_component<engine::BoxCollider>()->size = {2, 2, 2};
        return o;
    }
    // A floating body that reports its contacts (no gravity, so it stays put).
    GameObject* body(const std::string& name, engine::Vec3 at, const std::string& tag = "") {
        GameObject* o = make(name, nullptr, true, tag);
        o->set_position(at);
        o->add_component<engine::RigidBody>()->use_gravity = false;
        o->add_component<engine::BoxCollider>()->size = {1, 1, 1};
        return o;
    }
    engine::Text* label(const std::string& name, const std::string& text = "") {
        auto* t = make(name)->add_component<engine::Text>();
        t->text = text;
        return t;
    }
    // Panels start hidden.
    GameObject* panel(const std::string& name, GameObject* parent = nullptr) {
        return make(name, parent, false);
    }
    template <class T>
    Ref<T> ref(T* c) {
        return c->template ref<T>();
    }
    static Objs refs(const std::vector<GameObject*>& os) {
        Objs out;
        for (auto* o : os) out.push_back(o->ref());
        return out;
    }

    // Wakes the built scene.
    void play() { world().activate_scene(std::move(scene)); }
    void frames(long n) { eng.run_frames(n); }
    // Frames for `s` seconds of real time (game time too while the scale is 1).
    void seconds(double s) { eng.run_frames(std::lround(s / kFrame)); }
    // Steps frames until done() holds; the game seconds from `since` (default:
    // now) to that frame, or -1 after `max_seconds`.
    double seconds_until(const std::function<bool()>& done, double max_seconds, double since = -1) {
        const double now = engine::time::game_time();
        const double t0 = since >= 0 ? since : now;
        while (!done()) {
            if (engine::time::game_time() - now > max_seconds) return -1;
            eng.step_frame(kFrame);
        }
        return engine::time::game_time() - t0;
    }

    // Moves the player into a volume and lets one physics step report it.
    void drive_into(GameObject* volume) {
        player->set_position(volume->position());
        frames(1);
    }
    // Moves the player into a volume and stays for the first stay report,
    // which comes with the physics step after the enter.
    void drive_into_and_stay(GameObject* volume) {
        drive_into(volume);
        frames(1);
    }
    // Moves the player well away from every volume.
    void drive_away() {
        player->set_position({0, 500, 0});
        frames(1);
    }

    int logged(const std::string& line) const {
        auto& l = engine::log::lines();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }
    bool logged_prefix(const std::string& prefix) const {
        auto& l = engine::log::lines();
        return std::any_of(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }
    static bool shown(const GameObject* o) { return o->active_self(); }
};

// Frames within which a timed step must land (the frame clock is 1/60 s).
inline void expect_at(double measured, double expected) {
    EXPECT_GE(measured, expected - 1e-6) << "expected at " << expected << " s";
    EXPECT_LE(measured, expected + 2 * kFrame + 1e-6) << "expected at " << expected << " s";
}

}  // namespace mtest
