#pragma once
// A collider shaped after a named mesh. The built-in primitives ("Cube",
// "Sphere", "Capsule", "Cylinder", "Plane", "Quad") have exact shapes of
// `size`; a model mesh collides with its triangles as scenery and with its
// convex hull on a moving body; a mesh that cannot be found is a box of `size`.
#include <string>

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::string mesh = "Cube";
    Vec3 size{1, 1, 1};
};

}  // namespace engine
