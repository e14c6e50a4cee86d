#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/SurfaceMap.h"
#include "platform/vehicle/TowLink.h"
#include "platform/vehicle/VehiclePresets.h"
#include "platform/vehicle/VehicleRig.h"

namespace engine {

namespace {

constexpr float kDeadZone = 0.05f;
constexpr float kStandstillKmh = 1.0f;
constexpr float kSpeedBandKmh = 2.0f;  // the engine fades out over the last 2 km/h below top speed
constexpr float kHoldKmh = 2.0f;       // below this a coasting player's tractor is held by its brakes
constexpr float kRollingG = 0.01f;     // a towed body's own rolling resistance
constexpr float kPedalBite = 0.3f;     // share of the pedal's braking at the first touch
constexpr float kGravity = 9.81f;

// "0, 1 or 2" for three presets.
std::string preset_choices() {
    const int n = vehicle::vehicle_preset_count();
    if (n == 0) return "a preset (there are none)";
    std::string s = "0";
    for (int i = 1; i < n; ++i) s.append(i + 1 == n ? " or " : ", ").append(std::to_string(i));
    return s;
}

bool has_wheels(const GameObject& o) {
    for (auto& ch : o.children())
        if (ch->get_component_in_children<WheelCollider>()) return true;
    return false;
}

// What the pedals ask for: a signed share of the engine, and a braking
// deceleration in g.
struct Pedals {
    float engine = 0;
    float brake_g = 0;
    bool pedal_braking = false;  // the reverse pedal brakes against the way it rolls
};

// The deceleration that stops a coasting tractor from top speed in coast_metres.
float coast_g(const VehicleController& vc) {
    float v = std::max(vc.max_speed_kmh, 1.0f) / 3.6f;
    return v * v / (2.0f * std::max(vc.coast_metres, 1.0f) * kGravity);
}

// `top_share`: of its top speed the ground lets it reach (soft ground, SurfaceMap.h).
Pedals pedals(const VehicleController& vc, const vehicle::DriveInput& in, float speed, float pedal_seconds,
              float top_share) {
    Pedals p;
    const float top = vc.max_speed_kmh * top_share;
    float against = 0;  // the pedal pressed against the way the tractor rolls
    if (in.throttle > kDeadZone && speed < -kStandstillKmh)
        against = in.throttle;
    else if (in.throttle < -kDeadZone && speed > kStandstillKmh)
        against = -in.throttle;
    else if (in.throttle > kDeadZone)
        p.engine = in.throttle * std::clamp((top - speed) / kSpeedBandKmh, 0.0f, 1.0f);
    else if (in.throttle < -kDeadZone)
        p.engine = in.throttle * std::clamp((vc.reverse_speed_kmh + speed) / kSpeedBandKmh, 0.0f, 1.0f);
    p.pedal_braking = against > 0;
    // The pedal bites at once a little, then builds up: a tap slows, a press stops.
    float build =
        std::clamp(kPedalBite + pedal_seconds / std::max(vc.brake_build_seconds, 0.01f), 0.0f, 1.0f);
    float pedal_g = against * (in.hard_pedal ? vc.hard_brake_g : vc.pedal_brake_g * build);
    p.brake_g = std::max(std::clamp(in.brake, 0.0f, 1.0f) * vc.hard_brake_g, pedal_g);
    if (p.brake_g > 0) p.engine = 0;
    // Soft ground holds back a tractor driven onto it faster than it goes there.
    if (in.throttle > kDeadZone && speed > top + kSpeedBandKmh) p.brake_g = std::max(p.brake_g, coast_g(vc));
    if (std::fabs(in.throttle) <= kDeadZone && p.brake_g == 0) {
        // A player's tractor holds still when left alone; towed wheels roll freely.
        if (!vc.player)
            p.brake_g = kRollingG;
        else
            p.brake_g = std::fabs(speed) < kHoldKmh ? vc.hard_brake_g : coast_g(vc);
    }
    return p;
}

// The mass a vehicle's brakes slow: its own and what it tows.
float braked_mass(const GameObject& vehicle, float own) {
    float m = own;
    for (TowLink* link : World::current().active_components<TowLink>())
        if (link->towing() == &vehicle)
            if (auto* rb = link->object().get_component<RigidBody>()) m += rb->mass;
    return m;
}

// The wheel model lets a standing vehicle creep down a slope a little every
// step; tyres at rest do not, so the pull along the ground is taken away.
void hold_on_slope(btRigidBody& body, const std::vector<std::weak_ptr<WheelCollider>>& wheels) {
    int grounded = 0;
    for (auto& w : wheels)
        if (auto wc = w.lock(); wc && wc->is_grounded()) ++grounded;
    if (grounded < int(wheels.size()) || body.getInvMass() <= 0) return;
    btVector3 up = body.getWorldTransform().getBasis() * btVector3(0, 1, 0);
    btVector3 g = body.getGravity();
    btVector3 along = g - up * g.dot(up);
    body.applyCentralForce(-along / body.getInvMass());
}

constexpr float kRevsPerTopSpeed = 0.8f;
constexpr float kRevsPerThrottle = 0.3f;

// Asked every frame until found: no list is built on the way.
AudioSource* find_engine_sound(const GameObject& vehicle) {
    for (auto& child : vehicle.children())
        for (auto& c : child->components())
            if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && s->clip && s->clip->name == "engine")
                return s;
    return nullptr;
}

}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

