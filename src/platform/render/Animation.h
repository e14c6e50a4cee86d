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

    // Restarts from the first key each time it is enabled.
    void on_enable() override;
    void frame() override;
    // Seconds played since enabled.
    float time() const { return time_; }
    // Applies the pose at t seconds.
    void sample(float t);

private:
    float time_ = 0;
};

}  // namespace engine
