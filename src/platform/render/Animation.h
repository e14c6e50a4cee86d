#pragma once
// A simple keyframed transform animation; it plays while enabled.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class Animation : public Component {
public:
    std::vector<Vec3> positions;  // local positions, one per key
    std::vector<Vec3> rotations;  // local Euler angles, one per key
    float duration = 1.0f;        // seconds from first to last key
    bool loop = false;
};

}  // namespace engine
