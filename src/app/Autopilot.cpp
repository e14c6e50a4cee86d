#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/ScriptCommands.h"
#include "content/ObjectNames.h"
#include "platform/time/Time.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleController.h"

namespace tractor {

void Autopilot::after_scene_change() {
    reverse_left_ = 0;
    stuck_time_ = 0;
}

void Autopilot::begin_frame() {
    if (!enabled) return;
    double dt = engine::time::delta();
    GoalNow now = goals_.find();
    if (now.walker) {
        if (now.goal) walk(now.walker->object(), *now.goal);
        return;
    }
    if (!now.controller || !now.goal || dt <= 0) {
        engine::vehicle::DriveInput stop;
        stop.brake = 1;
        engine::vehicle::set_input(engine::vehicle::InputSource::Autopilot, stop);
        return;
    }
    drive(now.controller->object(), *now.goal, now.after, dt);
}

namespace {
constexpr float kTopSpeed = 15;       // m/s: the tractor's own top speed caps it
constexpr float kCornerSpeed = 4.5f;  // m/s, a corner and the last metres to a point it stops at
constexpr float kCornerDegrees = 25;  // a bend in the route sharper than this is a corner
constexpr float kEaseOff = 2.5f;      // m/s^2 it slows at toward a corner
constexpr float kInLine = 12;         // degrees: a trailer swung further than this is still in the corner
}  // namespace

void Autopilot::drive(engine::GameObject& vehicle, engine::GameObject& goal, engine::GameObject* after,
                      double dt) {
    engine::Vec3 pos = vehicle.position();
    // The speedometer's reading: a position's change per frame reads 0 on a
    // frame without a physics step and double on the next.
    auto* vc = vehicle.get_component<engine::VehicleController>();
    float speed = vc ? std::fabs(vc->speed_kmh()) / 3.6f : 0;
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
    // Flat out on the open road, easing off as the point swings aside (less
    // lock at speed), and toward a point where the route turns or stops, so
    // it reaches it at corner speed: points on a straight are driven through.
    float desired = std::clamp(kTopSpeed - (std::abs(angle) - 25.0f) * 0.35f, kCornerSpeed, kTopSpeed);
    bool corner = !after || route_bend(pos, goal.position(), after->position()) > kCornerDegrees;
    if (corner) desired = std::min(desired, std::sqrt(kCornerSpeed * kCornerSpeed + 2 * kEaseOff * dist));
    // Out of a corner with a load it speeds up once the trailer is in line
    // again, so the trailer swinging back straight does not throw the load.
    if (load_swung_aside(vehicle, kInLine)) desired = std::min(desired, kCornerSpeed);
    if (parking && dist < 15) desired = std::min(desired, 2.0f + dist * 0.45f);  // creep into the zone
    if (parking && dist < 2.5f) desired = 0;                                     // wait in the zone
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

void Autopilot::walk(engine::GameObject& walker, engine::GameObject& goal) {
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
        // A disabled begin_frame sends nothing more, so the last input has to be cleared here.
        if (!on) engine::vehicle::clear_input(engine::vehicle::InputSource::Autopilot);
    });
    return true;
}();
}  // namespace

Autopilot& autopilot(engine::Engine& engine) {
    // The engine owns the instance, so the enabled flag set through one call is seen by the next.
    if (auto* a = engine.service<Autopilot>()) return *a;
    return *engine.add_service(std::make_unique<Autopilot>());
}

}  // namespace tractor
