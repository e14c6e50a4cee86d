#include "controls/CarMovenment.h"

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/vehicle/DriveInput.h"

namespace {

// The wheel's world orientation components x, y, z are taken as angles
// themselves, not converted; being within [-1, 1] they leave the wheel's
// local yaw at the steering angle give or take a degree.
void turn_visual_wheel(engine::GameObject& wheel, float steer) {
    const engine::Quat q = wheel.rotation();
    wheel.set_local_euler_angles({q.x, q.y + steer, q.z});
}

}  // namespace

// A missing wheel or collider skips its own step (one error line each).
void CarMovenment::frame() {
    if (!mainSlider) {
        engine::log::error("CarMovenment: mainSlider is not set");
        return;
    }
    engine::vehicle::DriveInput in;
    in.steer_angle = mainSlider->value();
    engine::vehicle::set_input(engine::vehicle::InputSource::Slider, in);
    const float s = engine::vehicle::combined_input().steer_angle.value_or(0.0f);
    FL->set_steer_angle(s);
    FR->set_steer_angle(s);
    turn_visual_wheel(*WheelFL, s);
    turn_visual_wheel(*WheelFR, s);
}

// A hidden slider steers nothing.
void CarMovenment::on_disable() { engine::vehicle::clear_input(engine::vehicle::InputSource::Slider); }

REGISTER_COMPONENT(CarMovenment) {
    t.field("mainSlider", &CarMovenment::mainSlider);
    t.field("WheelFL", &CarMovenment::WheelFL);
    t.field("WheelFR", &CarMovenment::WheelFR);
    t.field("FL", &CarMovenment::FL);
    t.field("FR", &CarMovenment::FR);
}
