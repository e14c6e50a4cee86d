/*
 * Each frame turns the physics body's motion into sideways and lengthwise pull in g, clamps the
 * scaled pulls to target angles, and eases the stored roll and pitch toward them.
 */
#include "platform/vehicle/BodyLean.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/RigidBody.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void BodyLean::frame() {
    auto* rb = object().get_component<RigidBody>();
    const float dt = float(time::delta());
    if (!body || !rb || dt <= 0) return;
    const Quat turn = object().rotation();
    const Vec3 local_v = glm::inverse(turn) * rb->velocity();
    const float yaw_rate = glm::dot(rb->angular_velocity(), turn * kUp);
    // Seeding the speed here keeps a vehicle already moving from showing a false jolt on its first
    // frame.
    if (!seen_) rest_ = body->local_rotation(), last_speed_ = local_v.z, seen_ = true;
    // The pull toward the inside of a turn (right positive) and along the way.
    const float sideways = local_v.z * yaw_rate / kGravity;
    const float along = (local_v.z - last_speed_) / dt / kGravity;
    last_speed_ = local_v.z;
    // A negative limit would hand std::clamp reversed bounds, which is undefined.
    const float limit = std::max(max_degrees, 0.0f);
    const float want_roll = std::clamp(sideways * roll_degrees_per_g, -limit, limit);
    const float want_pitch = std::clamp(-along * pitch_degrees_per_g, -limit, limit);
    // Easing independent of frame rate: smoothing 6 at dt 1/60 gives 1 - exp(-0.1), about 0.095.
    const float k = 1.0f - std::exp(-std::max(smoothing, 0.0f) * dt);
    roll_ += (want_roll - roll_) * k;
    pitch_ += (want_pitch - pitch_) * k;
    // Each angle feeds its next value, so a NaN would otherwise persist.
    if (!std::isfinite(roll_) || !std::isfinite(pitch_)) roll_ = pitch_ = 0;
    // Built from rest_ every frame, so leans never accumulate.
    body->set_local_rotation(angle_axis(pitch_, kRight) * angle_axis(roll_, kForward) * rest_);
}

REGISTER_COMPONENT(BodyLean) {
    t.field("body", &BodyLean::body);
    t.field("roll_degrees_per_g", &BodyLean::roll_degrees_per_g);
    t.field("pitch_degrees_per_g", &BodyLean::pitch_degrees_per_g);
    t.field("max_degrees", &BodyLean::max_degrees);
    t.field("smoothing", &BodyLean::smoothing);
}

}  // namespace engine
