#pragma once
// A wheel of a vehicle: steering angle in degrees, ground contact.
#include "platform/scene/Component.h"

namespace engine {

class WheelCollider : public Component {
public:
    float radius = 0.5f;
    float suspension_distance = 0.3f;
    bool steer = false;  // front wheels steer
    bool drive = true;   // gets engine torque
    // The tyre's grip as a share of its vehicle's wheel_friction: a tractor's
    // narrow front tyres let go before its big rear ones, so it runs wide.
    float grip = 1.0f;
    // Its spring as a share of its vehicle's suspension_stiffness: a
    // tractor's small front tyres give more than its big rear ones.
    float spring = 1.0f;

    float steer_angle() const { return steer_angle_; }
    void set_steer_angle(float degrees);
    bool is_grounded() const;

    // Written by the vehicle after each physics step.
    void set_grounded(bool on) { grounded_ = on; }

protected:
    float steer_angle_ = 0;
    bool grounded_ = false;
};

}  // namespace engine
