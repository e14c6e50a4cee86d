/*
 * Declares a collider described by one radius, before object scale.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
};

}  // namespace engine
