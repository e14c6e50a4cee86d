/*
 * Turns facing directions into yaw angles and back, and eases one yaw toward another by an
 * exponential share of the gap.
 */
#include "platform/vehicle/Heading.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace engine::vehicle {

float heading_of(const GameObject& o, float otherwise) {
    const Vec3 fwd = o.forward();
    return std::hypot(fwd.x, fwd.z) > 1e-4f ? std::atan2(fwd.x, fwd.z) : otherwise;
}

float trail_heading(float current, float target, float per_second, float dt) {
    // The remainder keeps the turn within half a circle: from 3.0 to -3.0 rad it gives about
    // +0.28, not -6.
    const float k = 1.0f - std::exp(-std::max(per_second, 0.0f) * dt);
    return current + std::remainder(target - current, 2.0f * float(M_PI)) * k;
}

Vec3 heading_direction(float heading) { return Vec3(std::sin(heading), 0, std::cos(heading)); }

}  // namespace engine::vehicle
