#pragma once
// The on-foot character: a capsule body moved by the walking joystick (y walks
// forward and back, x turns). It needs a RigidBody on its object, so trigger
// volumes see it; a frozen body stands still.
#include "platform/scene/Component.h"

namespace engine {

class Walker : public Component {
public:
    float speed = 3.0f;         // m/s at full stick
    float turn_speed = 120.0f;  // degrees/s at full stick
    bool player = true;         // takes the player's walking input

    void wake() override;
    void fixed_step() override;
};

}  // namespace engine
