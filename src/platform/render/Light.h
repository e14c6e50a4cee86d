#pragma once
// A light shining along its object's forward (+Z). The first active
// directional one is the sun; without one the scene gets ambient light only.
// A spot lamp (a vehicle's headlamp) lights a cone out to `range` metres and
// shines only as much as the scene is dark, so lamps that are on by day show
// at night; the renderer takes the few nearest the camera.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool spot = false;
    float range = 30;       // metres, spot lamps only
    float spot_angle = 50;  // degrees across the cone, spot lamps only
};

}  // namespace engine
