#pragma once
// A directional light shining along its object's forward (+Z). The first
// active one lights the scene; without one the scene gets ambient light only.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
};

}  // namespace engine
