#pragma once
// A flat field with the physics service, and scripted driving.
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"

namespace test {

struct VehicleTest : PhysicsTest {
    // Holds the script input for `seconds` of game time.
    void drive(float throttle, float steer, double seconds, float brake = 0) {
        engine::vehicle::DriveInput in;
        in.throttle = throttle;
        in.steer = steer;
        in.brake = brake;
        engine::vehicle::set_input(engine::vehicle::InputSource::Script, in);
        frames(long(seconds * 60 + 0.5));
    }
    static float speed(engine::GameObject* v) {
        return v->get_component<engine::VehicleController>()->speed_kmh();
    }
    static float heading(engine::GameObject* v) {
        engine::Vec3 f = v->forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
};

}  // namespace test