float VehicleController::speed_kmh() const { return speed_kmh_; }

void VehicleController::wake() {
    if (const vehicle::VehiclePreset* p = vehicle::vehicle_preset(preset)) {
        engine_torque = p->engine_torque;
        max_speed_kmh = p->max_speed_kmh;
        if (auto* rb = object().get_component<RigidBody>()) rb->mass = p->mass;
    } else if (preset != -1) {
        log::error("VehicleController on " + object().where() + ": preset " + std::to_string(preset) +
                   " is not " + preset_choices());
    }
    if (!object().get_component<RigidBody>())
        log::error("VehicleController on " + object().where() + ": no RigidBody on the object");
    else if (!has_wheels(object()))
        log::error("VehicleController on " + object().where() + ": no WheelCollider children");
}

void VehicleController::on_disable() { rig_.reset(); }

void VehicleController::frame() {
    if (!engine_sound_)
        if (AudioSource* s = find_engine_sound(object())) engine_sound_ = s->ref<AudioSource>();
    if (!engine_sound_) return;
    const float throttle = player ? std::fabs(vehicle::combined_input().throttle) : 0.0f;
    engine_sound_->set_level(throttle);
    // No gears: the revolutions follow the road speed, and the throttle lifts
    // them a little more (most at a standstill, where the wheels slip).
    const float road = max_speed_kmh > 0 ? std::fabs(speed_kmh_) / max_speed_kmh : 0.0f;
    engine_sound_->set_revs(
        player ? std::clamp(kRevsPerTopSpeed * road + kRevsPerThrottle * throttle, 0.0f, 1.0f) : 0.0f);
}

