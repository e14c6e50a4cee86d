/*
 * Turns a collider component into a Bullet shape plus its pose in the object's frame. build_shape
 * picks the branch by the collider's dynamic type, and the helpers put each shape and the data it
 * refers to into the caller's OwnedShape. The returned pointer is borrowed from there, so the
 * OwnedShape must outlive any use of it. Setting its root is left to the caller.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Mesh.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/TerrainShape.h"
#include "platform/scene/GameObject.h"

namespace engine::physics {

namespace {

// Smallest half extent or radius, so that a zero size or scale still gives a shape with some
// thickness.
constexpr float kMinExtent = 0.005f;

// The returned pointer stays valid as parts grows, because the vector moves the unique_ptrs and
// not the shapes.
template <class S, class... A>
btCollisionShape* keep(OwnedShape& own, A&&... args) {
    own.parts.push_back(std::make_unique<S>(std::forward<A>(args)...));
    return own.parts.back().get();
}

// The absolute value lets mirrored (negative) scales work. Size (2, 0, 4) at scale 1 gives (1,
// 0.005, 2).
Vec3 half_extents(Vec3 size, Vec3 scale) { return glm::max(glm::abs(size * scale) * 0.5f, Vec3(kMinExtent)); }

float max_abs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

btCollisionShape* capsule(OwnedShape& own, int axis, float radius, float height) {
    radius = std::max(radius, kMinExtent);
    // height counts both round caps, while Bullet wants only the distance between the cap centres.
    // Radius 0.5 and height 2 give 1; height 0.8 gives 0, which is a sphere.
    float cyl = std::max(height - 2 * radius, 0.0f);
    if (axis == 0) return keep<btCapsuleShapeX>(own, radius, cyl);
    if (axis == 2) return keep<btCapsuleShapeZ>(own, radius, cyl);
    return keep<btCapsuleShape>(own, radius, cyl);
}

// A mesh from the model files: its triangles, or its hull on a body.
btCollisionShape* model(const MeshCollider& m, Vec3 scale, bool on_body, OwnedShape& own) {
    auto data = render::find_mesh(m.mesh);
    if (!data || data->vertices.size() < 3) return nullptr;
    // Bullet's triangle mesh shape is meant for static geometry only, so a body gets the convex
    // hull, which fills in hollows.
    if (on_body) {
        auto* hull = new btConvexHullShape();
        own.parts.emplace_back(hull);
        // The false puts off the bounding box update, which then runs once after the last point
        // instead of for each one.
        for (const auto& v : data->vertices) hull->addPoint(to_bt(v.position * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    own.triangles = std::make_unique<btTriangleMesh>();
    const auto& vs = data->vertices;
    // Each three consecutive vertices form one triangle. Leftovers are ignored: 7 vertices give 2
    // triangles.
    for (size_t i = 0; i + 2 < vs.size(); i += 3)
        own.triangles->addTriangle(to_bt(vs[i].position * scale), to_bt(vs[i + 1].position * scale),
                                   to_bt(vs[i + 2].position * scale));
    // The shape reads the triangles through this pointer, so own.triangles must stay alive as long
    // as the shape does.
    return keep<btBvhTriangleMeshShape>(own, own.triangles.get(), true);
}

btCollisionShape* primitive(const MeshCollider& m, Vec3 scale, bool on_body, OwnedShape& own) {
    Vec3 s = m.size * scale;
    if (m.mesh == "Sphere") return keep<btSphereShape>(own, std::max(0.5f * max_abs(s), kMinExtent));
    if (m.mesh == "Capsule")
        return capsule(own, 1, 0.5f * std::max(std::fabs(s.x), std::fabs(s.z)), 2.0f * std::fabs(s.y));
    if (m.mesh == "Cylinder") return keep<btCylinderShape>(own, to_bt(half_extents(Vec3(1, 2, 1), s)));
    if (m.mesh == "Plane") return keep<btBoxShape>(own, to_bt(half_extents(Vec3(10, 0.02f, 10), s)));
    if (m.mesh == "Quad") return keep<btBoxShape>(own, to_bt(half_extents(Vec3(1, 1, 0.02f), s)));
    // When the mesh is not found or has under three vertices, model returns null and the box below
    // is used instead.
    if (m.mesh != "Cube" && !m.mesh.empty())
        if (btCollisionShape* shape = model(m, scale, on_body, own)) return shape;
    return keep<btBoxShape>(own, to_bt(half_extents(Vec3(1), s)));
}

btCollisionShape* heightfield(const TerrainCollider& tc, OwnedShape& own, btTransform& local) {
    const Terrain* t = tc.terrain.get();
    // A collider with no terrain assigned uses the Terrain on its own object.
    if (!t) t = tc.object().get_component<Terrain>();
    if (!t) {
        log::error("TerrainCollider on " + tc.object().path() + ": no Terrain");
        return nullptr;
    }
    const auto& h = t->heights();
    // The samples form a square grid, so its side is the root of the count: 16641 samples give
    // 129.
    int res = int(std::lround(std::sqrt(double(h.size()))));
    if (res < 2 || t->size.x <= 0 || t->size.z <= 0) {
        log::error("TerrainCollider on " + tc.object().path() + ": the terrain has no usable heights");
        return nullptr;
    }
    float top = std::max(t->size.y, kMinExtent);
    own.heights.resize(h.size());
    for (size_t i = 0; i < h.size(); ++i) own.heights[i] = h[i] * t->size.y;
    // The shape is handed a pointer into own.heights, so that vector must not be resized from here
    // on.
    auto* shape = new TerrainShape(res, own.heights.data(), top);
    own.parts.emplace_back(shape);
    // res samples span res - 1 cells: 129 samples over 256 m lie 2 m apart. Y stays 1 because the
    // heights are already in metres.
    shape->setLocalScaling(btVector3(t->size.x / float(res - 1), 1.0f, t->size.z / float(res - 1)));
    // Bullet centres a heightfield on its bounds; the terrain's object is its corner.
    Vec3 corner = t->object().position() - tc.object().position();
    local.setIdentity();
    // Replaces the offset build_shape set from the collider's center. With the corner at the
    // origin and size (200, 50, 200), the shape sits at (100, 25, 100).
    local.setOrigin(to_bt(corner + Vec3(t->size.x * 0.5f, top * 0.5f, t->size.z * 0.5f)));
    return shape;
}

}  // namespace

// Multiplies axis by axis and leaves rotations out: (2, 1, 1) under (3, 1, 1) gives (6, 1, 1).
Vec3 world_scale(const GameObject& obj) {
    Vec3 s(1);
    for (const GameObject* o = &obj; o; o = o->parent()) s *= o->local_scale();
    return s;
}

btCollisionShape* build_shape(const Collider& c, Vec3 scale, bool on_body, OwnedShape& own,
                              btTransform& local) {
    local.setIdentity();
    local.setOrigin(to_bt(c.center * scale));
    if (auto* tc = dynamic_cast<const TerrainCollider*>(&c)) return heightfield(*tc, own, local);
    if (auto* b = dynamic_cast<const BoxCollider*>(&c))
        return keep<btBoxShape>(own, to_bt(half_extents(b->size, scale)));
    // A Bullet sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale
    // (1, 3, 2) becomes 1.5.
    if (auto* s = dynamic_cast<const SphereCollider*>(&c))
        return keep<btSphereShape>(own, std::max(std::fabs(s->radius) * max_abs(scale), kMinExtent));
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        int axis = std::clamp(cap->direction, 0, 2);
        float along = std::fabs(scale[axis]);
        // The modulo picks the two axes across the capsule. For direction 1, scale (2, 3, 1),
        // radius 0.5 and height 2, across is 2 and along is 3, so the capsule gets radius 1 and
        // height 6.
        float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
        return capsule(own, axis, std::fabs(cap->radius) * across, std::fabs(cap->height) * along);
    }
    if (auto* m = dynamic_cast<const MeshCollider*>(&c)) return primitive(*m, scale, on_body, own);
    log::error("collider " + c.type_name() + " on " + c.object().path() + " has no shape");
    return nullptr;
}

}  // namespace engine::physics
