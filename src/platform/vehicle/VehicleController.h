#pragma once
// The vehicle package's controller: engine torque, brakes, top speed.
#include "platform/scene/Component.h"

namespace engine {

class VehicleController : public Component {
public:
    float engine_torque = 3000.0f;  // the game may write it (level tuning)
    float brake_torque = 6000.0f;
    float max_speed_kmh = 30.0f;
    float max_steer_degrees = 35.0f;
    bool player = true;  // takes the player's input when active

    float speed_kmh() const;
};

}  // namespace engine
