#pragma once
// Chase camera configuration of the vehicle package: distance and height
// behind its vehicle. It sits on the vehicle object; the camera rig reads it.
#include "platform/scene/Component.h"

namespace engine {

class DriveCamera : public Component {
public:
    float distance = 8.0f;
    float height = 5.0f;
    // While it tows a car or a trailer the camera sits at least this far back
    // and this high, so the hitch, what it tows and the road ahead stay in view.
    float towing_distance = 12.0f;
    float towing_height = 7.0f;
};

}  // namespace engine
