#pragma once
// Bullet shapes of the collider components (platform code only).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine::physics {

// A shape and everything it points into; Bullet does not own any of it.
struct OwnedShape {
    std::unique_ptr<btTriangleMesh> triangles;  // a static mesh collider's triangles
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<float> heights;  // heightfield samples in metres
    btCollisionShape* root = nullptr;
};

// The shape of one collider at the given object scale, and its pose in its
// object's frame. Null (with one error line) when the collider cannot be built.
// A mesh collider is its mesh's triangles as static scenery and the mesh's
// convex hull on a moving body.
btCollisionShape* build_shape(const Collider& c, Vec3 scale, bool on_body, OwnedShape& own,
                              btTransform& local);

// Product of the local scales from the object up to the scene root.
Vec3 world_scale(const GameObject& obj);

}  // namespace engine::physics
