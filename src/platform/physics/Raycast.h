#pragma once
// Rays through the physics world (cameras, the autopilot, game code).
#include "platform/math/Math.h"

namespace engine {

class GameObject;

struct RaycastHit {
    GameObject* object = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

// The nearest solid collider along the ray (triggers are passed through).
// False when nothing is hit or no physics service runs.
bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit);

}  // namespace engine
