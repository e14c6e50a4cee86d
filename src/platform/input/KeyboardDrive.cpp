/*
 * Turns held keys and sideways gravity into drive values, opposite keys cancelling out; nothing is
 * kept between calls, so the caller passes the last tilt back in.
 */
#include "platform/input/KeyboardDrive.h"

#include <algorithm>
#include <cmath>

namespace engine::input {

vehicle::DriveInput KeyboardDrive::drive() const {
    vehicle::DriveInput in;
    in.throttle = float(up) - float(down);
    in.steer = float(right) - float(left);
    in.brake = brake ? 1.0f : 0.0f;
    in.walk = {in.steer, in.throttle};
    return in;
}

float ease_tilt(float tilt, bool lean_left, bool lean_right, float dt) {
    float target = float(lean_right) - float(lean_left);
    float step = 2.5f * std::max(dt, 0.0f);  // full lean in 0.4 s
    // Landing on the target prevents overshoot: with dt 0.1 the step is 0.25, so 0.9 becomes 1,
    // not 1.15.
    if (std::fabs(target - tilt) <= step) return target;
    return tilt + std::copysign(step, target - tilt);
}

float tilt_from_gravity(float sideways) {
    constexpr float kFullAt = 9.81f * 0.5f;  // sin 30 degrees
    if (!std::isfinite(sideways)) return 0;
    return std::clamp(sideways / kFullAt, -1.0f, 1.0f);
}

}  // namespace engine::input
