#include "controls/SteeringWheelRotation.h"

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

namespace {

// The yaw is the wheel's own against the vehicle it hangs on (its parent), so
// the wheels point the same way relative to the vehicle whatever its heading.
void set_wheel_yaw(engine::GameObject* wheel, float yaw, const char* field) {
    if (!wheel) {
        engine::log::error(std::string("SteeringWheelRotation: ") + field + " is not set");
        return;
    }
    const engine::Vec3 e = wheel->local_euler_angles();
    wheel->set_local_euler_angles({e.x, yaw, e.z});
}

}  // namespace

void SteeringWheelRotation::frame() {
    const float a = steeringWheelRotationAmount;
    engine::GameObject& self = object();
    const engine::Vec3 e = self.euler_angles();
    self.set_euler_angles({e.x, e.y, -a});
    const float yaw = wheelRotationDampening * a;
    set_wheel_yaw(frontLeftWheel.get(), yaw, "frontLeftWheel");
    set_wheel_yaw(frontRightWheel.get(), yaw, "frontRightWheel");
}

void SteeringWheelRotation::SetAmount(float degrees) { steeringWheelRotationAmount = degrees; }

REGISTER_COMPONENT(SteeringWheelRotation) {
    t.field("steeringWheelRotationAmount", &SteeringWheelRotation::steeringWheelRotationAmount);
    t.field("wheelRotationDampening", &SteeringWheelRotation::wheelRotationDampening);
    t.field("frontLeftWheel", &SteeringWheelRotation::frontLeftWheel);
    t.field("frontRightWheel", &SteeringWheelRotation::frontRightWheel);
    t.op("SetAmount", &SteeringWheelRotation::SetAmount);
}
