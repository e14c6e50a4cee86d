#pragma once
// The body of a vehicle (its model above the wheels) leaning on its mounts:
// out of a turn with the sideways pull, nose down under braking and up when
// it pulls away, as the player sees a tractor do from the chase camera. Only
// the picture leans, on top of the physics body's own roll on its tyres, so
// the sideways share is small.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace engine {

class BodyLean : public Component {
public:
    Ref<GameObject> body;              // the model that leans, a child of the vehicle
    float roll_degrees_per_g = 2.0f;   // sideways
    float pitch_degrees_per_g = 4.0f;  // along
    float max_degrees = 8.0f;
    float smoothing = 6.0f;  // per second: the springs take a moment to settle

    void frame() override;
    float roll() const { return roll_; }    // degrees now, positive leaning left
    float pitch() const { return pitch_; }  // degrees now, positive nose down

private:
    bool seen_ = false;
    float last_speed_ = 0;
    float roll_ = 0, pitch_ = 0;
    Quat rest_{1, 0, 0, 0};  // the body's own turn, kept under the lean
};

}  // namespace engine
