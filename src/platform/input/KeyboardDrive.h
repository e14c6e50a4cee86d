#pragma once
// Which driving keys are down, and the drive input they make. Pure code.
#include "platform/vehicle/DriveInput.h"

namespace engine::input {

struct KeyboardDrive {
    bool up = false, down = false, left = false, right = false, brake = false;
    bool lean_left = false, lean_right = false;

    vehicle::DriveInput drive() const;
};

// Tilt steering from keys: eases toward the held side, back to level when
// neither (or both) is held. `tilt` is -1..1.
float ease_tilt(float tilt, bool lean_left, bool lean_right, float dt);

// Steering from an accelerometer's sideways gravity (m/s^2): a phone turned
// about 30 degrees steers fully.
float tilt_from_gravity(float sideways);

}  // namespace engine::input
