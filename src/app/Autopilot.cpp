#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/ScriptCommands.h"
#include "content/ObjectNames.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "platform/time/Time.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/Walker.h"

namespace tractor {

namespace {

using engine::Component;
using engine::GameObject;

// Tags of what the bot drives to when the controller has no point left.
const char* const kGoalTags[] = {Tags::kEndPoint,   Tags::kBusPark,     Tags::kComleting,
                                 Tags::kCubeFinish, Tags::kCheckPoints, Tags::kCheckPoint2};

template <class T>
Component* active_of() {
    auto all = engine::World::current().active_components<T>();
    return all.empty() ? nullptr : all.front();
}

bool usable(GameObject* o) { return o && o->active_in_hierarchy() && !o->is_destroyed(); }

// The controller's current point, else its arrow target.
template <class Controller>
GameObject* controller_goal(Controller& c) {
    if (c.i >= 0 && c.i < int(c.CheckPoint.size()) && usable(c.CheckPoint[size_t(c.i)].get()))
        return c.CheckPoint[size_t(c.i)].get();
    return usable(c.target.get()) ? c.target.get() : nullptr;
}

// The nearest object that ends or advances a mission, when the controller names none.
GameObject* nearest_goal(engine::Vec3 from) {
    GameObject* best = nullptr;
    float best_d = 1e9f;
    for (const char* tag : kGoalTags)
        for (GameObject* o : engine::World::current().find_all_with_tag(tag)) {
            float d = glm::length(o->position() - from);
            if (d < best_d) best_d = d, best = o;
        }
    return best;
}

GameObject* walk_goal() {
    auto marks = engine::World::current().find_all_with_tag(Tags::kThirdCheck);
    if (!marks.empty()) return marks.front();
    GameObject* c = engine::find_object(ObjectNames::kCylinder);
    return usable(c) ? c : nullptr;
}

}  // namespace

void Autopilot::after_scene_change() {
    have_last_ = false;
    reverse_left_ = 0;
    stuck_time_ = 0;
}

void Autopilot::begin_frame() {
    if (!enabled) return;
    double dt = engine::time::delta();
    if (Component* w = active_of<engine::Walker>()) {
        if (GameObject* goal = walk_goal()) walk(w->object(), *goal);
        return;
    }
    Component* controller = active_of<GamePlay>();
    GameObject* goal = controller ? controller_goal(static_cast<GamePlay&>(*controller)) : nullptr;
    if (!controller) {
        controller = active_of<GamePlay1>();
        goal = controller ? controller_goal(static_cast<GamePlay1&>(*controller)) : nullptr;
    }
    if (controller && !goal) {
        // The search over tags is costly: keep its answer while it stays valid.
        if (!usable(fallback_.get()) && engine::time::game_time() >= next_scan_) {
            GameObject* g = nearest_goal(controller->object().position());
            fallback_ = g ? g->ref() : engine::Ref<GameObject>();
            if (!g) next_scan_ = engine::time::game_time() + 0.5;
        }
        goal = fallback_.get();
    }
    if (!controller || !goal || dt <= 0) {
        engine::vehicle::DriveInput stop;
        stop.brake = 1;
        engine::vehicle::set_input(engine::vehicle::InputSource::Autopilot, stop);
        return;
    }
    drive(controller->object(), *goal, dt);
}

void Autopilot::drive(GameObject& vehicle, GameObject& goal, double dt) {
    engine::Vec3 pos = vehicle.position();
    float speed =
        have_last_ ? glm::length(engine::Vec2(pos.x - last_pos_.x, pos.z - last_pos_.z)) / float(dt) : 0;
    last_pos_ = pos;
    have_last_ = true;
    engine::Vec3 local = glm::inverse(vehicle.rotation()) * (goal.position() - pos);
    float dist = glm::length(engine::Vec2(local.x, local.z));
    float angle = glm::degrees(std::atan2(local.x, local.z));  // positive: goal to the right

    engine::vehicle::DriveInput in;
    if (reverse_left_ > 0) {
        reverse_left_ -= dt;
        in.throttle = -0.7f;
        in.steer = reverse_steer_;
        engine::vehicle::set_input(engine::vehicle::InputSource::Autopilot, in);
        return;
    }
    in.steer = std::clamp(angle / 30.0f, -1.0f, 1.0f);
    bool parking = goal.compare_tag(Tags::kBusPark);
    // m/s: 9 on the open road, easing off into turns (less lock at speed), 3 in sharp ones.
    float desired = std::clamp(9.0f - (std::abs(angle) - 15.0f) * 0.2f, 3.0f, 9.0f);
    if (dist < 15) desired = std::min(desired, 2.0f + dist * 0.45f);
    if (parking && dist < 2.5f) desired = 0;  // wait in the zone
    if (speed < desired)
        in.throttle = std::clamp((desired - speed) * 0.6f, 0.25f, 1.0f);
    else if (speed > desired + 1.0f)
        in.brake = std::clamp((speed - desired) * 0.5f, 0.0f, 1.0f);
    if (desired == 0) in.brake = 1;

    // A goal behind and close cannot be turned onto: back out first.
    bool behind = std::abs(angle) > 110 && dist < 12;
    stuck_time_ = (in.throttle > 0.3f && speed < 0.4f) ? stuck_time_ + dt : 0;
    if (behind || stuck_time_ > 1.5) {
        reverse_left_ = behind ? 2.0 : 1.5;
        reverse_steer_ = angle > 0 ? -1.0f : 1.0f;
        stuck_time_ = 0;
    }
    engine::vehicle::set_input(engine::vehicle::InputSource::Autopilot, in);
}

void Autopilot::walk(GameObject& walker, GameObject& goal) {
    engine::Vec3 local = glm::inverse(walker.rotation()) * (goal.position() - walker.position());
    engine::Vec2 dir(local.x, local.z);
    engine::vehicle::DriveInput in;
    if (glm::length(dir) > 0.3f) in.walk = glm::normalize(dir);
    engine::vehicle::set_input(engine::vehicle::InputSource::Autopilot, in);
}

namespace {
// `autopilot on|off` in scenario scripts.
const bool command_registered = [] {
    register_script_command("autopilot", [](ScriptContext& ctx, const ScriptArgs& a) {
        bool on = false;
        if (!ctx.need_args(a, 1, 1, "autopilot on|off")) return;
        if (a[0] == "on")
            on = true;
        else if (a[0] != "off" && !parse_bool(a[0], on))
            return ctx.fail("autopilot: expected on or off, got " + a[0]);
        autopilot(ctx.engine).enabled = on;
        if (!on) engine::vehicle::clear_input(engine::vehicle::InputSource::Autopilot);
    });
    return true;
}();
}  // namespace

Autopilot& autopilot(engine::Engine& engine) {
    if (auto* a = engine.service<Autopilot>()) return *a;
    return *engine.add_service(std::make_unique<Autopilot>());
}

}  // namespace tractor
