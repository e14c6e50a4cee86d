// A load riding a carrier: welded into the carrier's body, it still meets
// triggers, its contacts still name it, and it leaves the carrier cleanly.
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/vehicle/CargoRiding.h"

using engine::GameObject;
using engine::RigidBody;
using engine::Vec3;

namespace {

struct RidingTest : test::PhysicsTest {
    GameObject* ground = nullptr;
    GameObject* cart = nullptr;
    GameObject* load = nullptr;
    test::ContactRecorder* volume = nullptr;

    // A flat cart with a trigger volume over its top and a load standing on
    // it, its centre of mass at its base as the game's loads have it.
    void build() {
        ground = floor("Ground");
        cart = world().create("Cart");
        cart->set_active(false);
        cart->set_tag("Cart");
        cart->add_component<RigidBody>()->mass = 400;
        auto* bed = cart->add_component<engine::BoxCollider>();
        bed->size = Vec3(2, 0.2f, 2);
        bed->center = Vec3(0, 0.1f, 0);
        GameObject* v = world().create("Volume", cart);
        auto* box = v->add_component<engine::BoxCollider>();
        box->size = Vec3(1.8f, 1, 1.8f);
        box->center = Vec3(0, 0.7f, 0);
        box->is_trigger = true;
        volume = v->add_component<test::ContactRecorder>();
        cart->set_active(true);
        load = world().create("Load");
        load->set_active(false);
        load->set_tag("Cargo");
        load->set_position(Vec3(0, 0.2f, 0));
        load->add_component<RigidBody>()->mass = 20;
        auto* lb = load->add_component<engine::BoxCollider>();
        lb->size = Vec3(0.4f);
        lb->center = Vec3(0, 0.2f, 0);
        load->set_active(true);
        frames(30);
    }
    RigidBody& body(GameObject* o) { return *o->get_component<RigidBody>(); }
    engine::physics::BulletWorld& bw() { return *engine::physics::bullet_world(); }
    float cart_mass() { return 1.0f / float(bw().body_of(body(cart))->getInvMass()); }
};

TEST_F(RidingTest, ARidingLoadStaysInItsTriggerFollowsTheCartAndItsContactsNameIt) {
    build();
    // A wall above the cart's top: only the load can meet it.
    GameObject* wall = world().create("Wall");
    wall->set_position(Vec3(2.7f, 0.8f, 0));
    wall->add_component<engine::BoxCollider>()->size = Vec3(0.4f, 1, 4);
    auto* hit = wall->add_component<test::ContactRecorder>();
    frames(2);
    ASSERT_TRUE(engine::vehicle::start_riding(body(load), body(cart)));
    EXPECT_TRUE(engine::vehicle::riding(body(load)));
    EXPECT_NEAR(cart_mass(), 420, 0.5f);
    Vec3 offset = cart->inverse_transform_point(load->position());
    for (int i = 0; i < 120 && hit->count("collide Cargo") == 0; ++i) {
        body(cart).set_velocity(Vec3(2, 0, 0));
        frames(1);
        EXPECT_LT(glm::distance(cart->inverse_transform_point(load->position()), offset), 1e-4f)
            << "frame " << i;
    }
    EXPECT_EQ(hit->count("collide Cargo"), 1) << "the load's shape met the wall";
    EXPECT_EQ(hit->count("collide Cart"), 0);
    EXPECT_GT(volume->count("stay Load"), 30);
    EXPECT_EQ(volume->count("exit Load"), 0);
    // Freed, it moves on with the cart's velocity, and leaves the volume as a free body would.
    body(cart).set_velocity(Vec3(-2, 0, 0));
    engine::vehicle::stop_riding(body(load));
    EXPECT_FALSE(engine::vehicle::riding(body(load)));
    EXPECT_NEAR(cart_mass(), 400, 0.5f);
    EXPECT_LT(body(load).velocity().x, -1.5f);
    load->set_position(Vec3(0, 5, 20));
    frames(2);
    EXPECT_EQ(volume->count("exit Load"), 1);
}

TEST_F(RidingTest, ARidingLoadLeavesWhenItIsMovedDestroyedOrItsCartGoes) {
    const char* ways[] = {"moved by code", "destroyed", "cart destroyed", "cart moved by code"};
    for (const char* way : ways) {
        build();
        ASSERT_TRUE(engine::vehicle::start_riding(body(load), body(cart))) << way;
        frames(5);
        std::string w = way;
        if (w == "moved by code") {
            load->set_position(Vec3(5, 1, 5));
            frames(1);
            EXPECT_FALSE(engine::vehicle::riding(body(load))) << way;
            EXPECT_NEAR(load->position().x, 5, 0.01f) << way << ": it went where it was put";
            EXPECT_NEAR(cart_mass(), 400, 0.5f) << way;
        } else if (w == "cart moved by code") {
            // It rides on, and stays in the cart's volume through the move.
            cart->set_position(Vec3(10, 0, 0));
            frames(2);
            EXPECT_TRUE(engine::vehicle::riding(body(load))) << way;
            EXPECT_NEAR(load->position().x, 10, 0.01f) << way;
            EXPECT_EQ(volume->count("exit Load"), 0) << way;
        } else if (w == "destroyed") {
            load->destroy();
            frames(30);
            EXPECT_NEAR(cart_mass(), 400, 0.5f) << way;
            EXPECT_NEAR(cart->position().y, 0, 0.05f) << way << ": the cart still stands on the floor";
        } else {
            cart->destroy();
            frames(30);
            EXPECT_FALSE(engine::vehicle::riding(body(load))) << way;
            EXPECT_NEAR(load->position().y, 0, 0.05f) << way << ": the load fell to the floor";
        }
        for (GameObject* o : {ground, cart, load})
            if (!o->is_destroyed()) o->destroy();
        frames(1);
    }
}

}  // namespace
