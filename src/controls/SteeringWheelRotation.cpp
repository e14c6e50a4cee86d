#include "controls/SteeringWheelRotation.h"

#include "platform/scene/Registry.h"

namespace {

void set_wheel_yaw(engine::GameObject& wheel, float yaw) {
    const engine::Vec3 e = wheel.euler_angles();
    wheel.set_euler_angles({e.x, yaw, e.z});
}

}  // namespace

// A missing wheel skips its own step (one error line).
void SteeringWheelRotation::frame() {
    const float a = steeringWheelRotationAmount;
    engine::GameObject& self = object();
    const engine::Vec3 e = self.euler_angles();
    self.set_euler_angles({e.x, e.y, -a});
    const float yaw = wheelRotationDampening * a;
    set_wheel_yaw(*frontLeftWheel, yaw);
    set_wheel_yaw(*frontRightWheel, yaw);
}

REGISTER_COMPONENT(SteeringWheelRotation) {
    t.field("steeringWheelRotationAmount", &SteeringWheelRotation::steeringWheelRotationAmount);
    t.field("wheelRotationDampening", &SteeringWheelRotation::wheelRotationDampening);
    t.field("frontLeftWheel", &SteeringWheelRotation::frontLeftWheel);
    t.field("frontRightWheel", &SteeringWheelRotation::frontRightWheel);
}
