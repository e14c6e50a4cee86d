/*
 * Drops, pushes and teleports rigid bodies in a test world and checks where they end up, casting
 * rays to see what the colliders really cover. A test builds its objects, runs some frames so that
 * physics steps, then compares positions, velocities or ray hits with values taken from the
 * shapes' sizes. Moves made by code are followed by frames before they are checked, since physics
 * takes them up there.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "platform/assets/Mesh.h"
#include "platform/assets/Terrain.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Raycast.h"
#include "platform/physics/TerrainCollider.h"

using engine::GameObject;
using engine::RigidBody;
using engine::Vec3;

namespace {

struct BodiesTest : test::PhysicsTest {
    // A cube with 1 m edges whose position is its centre, so on a floor at height 0 it rests at y
    // = 0.5.
    GameObject* crate(const std::string& name, Vec3 at, float mass = 10) {
        auto* o = world().create(name);
        // Inactive until position, mass and size are set, so activation meets the finished object
        // and not one with default values.
        o->set_active(false);
        o->set_position(at);
        o->add_component<RigidBody>()->mass = mass;
        o->add_component<engine::BoxCollider>()->size = Vec3(1);
        o->set_active(true);
        return o;
    }
    // A 100 x 80 m field of hills with its collider, off the origin.
    engine::Terrain* hills() {
        GameObject* land = world().create("Terrain");
        land->set_active(false);
        // From this corner the field covers x from -50 to 50 and z from -40 to 40, so a test point
        // such as (49, 39) is just inside. A collider that ignored the object's position would be
        // 2 m too low.
        land->set_position(Vec3(-50, 2, -40));
        auto* t = land->add_component<engine::Terrain>();
        t->size = Vec3(100, 10, 80);
        t->resolution = 65;
        t->heightmap = "hills:3";
        land->add_component<engine::TerrainCollider>();
        land->set_active(true);
        frames(2);
        return t;
    }
};

TEST_F(BodiesTest, AFreeBodyFallsAndRestsOnTheFloor) {
    floor();
    GameObject* c = crate("Crate", Vec3(0, 3, 0));
    frames(180);
    EXPECT_NEAR(c->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(c->get_component<RigidBody>()->velocity()), 0.0f, 0.05f);
}

// Frozen and kinematic bodies hold still under gravity and when pushed.
TEST_F(BodiesTest, FrozenOrKinematicBodiesHoldStillUnderGravityAndPushes) {
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic);
        // At 500 against the ram's 5000, the crate would be shoved away if the freeze or the
        // kinematic flag did not hold it.
        GameObject* held = crate("Held", Vec3(0, 5, 0), 500);
        auto* rb = held->get_component<RigidBody>();
        if (kinematic)
            rb->set_kinematic(true);
        else
            rb->freeze_all();
        GameObject* ram = ball("Ram", Vec3(-6, 5, 0), false);
        ram->get_component<RigidBody>()->mass = 5000;
        ram->get_component<RigidBody>()->set_velocity(Vec3(10, 0, 0));
        frames(120);
        EXPECT_NEAR(glm::distance(held->position(), Vec3(0, 5, 0)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(glm::eulerAngles(held->rotation())), 0.0f, 1e-4f);
        EXPECT_LT(ram->position().x, 0.0f);  // it hit the held crate and stopped there
        // Moved by code, it goes where it is put and stays.
        held->set_position(Vec3(20, 5, 0));
        frames(30);
        EXPECT_NEAR(glm::distance(held->position(), Vec3(20, 5, 0)), 0.0f, 1e-4f);
        // The ray passes down through the new place, where the box's top is at 5.5, to show that
        // the collision shape moved along with the object.
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::raycast(Vec3(20, 10, 0), Vec3(0, -1, 0), 10, hit));
        EXPECT_EQ(hit.object, held);
        held->destroy();
        ram->destroy();
        frames(1);
    }
}

TEST_F(BodiesTest, MovingAnObjectByCodeTeleportsItsBodyAndClearsItsVelocity) {
    GameObject* b = ball("Ball", Vec3(0, 50, 0));
    frames(60);
    EXPECT_LT(b->get_component<RigidBody>()->velocity().y, -5.0f);
    b->set_position(Vec3(10, 100, 0));
    frames(2);  // one physics step
    EXPECT_NEAR(b->position().x, 10.0f, 1e-4f);
    EXPECT_GT(b->position().y, 99.9f);
    // One step of gravity stays within this limit; the fall of more than 5 m/s gathered before the
    // move would not.
    EXPECT_GT(b->get_component<RigidBody>()->velocity().y, -0.5f);
}

TEST_F(BodiesTest, NotFiniteOrHugePosesAreRefusedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The second value is finite but huge, so a test for finiteness alone would let it through.
    for (Vec3 bad : {Vec3(nan, 0, 0), Vec3(0, 1e9f, 0), Vec3(0, 0, std::numeric_limits<float>::infinity())}) {
        // Cleared on each pass, or the line logged for an earlier bad pose would satisfy the check
        // below.
        engine::log::clear();
        GameObject* c = crate("Crate", Vec3(1, 2, 3));
        frames(2);
        c->set_position(bad);
        frames(2);
        EXPECT_TRUE(engine::is_finite(c->position()));
        EXPECT_LT(glm::length(c->position()), 10.0f);
        EXPECT_TRUE(logged("/Crate: pose"));
        c->destroy();
        frames(1);
    }
}

TEST_F(BodiesTest, ColliderOnAChildIsPartOfItsParentsBody) {
    floor();
    // The cart has a body but no collider, the leg a collider but no body. Unless the leg's box
    // joins the cart's body, nothing stops the cart at the floor.
    GameObject* cart = world().create("Cart");
    cart->set_active(false);
    cart->set_position(Vec3(0, 3, 0));
    cart->add_component<RigidBody>()->mass = 20;
    GameObject* leg = world().create("Leg", cart);
    leg->set_local_position(Vec3(0, -1, 0));
    leg->add_component<engine::BoxCollider>()->size = Vec3(1, 1, 1);
    cart->set_active(true);
    frames(180);
    // The child's box carries the parent: the parent rests one metre above it.
    EXPECT_NEAR(leg->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(cart->position().y, 1.5f, 0.05f);
}

TEST_F(BodiesTest, TerrainColliderHasTheTerrainsHeights) {
    engine::Terrain* t = hills();
    GameObject* land = &t->object();
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(21.3f, 0, -13.7f), Vec3(-44, 0, 31), Vec3(49, 0, 39)}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::raycast(Vec3(p.x, 50, p.z), Vec3(0, -1, 0), 100, hit));
        EXPECT_EQ(hit.object, land);
        // The ray's hit is in world space and compared directly, so height_at must take world x
        // and z and include the land's own height.
        EXPECT_NEAR(hit.point.y, t->height_at(p.x, p.z), 1e-3f) << p.x << " " << p.z;
    }
    GameObject* b = ball("Ball", Vec3(10, 20, 10));
    frames(30);
    EXPECT_GT(b->position().y, t->height_at(b->position().x, b->position().z));
}

// Bodies high over a terrain are not compared with its triangles: wherever
// they come down (peaks, slopes, hollows, an offset terrain) they still land.
TEST_F(BodiesTest, BodiesDroppedOverTerrainLandOnItWhereverTheyFall) {
    engine::Terrain* t = hills();
    std::vector<GameObject*> crates;
    for (Vec3 p :
         {Vec3(0, 0, 0), Vec3(21.3f, 0, -13.7f), Vec3(-44, 0, 31), Vec3(37, 0, 29), Vec3(-12, 0, -33)})
        crates.push_back(crate("Crate", Vec3(p.x, t->height_at(p.x, p.z) + 8, p.z)));
    frames(240);
    for (GameObject* c : crates) {
        Vec3 at = c->position();
        // Measured where the crate ended, as it may have slid. Flat on level ground its centre is
        // 0.5 up, and a slope or tilt adds a little; below the limits it has sunk in, above them
        // it hangs in the air.
        float above = at.y - t->height_at(at.x, at.z);
        EXPECT_GT(above, 0.3f) << at.x << " " << at.z;
        EXPECT_LT(above, 1.5f) << at.x << " " << at.z;
    }
}

TEST_F(BodiesTest, MeshCollidersTakeTheMeshShapeAsSceneryAndOnBodies) {
    floor();
    auto cone = engine::render::find_mesh("Cone");
    ASSERT_TRUE(cone);
    GameObject* still = world().create("Cone");
    still->set_position(Vec3(0, 0, 0));
    still->add_component<engine::MeshCollider>()->mesh = "Cone";
    GameObject* falling = world().create("FallingCone");
    falling->set_active(false);
    falling->set_position(Vec3(10, 3, 0));
    falling->add_component<RigidBody>()->mass = 5;
    falling->add_component<engine::MeshCollider>()->mesh = "Cone";
    falling->set_active(true);
    GameObject* unknown = world().create("Rock");
    unknown->set_position(Vec3(-10, 0, 0));
    auto* rock = unknown->add_component<engine::MeshCollider>();
    rock->mesh = "no such rock";
    // Centred on y = 0, a box 4 high has its top at y = 2, where the last ray must hit.
    rock->size = Vec3(2, 4, 2);
    frames(180);
    engine::RaycastHit hit;
    // The tip of the cone stands where its mesh says; beside the tip the ray goes lower.
    ASSERT_TRUE(engine::raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), 40, hit));
    EXPECT_EQ(hit.object, still);
    EXPECT_NEAR(hit.point.y, cone->bounds_max.y, 0.05f);
    // Half way from the axis to the rim. A bounding box would give bounds_max.y here too, so a
    // lower hit shows that the cone's sloping side is used.
    float side = 0.5f * (cone->bounds_max.x - cone->center.x);
    ASSERT_TRUE(engine::raycast(Vec3(side, 20, 0), Vec3(0, -1, 0), 40, hit));
    EXPECT_LT(hit.point.y, cone->bounds_max.y - 0.1f);
    // The body version rests on the floor on its base.
    EXPECT_NEAR(falling->position().y, -cone->bounds_min.y, 0.1f);
    EXPECT_GT(falling->up().y, 0.99f);
    // An unknown mesh is a box of its size.
    ASSERT_TRUE(engine::raycast(Vec3(-10, 20, 0), Vec3(0, -1, 0), 40, hit));
    EXPECT_EQ(hit.object, unknown);
    EXPECT_NEAR(hit.point.y, 2.0f, 0.05f);
}

}  // namespace
