#pragma once
// Chase camera configuration of the vehicle package: distance and height
// behind its vehicle. It sits on the vehicle object; the camera rig reads it.
#include "platform/scene/Component.h"

namespace engine {

class DriveCamera : public Component {
public:
    float distance = 8.0f;
    float height = 5.0f;
};

}  // namespace engine
