#pragma once
// A high view of a vehicle: it sits `height` above and `back` behind its
// target and looks down at it. With `follow_heading` it turns after the
// vehicle slowly, so the map does not spin with every steering correction;
// without it north stays up.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace engine {

class TopDownCamera : public Component {
public:
    Ref<GameObject> target;  // empty: the object this camera hangs under
    float height = 22.0f;
    float back = 14.0f;
    bool follow_heading = true;
    float heading_smoothing = 0.8f;  // per second

    void on_enable() override;
    void late_frame() override;

private:
    bool placed_ = false;
    float yaw_ = 0;  // radians
};

}  // namespace engine
