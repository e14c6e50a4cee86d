#include "platform/vehicle/SteeringFilter.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle {

float SteeringFilter::max_angle(const SteeringLimits& l, float speed_kmh) {
    float full = std::max(l.full_degrees, 0.0f);
    float fast = std::clamp(l.fast_degrees, 0.0f, full);
    float share = l.fast_kmh > 0 ? std::clamp(std::fabs(speed_kmh) / l.fast_kmh, 0.0f, 1.0f) : 1.0f;
    return full + (fast - full) * share;
}

float SteeringFilter::step(const SteeringLimits& l, float input, float speed_kmh, float dt) {
    if (!std::isfinite(input)) input = 0;
    float limit = max_angle(l, speed_kmh);
    float target = std::clamp(input, -1.0f, 1.0f) * limit;
    float full = std::max(l.full_degrees, 1.0f);
    float in_rate = full / std::max(l.lock_seconds, 0.01f);
    float out_rate = full / std::max(l.return_seconds, 0.01f);
    dt = std::max(dt, 0.0f);
    // Toward the centre (letting go, or crossing to the other side) at the
    // return rate, away from it at the lock rate.
    bool outward = target * angle_ >= 0 && std::fabs(target) > std::fabs(angle_);
    float step = (outward ? in_rate : out_rate) * dt;
    if (!outward && target * angle_ < 0) target = 0;  // cross the centre in two moves
    if (std::fabs(target - angle_) <= step)
        angle_ = target;
    else
        angle_ += target > angle_ ? step : -step;
    angle_ = std::clamp(angle_, -limit, limit);
    return angle_;
}

float tilt_steer(float raw) {
    if (!std::isfinite(raw)) return 0;
    float a = std::fabs(raw);
    if (a <= kTiltDeadZone) return 0;
    float v = std::min((a - kTiltDeadZone) / (1.0f - kTiltDeadZone), 1.0f);
    return raw < 0 ? -v : v;
}

}  // namespace engine::vehicle
