#pragma once
// The driving camera rig: follows the player's vehicle (or the walker on foot)
// from behind, at the distance and height of that vehicle's DriveCamera, and
// never below the terrain. It keeps up with the target's position at once and
// trails its heading, so a turn swings the view round gently instead of
// cutting the camera in toward the inside of the turn.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace engine {

class ChaseCamera : public Component {
public:
    Ref<GameObject> target;          // empty: whatever the player moves now
    float smoothing = 4.0f;          // per second, for changes of distance and height
    float heading_smoothing = 2.5f;  // per second; higher swings round faster after a turn
    float look_height = 1.5f;        // the point looked at, above the target's origin
    float clearance = 0.5f;          // kept above the terrain

    void late_frame() override;
    // Jumps to the resting place behind the target at once.
    void snap();

private:
    bool place(bool smooth);
    bool placed_ = false;
    float yaw_ = 0;  // radians, the heading the camera looks along now
    float distance_ = 0, height_ = 0;
};

}  // namespace engine
