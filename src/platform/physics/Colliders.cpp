// Scene registration of the collider components (their shapes are built by
// the physics service).
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/scene/Registry.h"

namespace engine {

namespace {
// Shapes and offsets in metres: beyond this Bullet's queries lose their precision.
constexpr double kFar = 1e4;
// Bullet multiplies the frictions of the two touching bodies, so 0.6 against 0.6 gives 0.36, and
// it clamps the product to 10 as well.
constexpr double kMaxFriction = 10;
}  // namespace

// The first four fields are inherited, so &BoxCollider::center is a Vec3 Collider::* and the value
// type is spelled out. size is BoxCollider's own member, and its type follows from the pointer.
REGISTER_COMPONENT(BoxCollider) {
    t.field<bool>("is_trigger", &BoxCollider::is_trigger);
    t.field<Vec3>("center", &BoxCollider::center).range(-kFar, kFar);
    t.field<float>("friction", &BoxCollider::friction).range(0, kMaxFriction);
    // Bullet multiplies the two restitutions as well, so the default of 0 on one side keeps a
    // contact from bouncing whatever the other side has.
    t.field<float>("bounciness", &BoxCollider::bounciness).range(0, 1);
    t.field("size", &BoxCollider::size).range(0, kFar);
}

REGISTER_COMPONENT(SphereCollider) {
    t.field<bool>("is_trigger", &SphereCollider::is_trigger);
    t.field<Vec3>("center", &SphereCollider::center).range(-kFar, kFar);
    t.field<float>("friction", &SphereCollider::friction).range(0, kMaxFriction);
    t.field<float>("bounciness", &SphereCollider::bounciness).range(0, 1);
    t.field("radius", &SphereCollider::radius).range(0, kFar);
}

REGISTER_COMPONENT(CapsuleCollider) {
    t.field<bool>("is_trigger", &CapsuleCollider::is_trigger);
    t.field<Vec3>("center", &CapsuleCollider::center).range(-kFar, kFar);
    t.field<float>("friction", &CapsuleCollider::friction).range(0, kMaxFriction);
    t.field<float>("bounciness", &CapsuleCollider::bounciness).range(0, 1);
    t.field("radius", &CapsuleCollider::radius).range(0, kFar);
    // Measured over the caps: a height of 2 with a radius of 0.5 leaves a straight part of 1
    // between them.
    t.field("height", &CapsuleCollider::height).range(0, kFar);
    // An index into the object's axes, so the whole numbers 0, 1 and 2 are the valid values and
    // both ends of the range count.
    t.field("direction", &CapsuleCollider::direction).range(0, 2);
}

REGISTER_COMPONENT(MeshCollider) {
    t.field<bool>("is_trigger", &MeshCollider::is_trigger);
    t.field<Vec3>("center", &MeshCollider::center).range(-kFar, kFar);
    t.field<float>("friction", &MeshCollider::friction).range(0, kMaxFriction);
    t.field<float>("bounciness", &MeshCollider::bounciness).range(0, 1);
    t.field("mesh", &MeshCollider::mesh);
    t.field("size", &MeshCollider::size).range(0, kFar);
}

REGISTER_COMPONENT(TerrainCollider) {
    t.field<bool>("is_trigger", &TerrainCollider::is_trigger);
    t.field<Vec3>("center", &TerrainCollider::center).range(-kFar, kFar);
    t.field<float>("friction", &TerrainCollider::friction).range(0, kMaxFriction);
    t.field<float>("bounciness", &TerrainCollider::bounciness).range(0, 1);
    t.field("terrain", &TerrainCollider::terrain);
}

}  // namespace engine
