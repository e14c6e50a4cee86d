#pragma once
// Driving and walking input of the player, fed by several sources (keyboard,
// gamepad, on-screen controls, tilt, scripts, the autopilot) and read by the
// player's vehicle or walker each physics step.
#include <optional>

#include "platform/math/Math.h"

namespace engine::vehicle {

enum class InputSource { Keyboard, Gamepad, Touch, Tilt, Script, Autopilot, Slider, Count };

struct DriveInput {
    float throttle = 0;  // -1 (reverse) .. 1 (full forward)
    float steer = 0;     // -1 (left) .. 1 (right)
    float brake = 0;     // 0 .. 1
    // The reverse pedal brakes as hard as the brake (the touch BRAKE button),
    // and still reverses once stopped.
    bool hard_pedal = false;
    Vec2 walk{0, 0};  // on-foot joystick, x right, y forward
    // The front wheels' angle itself, in degrees (positive to the right): the
    // slider steers so, with no ramp and no limit by speed.
    std::optional<float> steer_angle;
};

void set_input(InputSource src, const DriveInput& in);
void clear_input(InputSource src);
// What one source set last (zero for an unknown source).
DriveInput input_of(InputSource src);
// Per axis, the source with the largest magnitude wins; the angle is the
// largest of the sources that give one, none when none does.
DriveInput combined_input();

}  // namespace engine::vehicle
