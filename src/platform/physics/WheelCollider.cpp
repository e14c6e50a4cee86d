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
    // A wheel's ray is cast over radius and travel: kilometres of it never end in the terrain.
    t.field("radius", &WheelCollider::radius).range(0.05, 5);
    t.field("suspension_distance", &WheelCollider::suspension_distance).range(0, 5);
    t.field("steer", &WheelCollider::steer);
    t.field("drive", &WheelCollider::drive);
    t.field("grip", &WheelCollider::grip).range(0, 10);
    t.field("spring", &WheelCollider::spring).range(0.01, 100);
}

}  // namespace engine
