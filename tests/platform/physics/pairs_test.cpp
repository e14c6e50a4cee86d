// Trigger overlap tests and scenery that code moves.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/PairDispatcher.h"
#include "platform/physics/Raycast.h"
#include "platform/physics/TerrainShape.h"

using engine::GameObject;
using engine::Vec3;

namespace {

btTransform pose(btVector3 at, btVector3 axis = {0, 1, 0}, float degrees = 0) {
    return btTransform(btQuaternion(axis, degrees * SIMD_PI / 180), at);
}

// A flat field 16 m square (1 m a sample) with one 5 m peak at x = 12, z = 3
// from its corner; the shape's own frame is centred, so sample i sits at i - 8.
TEST(TerrainShape, TellsWhetherABoxIsClearAboveTheGroundUnderIt) {
    const int res = 17;
    std::vector<float> heights(res * res, 0.0f);
    heights[3 * res + 12] = 5.0f;
    engine::physics::TerrainShape field(res, heights.data(), 10.0f);
    const float ground = -5.0f;  // height 0 in the centred frame (the top is 10)
    struct Case {
        const char* what;
        btVector3 lo, hi;
        bool clear;
    };
    const Case cases[] = {
        {"high over flat ground", {-6, ground + 2, 4}, {-5, ground + 3, 5}, true},
        {"within the gap of flat ground", {-6, ground + 0.1f, 4}, {-5, ground + 1, 5}, false},
        {"over the peak, below its top", {3.5f, ground + 2, -5.5f}, {4.5f, ground + 3, -4.5f}, false},
        {"over the peak's mirror spot (x and z swapped)",
         {-5.5f, ground + 2, 3.5f},
         {-4.5f, ground + 3, 4.5f},
         true},
        {"over the peak, above its top", {3.5f, ground + 6, -5.5f}, {4.5f, ground + 7, -4.5f}, true},
        {"past the field's edge", {7.5f, ground + 2, 0}, {9, ground + 3, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(field.clear_above(c.lo, c.hi, 0.25f), c.clear) << c.what;
}

// The triangles a walk under a box passes on, as (column, row) of each.
struct Visits : btTriangleCallback {
    std::vector<std::pair<int, int>> seen;
    void processTriangle(btVector3*, int part, int index) override { seen.emplace_back(part, index); }
};

// Boxes small and large, grazing the hills or above them, with the field
// scaled as a game terrain is: the walk that skips clear boxes passes on
// exactly the triangles the heightfield's own walk does.
TEST(TerrainShape, SkipsOnlyWalksThatMeetNoTriangle) {
    const int res = 33;
    const float top = 6.0f;
    std::vector<float> heights(res * res);
    for (int j = 0; j < res; ++j)
        for (int i = 0; i < res; ++i)
            heights[size_t(j * res + i)] =
                top * (0.5f + 0.3f * std::sin(0.7f * float(i)) * std::cos(0.45f * float(j)));
    engine::physics::TerrainShape field(res, heights.data(), top);
    btHeightfieldTerrainShape plain(res, res, heights.data(), 1.0f, 0.0f, top, 1, PHY_FLOAT, false);
    const btVector3 scale(1.9f, 1.0f, 2.3f);
    field.setLocalScaling(scale);
    plain.setLocalScaling(scale);
    int meeting = 0, clear = 0;
    for (float size : {0.4f, 1.5f, 9.0f})
        for (float x = -25; x < 25; x += 3.7f)
            for (float z = -30; z < 30; z += 4.1f)
                for (float y = -1.0f; y < 3.5f; y += 0.45f) {
                    const btVector3 lo(x, y, z), hi(x + size, y + 0.5f, z + size * 0.7f);
                    Visits a, b;
                    field.processAllTriangles(&a, lo, hi);
                    plain.processAllTriangles(&b, lo, hi);
                    ASSERT_EQ(a.seen, b.seen) << "box at " << x << ", " << y << ", " << z << " size " << size;
                    ++(b.seen.empty() ? clear : meeting);
                }
    EXPECT_GT(meeting, 100) << "boxes that meet the hills";
    EXPECT_GT(clear, 100) << "boxes clear of them";
}

TEST(ShapesOverlap, DecidesConvexPairsAndLeavesOthersToContacts) {
    btBoxShape unit(btVector3(0.5f, 0.5f, 0.5f));
    btSphereShape ball(0.5f);
    unit.setMargin(0);
    btCompoundShape load;
    load.addChildShape(pose({0, 0, 0}), &unit);
    load.addChildShape(pose({3, 0, 0}), &unit);  // a far part that reaches the other box
    const float root2 = std::sqrt(2.0f);
    struct Case {
        const char* what;
        const btCollisionShape *a, *b;
        btTransform tb;
        int expect;
        btTransform ta = pose({0, 0, 0});
    } cases[] = {
        {"boxes side by side, apart", &unit, &unit, pose({1.01f, 0, 0}), 0},
        {"boxes side by side, overlapping", &unit, &unit, pose({0.99f, 0, 0}), 1},
        {"turned box corner just short of the face", &unit, &unit,
         pose({0.5f + root2 / 2 + 0.01f, 0, 0}, {0, 1, 0}, 45), 0},
        {"turned box corner into the face", &unit, &unit,
         pose({0.5f + root2 / 2 - 0.02f, 0, 0}, {0, 1, 0}, 45), 1},
        // Two edges crossing (one box turned about z, the other above it about
        // x): between 1.41 and 1.91 m apart only an edge-by-edge axis
        // separates them.
        {"crossed edges, apart", &unit, &unit, pose({0, 1.6f, 0}, {1, 0, 0}, 45), 0,
         pose({0, 0, 0}, {0, 0, 1}, 45)},
        {"crossed edges, touching", &unit, &unit, pose({0, 1.4f, 0}, {1, 0, 0}, 45), 1,
         pose({0, 0, 0}, {0, 0, 1}, 45)},
        {"sphere beside a box, apart", &unit, &ball, pose({1.05f, 0, 0}), 0},
        {"sphere beside a box, touching", &unit, &ball, pose({0.95f, 0, 0}), 1},
        {"far part of a compound reaches", &load, &unit, pose({4.0f, 0, 0}), 1},
        {"compound between its parts, apart", &load, &unit, pose({1.5f, 2, 0}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::physics::shapes_overlap(c.a, c.ta, c.b, c.tb), c.expect) << c.what;

    float heights[4] = {0, 0, 0, 0};
    btHeightfieldTerrainShape ground(2, 2, heights, 1, 0, 0, 1, PHY_FLOAT, false);
    EXPECT_EQ(engine::physics::shapes_overlap(&ground, pose({0, 0, 0}), &unit, pose({0, 0, 0})), -1);
}

struct SceneryTest : test::PhysicsTest {};

// Fixed scenery is not looked at every step; moving it (or an object above it)
// by code must still reach physics.
TEST_F(SceneryTest, SceneryAndFixedTriggersFollowTheirParentsMovedByCode) {
    GameObject* yard = world().create("Yard");
    GameObject* shed = world().create("Shed", yard);
    shed->add_component<engine::BoxCollider>()->size = Vec3(2, 2, 2);
    GameObject* gate = world().create("Gate", yard);
    gate->set_position(Vec3(0, 0, 20));
    auto* zone = gate->add_component<engine::BoxCollider>();
    zone->is_trigger = true;
    zone->size = Vec3(4, 4, 4);
    GameObject* b = ball("Ball", Vec3(30, 0, 20), false);
    auto* rec = b->add_component<test::ContactRecorder>();
    frames(120);  // long enough for the ball to fall asleep
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, hit));

    yard->set_position(Vec3(30, 0, 0));
    frames(2);
    EXPECT_FALSE(engine::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20, hit)) << "the shed left";
    ASSERT_TRUE(engine::raycast(Vec3(30, 10, 0), Vec3(0, -1, 0), 20, hit));
    EXPECT_EQ(hit.object, shed);
    EXPECT_EQ(rec->count("enter Gate"), 1) << "the gate came to the sleeping ball";
}

}  // namespace
