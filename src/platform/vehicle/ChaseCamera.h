#pragma once
// The driving camera rig: follows the player's vehicle (or the walker on foot)
// from behind, at the distance and height of that vehicle's DriveCamera,
// smoothed, and never below the terrain.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace engine {

class ChaseCamera : public Component {
public:
    Ref<GameObject> target;    // empty: whatever the player moves now
    float smoothing = 4.0f;    // per second; higher follows more tightly
    float look_height = 1.5f;  // the point looked at, above the target's origin
    float clearance = 0.5f;    // kept above the terrain

    void late_frame() override;
    // Jumps to the resting place behind the target at once.
    void snap();

private:
    bool place(bool smooth);
    bool placed_ = false;
};

}  // namespace engine
