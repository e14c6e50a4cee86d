/*
 * Checks mesh geometry by computing on the vertices instead of comparing them with stored data.
 * Vertices are read three at a time as one triangle, and the signed volume of the whole tells both
 * the size and the winding. The primitives come from make_primitive, while find_mesh is tested for
 * lookup by name and for loading a model file. The lookup test also reads the engine's log, which
 * it clears first.
 */
#include "platform/assets/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/Log.h"

using engine::Vec3;
using namespace engine::render;

namespace {

// Positive when the faces wind outwards (cross(b - a, c - a) points out).
float signed_volume(const MeshData& m) {
    float v = 0;
    // Each triangle spans a tetrahedron with the origin, whose signed volume is dot(a, cross(b,
    // c)) / 6. For a unit cube about the origin each of the 12 triangles gives 1/12, so the sum is
    // 1; wound the other way it would be -1. The sum is meaningful just for closed meshes, and no
    // vertices give 0.
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3)
        v += glm::dot(m.vertices[i].position,
                      glm::cross(m.vertices[i + 1].position, m.vertices[i + 2].position)) /
             6;
    return v;
}

}  // namespace

// Closed primitives face outwards (so back-face culling keeps the outside),
// fit their documented unit size, and stay low-poly.
TEST(Primitives, AreClosedOutwardFacingAndUnitSized) {
    struct Case {
        const char* name;
        float min_volume, max_volume;
        int max_triangles;
    };
    // The upper limits of the round shapes lie just above the exact solids of width and height 1:
    // pi/6 = 0.524 for the sphere, pi/4 = 0.785 for the cylinder, pi/12 = 0.262 for the cone. Flat
    // facets cut inside the curve, so the meshes come out a little smaller.
    const Case cases[] = {
        {"cube", 0.999f, 1.001f, 12}, {"sphere", 0.40f, 0.53f, 200}, {"cylinder", 0.70f, 0.80f, 60},
        {"cone", 0.23f, 0.27f, 40},   {"ring", 0.03f, 0.07f, 300},   {"arrow", 0.03f, 0.1f, 40},
        {"wheel", 0.08f, 0.35f, 300}, {"tyre", 0.08f, 0.35f, 800},   {"bevel", 0.9f, 0.999f, 60},
        {"arch", 0.05f, 0.1f, 120},
    };
    for (const Case& c : cases) {
        auto m = make_primitive(c.name);
        ASSERT_TRUE(m) << c.name;
        float v = signed_volume(*m);
        // The lower limits are positive, so a mesh wound inwards fails here with its negative
        // volume.
        EXPECT_GT(v, c.min_volume) << c.name;
        EXPECT_LT(v, c.max_volume) << c.name;
        EXPECT_LE(int(m->triangle_count()), c.max_triangles) << c.name;
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(m->bounds_min[a], -0.5001f) << c.name;
            EXPECT_LE(m->bounds_max[a], 0.5001f) << c.name;
        }
    }
}

// The round primitives carry a coarse copy of the same size, closed and
// facing outwards, with fewer faces.
TEST(Primitives, RoundShapesHaveACoarseCopyOfTheSameShape) {
    for (const char* name : {"sphere", "cylinder", "cone", "arch"}) {
        auto m = make_primitive(name);
        ASSERT_TRUE(m && m->coarse) << name;
        const MeshData& c = *m->coarse;
        EXPECT_LT(c.triangle_count(), m->triangle_count()) << name;
        // Fewer facets cut off more of the curve, so the copy must be smaller, but by less than 30
        // percent. This also checks its winding, as an inward copy would have a negative volume.
        EXPECT_GT(signed_volume(c), 0.7f * signed_volume(*m)) << name;
        EXPECT_LT(signed_volume(c), signed_volume(*m)) << name;
        EXPECT_NEAR(c.radius, m->radius, 0.05f) << name;
    }
    EXPECT_FALSE(make_primitive("cube")->coarse);
}

TEST(Primitives, PlaneRingAndArrowFaceTheDocumentedWays) {
    auto plane = make_primitive("plane");
    for (auto& v : plane->vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
    auto ring = make_primitive("ring");
    EXPECT_LT(ring->bounds_max.z - ring->bounds_min.z, 0.2f) << "a ring is driven through along Z";
    EXPECT_NEAR(ring->bounds_max.x - ring->bounds_min.x, 1.0f, 0.02f);
    auto arrow = make_primitive("arrow");
    // Finds the vertex farthest along z. Its x of 0 shows that it is the point of the arrow and
    // not a corner of a blunt end.
    auto tip = std::max_element(arrow->vertices.begin(), arrow->vertices.end(),
                                [](const Vertex& a, const Vertex& b) { return a.position.z < b.position.z; });
    EXPECT_NEAR(tip->position.z, 0.5f, 1e-5f);
    EXPECT_NEAR(tip->position.x, 0.0f, 1e-5f) << "the arrow points along +Z";
}

TEST(Meshes, NamesIgnoreLetterCaseAndUnknownNamesLogOnce) {
    EXPECT_EQ(find_mesh("Cube"), find_mesh("cube"));
    // Drops earlier lines, so the count below covers these lookups alone: two failures, one line.
    engine::log::clear();
    EXPECT_FALSE(find_mesh("Teapot"));
    EXPECT_FALSE(find_mesh("Teapot"));
    EXPECT_EQ(std::count(engine::log::lines().begin(), engine::log::lines().end(), "unknown mesh \"Teapot\""),
              1);
    EXPECT_FALSE(find_mesh("missing.gltf"));
}

// glTF is right-handed: after mirroring x into the game's left-handed world
// the faces must still wind outwards, and the file's colours come along.
TEST(Meshes, GltfModelsLoadWithOutwardFacesAndTheirColours) {
    auto tree = find_mesh("tree.gltf");
    ASSERT_TRUE(tree);
    EXPECT_GT(tree->triangle_count(), 20u);
    EXPECT_NEAR(tree->bounds_max.y, 3.4f, 1e-4f);
    // Faces pointing nearly straight up or down are left out, because their outward direction
    // cannot be judged in the xz plane.
    int outward = 0, sideways = 0;
    bool brown = false, green = false;
    for (size_t i = 0; i + 2 < tree->vertices.size(); i += 3) {
        const Vertex& a = tree->vertices[i];
        Vec3 centre = (a.position + tree->vertices[i + 1].position + tree->vertices[i + 2].position) / 3.0f;
        if (std::abs(a.normal.y) < 0.9f) {
            ++sideways;
            // Takes the y axis as the middle of the tree: a side face is outward when its normal
            // points away from that axis.
            if (a.normal.x * centre.x + a.normal.z * centre.z > 0) ++outward;
        }
        brown |= a.color.r > a.color.g;
        green |= a.color.g > a.color.r + 0.2f;
    }
    EXPECT_EQ(outward, sideways);
    EXPECT_TRUE(brown && green);
}
