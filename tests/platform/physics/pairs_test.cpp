// Trigger overlap tests and scenery that code moves.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/PairDispatcher.h"
#include "platform/physics/Raycast.h"

using engine::GameObject;
using engine::Vec3;

namespace {

btTransform pose(btVector3 at, btVector3 axis = {0, 1, 0}, float degrees = 0) {
    return btTransform(btQuaternion(axis, degrees * SIMD_PI / 180), at);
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
