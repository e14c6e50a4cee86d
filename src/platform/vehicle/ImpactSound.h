#pragma once
// A knock when its body lands on something: on a new contact, the source
// on the same object plays its clip once, louder the faster the two met; a
// load set down, or riding along on a moving bed, stays quiet.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class ImpactSound : public Component {
public:
    float min_speed = 1.0f;   // m/s below which a contact makes no sound
    float full_speed = 5.0f;  // m/s at which it plays at the source's volume
    float gap = 0.25f;        // seconds between two knocks of one body

    void fixed_step() override;
    void collision_enter(GameObject& other) override;

private:
    double last_ = -1e9;
    // The body's velocity over the last two steps: a contact is reported
    // once the solver has already stopped it.
    Vec3 velocity_{0}, before_{0};
};

}  // namespace engine
