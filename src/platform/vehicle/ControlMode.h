#pragma once
// The vehicle package's global mobile control mode; lives for the run.
namespace engine::vehicle {

enum ControlMode { TouchButtons = 0, Tilt = 1, SteeringWheel = 2 };

int control_mode();
void set_control_mode(int mode);

}  // namespace engine::vehicle
