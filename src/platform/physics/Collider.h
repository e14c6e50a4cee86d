#pragma once
// Base of every collider: solid or a trigger volume, offset from its object.
// A collider on an object with a RigidBody (or below one) is part of that body;
// any other collider is static scenery or a fixed trigger volume.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class Collider : public Component {
public:
    bool is_trigger = false;
    Vec3 center{0, 0, 0};  // in the object's own frame
    float friction = 0.6f;
    float bounciness = 0.0f;
};

}  // namespace engine
