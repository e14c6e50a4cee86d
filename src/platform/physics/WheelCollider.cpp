/*
 * Keeps a wheel's steering angle and contact flag, and registers its four settings as fields.
 */
#include "platform/physics/WheelCollider.h"

#include <cmath>

#include "platform/scene/Registry.h"

namespace engine {

void WheelCollider::set_steer_angle(float degrees) {
    // A non-finite angle is dropped and the previous one stays.
    if (std::isfinite(degrees)) steer_angle_ = degrees;
}

bool WheelCollider::is_grounded() const { return grounded_; }

REGISTER_COMPONENT(WheelCollider) {
    t.field("radius", &WheelCollider::radius);
    t.field("suspension_distance", &WheelCollider::suspension_distance);
    t.field("steer", &WheelCollider::steer);
    t.field("drive", &WheelCollider::drive);
}

}  // namespace engine
