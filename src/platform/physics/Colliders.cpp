// Scene registration of the collider components (their shapes are built by
// the physics service).
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/scene/Registry.h"

namespace engine {

// The four inherited fields name their value type because &BoxCollider::is_trigger has the type
// bool Collider::*, a pointer to a member of the base; size is declared in BoxCollider itself, so
// its type is left to deduction. A field added to Collider has to be added to all five blocks
// below to be registered for every shape.
REGISTER_COMPONENT(BoxCollider) {
    t.field<bool>("is_trigger", &BoxCollider::is_trigger);
    t.field<Vec3>("center", &BoxCollider::center);
    t.field<float>("friction", &BoxCollider::friction);
    t.field<float>("bounciness", &BoxCollider::bounciness);
    t.field("size", &BoxCollider::size);
}

REGISTER_COMPONENT(SphereCollider) {
    t.field<bool>("is_trigger", &SphereCollider::is_trigger);
    t.field<Vec3>("center", &SphereCollider::center);
    t.field<float>("friction", &SphereCollider::friction);
    t.field<float>("bounciness", &SphereCollider::bounciness);
    t.field("radius", &SphereCollider::radius);
}

REGISTER_COMPONENT(CapsuleCollider) {
    t.field<bool>("is_trigger", &CapsuleCollider::is_trigger);
    t.field<Vec3>("center", &CapsuleCollider::center);
    t.field<float>("friction", &CapsuleCollider::friction);
    t.field<float>("bounciness", &CapsuleCollider::bounciness);
    t.field("radius", &CapsuleCollider::radius);
    // The height includes both caps: with radius 0.5 and height 2 the straight part between them
    // is 1 long.
    t.field("height", &CapsuleCollider::height);
    // An axis index from 0 to 2; registration itself does not check the range.
    t.field("direction", &CapsuleCollider::direction);
}

REGISTER_COMPONENT(MeshCollider) {
    t.field<bool>("is_trigger", &MeshCollider::is_trigger);
    t.field<Vec3>("center", &MeshCollider::center);
    t.field<float>("friction", &MeshCollider::friction);
    t.field<float>("bounciness", &MeshCollider::bounciness);
    // Stored as a name, so the mesh is looked up when the shape is built; size also serves as the
    // box used when that lookup fails.
    t.field("mesh", &MeshCollider::mesh);
    t.field("size", &MeshCollider::size);
}

REGISTER_COMPONENT(TerrainCollider) {
    t.field<bool>("is_trigger", &TerrainCollider::is_trigger);
    t.field<Vec3>("center", &TerrainCollider::center);
    t.field<float>("friction", &TerrainCollider::friction);
    t.field<float>("bounciness", &TerrainCollider::bounciness);
    t.field("terrain", &TerrainCollider::terrain);
}

}  // namespace engine