void VehicleController::fixed_step() {
    // A live rig is told when its body goes, so it stands for the body.
    RigidBody* rb = rig_ && rig_->alive() ? rig_->body_component() : nullptr;
    btRigidBody* body = rb ? rig_->chassis() : nullptr;
    if (!body) {
        physics::BulletWorld* bw = physics::bullet_world();
        rb = object().get_component<RigidBody>();
        body = bw && rb ? bw->body_of(*rb) : nullptr;
        rig_ = body ? vehicle::VehicleRig::build(*this, *rb, body) : nullptr;
        if (!rig_) return;
    }
    bool parked = rb->is_kinematic || body->isStaticOrKinematicObject();
    rig_->set_running(!parked);
    if (parked) {
        speed_kmh_ = 0;
        return;
    }
    vehicle::DriveInput in = player ? vehicle::combined_input() : vehicle::DriveInput{};
    throttle_ = in.throttle, steering_ = in.steer, braking_ = in.brake;
    float dt = float(time::fixed_delta());
    Pedals p =
        pedals(*this, in, speed_kmh_, pedal_seconds_, vehicle::ground_speed_share(object().position()));
    pedal_seconds_ = p.pedal_braking ? pedal_seconds_ + dt : 0;

    auto& wheels = rig_->wheels();
    float before = steer_filter_.angle();
    vehicle::SteeringLimits limits{max_steer_degrees, fast_steer_degrees, fast_steer_kmh, steer_lock_seconds,
                                   steer_return_seconds};
    float steer_now = player ? steer_filter_.step(limits, in.steer, speed_kmh_, dt) : before;
    int driven = 0;
    for (auto& w : wheels)
        if (auto wc = w.lock(); wc && wc->drive) ++driven;
    // The wheels cannot push harder than their grip on the farm's dirt: more
    // torque than that only spins them, so it is held back (traction control).
    const float mass = braked_mass(object(), rb->mass);
    float wheel_torque = engine_torque * std::max(gear_ratio, 0.0f);
    float grip =
        std::min(rb->mass * std::max(wheel_friction, 0.1f), mass * std::max(drive_grip_g, 0.0f)) * kGravity;
    float brake_force = p.brake_g * kGravity * mass / float(std::max<size_t>(wheels.size(), 1));
    // Reused from step to step: everything runs on the main thread.
    static std::vector<float> steer, force, brake;
    steer.assign(wheels.size(), 0);
    force.assign(wheels.size(), 0);
    brake.assign(wheels.size(), 0);
    for (size_t i = 0; i < wheels.size(); ++i) {
        auto wc = wheels[i].lock();
        if (!wc) continue;
        // The controller steers while the player steers (or the wheels are
        // still coming back); otherwise an angle that game code set stays.
        if (player && wc->steer && (steer_now != before || std::fabs(in.steer) > kDeadZone))
            wc->set_steer_angle(steer_now);
        float r = rig_->wheel_radius(i);
        steer[i] = wc->steer_angle();
        if (wc->drive && driven > 0)
            force[i] = std::clamp(p.engine * wheel_torque / r, -grip, grip) / float(driven);
        brake[i] = brake_force * dt;
    }
    rig_->apply(steer, force, brake);
    if (std::fabs(in.throttle) <= kDeadZone && std::fabs(speed_kmh_) < kHoldKmh) hold_on_slope(*body, wheels);
}

REGISTER_COMPONENT(VehicleController) {
    t.field("engine_torque", &VehicleController::engine_torque).range(0, 1e6);
    t.field("hard_brake_g", &VehicleController::hard_brake_g).range(0, 5);
    t.field("pedal_brake_g", &VehicleController::pedal_brake_g).range(0, 5);
    t.field("brake_build_seconds", &VehicleController::brake_build_seconds).range(0, 60);
    t.field("coast_metres", &VehicleController::coast_metres).range(0.1, 1e5);
    t.field("drive_grip_g", &VehicleController::drive_grip_g).range(0, 10);
    t.field("max_speed_kmh", &VehicleController::max_speed_kmh).range(0, 1000);
    t.field("max_steer_degrees", &VehicleController::max_steer_degrees).range(0, 89);
    t.field("player", &VehicleController::player);
    t.field("preset", &VehicleController::preset);
    t.field("reverse_speed_kmh", &VehicleController::reverse_speed_kmh).range(0, 1000);
    t.field("gear_ratio", &VehicleController::gear_ratio).range(0, 1000);
    t.field("steer_lock_seconds", &VehicleController::steer_lock_seconds).range(0, 60);
    t.field("steer_return_seconds", &VehicleController::steer_return_seconds).range(0, 60);
    t.field("fast_steer_degrees", &VehicleController::fast_steer_degrees).range(0, 89);
    t.field("fast_steer_kmh", &VehicleController::fast_steer_kmh).range(0, 1000);
    t.field("wheel_friction", &VehicleController::wheel_friction).range(0, 100);
    t.field("suspension_stiffness", &VehicleController::suspension_stiffness).range(0.1, 1e4);
    t.field("roll_influence", &VehicleController::roll_influence).range(0, 10);
    t.field("pivot_front_axle", &VehicleController::pivot_front_axle);
    t.field("pivot_stop_degrees", &VehicleController::pivot_stop_degrees).range(0, 45);
}

}  // namespace engine
