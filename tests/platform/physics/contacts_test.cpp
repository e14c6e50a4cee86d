/*
 * Checks which contact reports objects get, in what order and how often. Recorders on one or both
 * sides collect the reports while frames run, and the tests compare the lists. Triggers report
 * enter, stay and exit by name, while solid touches report one enter by tag. The later cases
 * change the scene between or during reports, where a contact may end without an exit and a
 * removed object must hear nothing more.
 */
#include <cmath>

#include "PhysicsFixture.h"

using engine::GameObject;
using engine::RigidBody;
using engine::Vec3;
using test::ContactRecorder;

namespace {

struct ContactsTest : test::PhysicsTest {};

TEST_F(ContactsTest, BodyPassingThroughATriggerGetsEnterThenStaysThenExit) {
    GameObject* gate = trigger_box("Gate", Vec3(0, 0, 5), Vec3(4, 4, 1));
    auto* gate_rec = gate->add_component<ContactRecorder>();
    GameObject* b = ball("Ball", Vec3(0, 0, 0), false);
    auto* rec = b->add_component<ContactRecorder>();
    // The gate spans z from 4.5 to 5.5 and the ball's radius is 0.5, so they overlap while its
    // centre goes from 4 to 6. At 5 m/s that is from 0.8 s to 1.2 s, about 20 steps, the first of
    // which is the enter.
    b->get_component<RigidBody>()->set_velocity(Vec3(0, 0, 5));
    frames(120);  // two seconds: through the gate and well past it

    ASSERT_GE(rec->seen.size(), 3u);
    EXPECT_EQ(rec->seen.front(), "enter Gate");
    EXPECT_EQ(rec->seen.back(), "exit Gate");
    EXPECT_EQ(rec->count("enter Gate"), 1);
    EXPECT_EQ(rec->count("exit Gate"), 1);
    // 1 m of gate plus 1 m of ball at 5 m/s: about 0.4 s of 0.02 s steps.
    EXPECT_NEAR(rec->count("stay Gate"), 19, 3);
    for (size_t i = 1; i + 1 < rec->seen.size(); ++i) EXPECT_EQ(rec->seen[i], "stay Gate");
    EXPECT_EQ(gate_rec->seen.front(), "enter Ball");
    // Both sides are told in the same steps, so their counts must agree exactly, whatever the
    // count is.
    EXPECT_EQ(gate_rec->count("stay Ball"), rec->count("stay Gate"));
    EXPECT_EQ(gate_rec->seen.back(), "exit Ball");
    // Handlers run inside a physics step, so the delta they read must be the fixed step and not
    // the frame's length.
    for (double d : rec->stay_deltas) EXPECT_DOUBLE_EQ(d, engine::time::fixed_delta());
}

// Hiding or destroying either side leaves the contact silently; showing it
// again while they still overlap is a fresh enter.
TEST_F(ContactsTest, DeactivatedOrDestroyedSidesLeaveWithoutExit) {
    enum class Act { HideTrigger, HideBody, DisableBody, DestroyBody };
    for (Act act : {Act::HideTrigger, Act::HideBody, Act::DisableBody, Act::DestroyBody}) {
        SCOPED_TRACE(int(act));
        GameObject* zone = trigger_box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
        auto* zone_rec = zone->add_component<ContactRecorder>();
        GameObject* b = ball("Crate", Vec3(0, 0, 0), false);
        auto* rec = b->add_component<ContactRecorder>();
        // Ball and zone share a centre and there is no gravity, so they go on overlapping until
        // the switch below acts.
        frames(5);
        ASSERT_EQ(rec->count("enter Zone"), 1);
        switch (act) {
            case Act::HideTrigger:
                zone->set_active(false);
                break;
            case Act::HideBody:
                b->set_active(false);
                break;
            case Act::DisableBody:
                b->get_component<RigidBody>()->set_enabled(false);
                break;
            case Act::DestroyBody:
                b->destroy();
                break;
        }
        frames(5);
        // The zone outlives every case, so its recorder can be read even when the ball was
        // destroyed; the ball's own recorder is read only in the other cases.
        EXPECT_EQ(zone_rec->count("exit Crate"), 0);
        if (act != Act::DestroyBody) {
            EXPECT_EQ(rec->count("exit Zone"), 0);
            // Turns everything back on, whichever part was switched off, so one path serves three
            // cases.
            zone->set_active(true);
            b->set_active(true);
            b->get_component<RigidBody>()->set_enabled(true);
            frames(3);
            // The first enter plus a fresh one. A count of 1 would mean that the old contact was
            // still remembered while a side was off.
            EXPECT_EQ(rec->count("enter Zone"), 2);
            EXPECT_EQ(zone_rec->count("enter Crate"), 2);
            EXPECT_EQ(rec->count("exit Zone"), 0);
            b->destroy();
        }
        zone->destroy();
        frames(1);
    }
}

TEST_F(ContactsTest, TriggersSeeBodiesAtRestAndKinematicBodies) {
    floor();
    GameObject* sleeper = ball("Sleeper", Vec3(0, 0.5f, 0));
    GameObject* parked = ball("Parked", Vec3(10, 0.5f, 0));
    // Kinematic, so it is not moved by forces, yet a trigger must still notice it.
    parked->get_component<RigidBody>()->set_kinematic(true);
    auto* sleeper_rec = sleeper->add_component<ContactRecorder>();
    auto* parked_rec = parked->add_component<ContactRecorder>();
    frames(600);  // long enough for the ball to fall asleep
    // Added only now, so the trigger appears around bodies that have long been still; neither of
    // them moves to start the contact.
    trigger_box("Late", Vec3(0, 1, 0), Vec3(3, 3, 3));
    trigger_box("Bus_Park", Vec3(10, 1, 0), Vec3(3, 3, 3));
    frames(10);
    EXPECT_EQ(sleeper_rec->count("enter Late"), 1);
    // Ten frames hold about eight steps of 0.02 s, so 3 is a loose lower bound that does not
    // depend on how steps fall into frames.
    EXPECT_GE(sleeper_rec->count("stay Late"), 3);
    EXPECT_EQ(parked_rec->count("enter Bus_Park"), 1);
    EXPECT_GE(parked_rec->count("stay Bus_Park"), 3);
}

TEST_F(ContactsTest, TriggerCarriedByABodyMeetsSceneryAndBodiesButNotItsCarrier) {
    floor();
    GameObject* cart = world().create("Cart");
    cart->set_active(false);
    cart->set_position(Vec3(0, 0.5f, 0));
    cart->add_component<RigidBody>()->mass = 50;
    cart->add_component<engine::BoxCollider>();
    GameObject* sensor = world().create("Sensor", cart);
    auto* zone = sensor->add_component<engine::BoxCollider>();
    zone->is_trigger = true;
    // Around the cart at x = 0 the sensor covers x from -3 to 3 and y from -0.5 to 1.5. That takes
    // in the ball and the floor's top, but not the post, whose near face is at x = 9.5.
    zone->size = Vec3(6, 2, 6);
    auto* rec = sensor->add_component<ContactRecorder>();
    cart->set_active(true);
    GameObject* post = world().create("Post");
    post->set_position(Vec3(10, 1, 0));
    post->add_component<engine::BoxCollider>()->size = Vec3(1, 2, 1);
    ball("Ball", Vec3(1.5f, 0.5f, 1.5f));
    frames(20);
    EXPECT_EQ(rec->count("enter Ball"), 1);
    // The cart's own box lies inside the sensor too, but both belong to one body, so it must not
    // be reported.
    EXPECT_EQ(rec->count("enter Cart"), 0);
    EXPECT_EQ(rec->count("enter Floor"), 1);
    EXPECT_EQ(rec->count("enter Post"), 0);
    cart->set_position(Vec3(8, 0.5f, 0));  // the sensor now reaches the post
    frames(5);
    EXPECT_EQ(rec->count("enter Post"), 1);
    // Centred on x = 8 the sensor starts at x = 5, while the ball was left near 1.5. Both sides
    // are still active, so this parting does give an exit.
    EXPECT_EQ(rec->count("exit Ball"), 1);
}

TEST_F(ContactsTest, CollisionEnterNamesTheOtherTagOncePerTouch) {
    GameObject* ground = floor("Water");
    auto* ground_rec = ground->add_component<ContactRecorder>();
    GameObject* b = ball("Tractor", Vec3(0, 2, 0));
    b->set_tag("Player");
    auto* rec = b->add_component<ContactRecorder>();
    frames(120);  // falls, lands, rests
    // Comparing the whole list also shows that resting on the floor adds nothing: no repeated
    // enter, and no stay or exit for solid contacts.
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"collide Water"}));
    EXPECT_EQ(ground_rec->seen, (std::vector<std::string>{"collide Player"}));
    // Lifted off and dropped again: a new touch.
    b->set_position(Vec3(0, 2, 0));
    frames(120);
    // The move by code must end the old touch, or the second landing would go unreported.
    EXPECT_EQ(rec->count("collide Water"), 2);
}

TEST_F(ContactsTest, ReportsThatDestroyHideOrLoadNeverReachDeadObjects) {
    GameObject* zone = trigger_box("Pickup", Vec3(0, 0, 0), Vec3(6, 6, 6));
    auto* zone_rec = zone->add_component<ContactRecorder>();
    // The zone eats everything that enters it, and hides itself on the second.
    int eaten = 0;
    // Changes the scene from within a report, while other contacts of the same step may still be
    // waiting their turn.
    zone_rec->on_report = [&](const std::string& kind, GameObject& other) {
        if (kind != "enter") return;
        other.destroy();
        // Hiding on the second enter cuts off the third coin: its enter must not be delivered, so
        // the count stays at 2.
        if (++eaten == 2) zone->set_active(false);
        engine::scenes::load("Nowhere");
    };
    // Kept alive here so they can be read after their objects are gone.
    std::vector<std::shared_ptr<engine::Component>> recs;
    for (int i = 0; i < 3; ++i) {
        // Centres at x = -1, 0 and 1 with radius 0.3 lie well inside the 6 m zone, so all three
        // coins overlap it from the first step without touching each other.
        GameObject* b = ball("Coin" + std::to_string(i), Vec3(float(i) - 1, 0, 0), false, 0.3f);
        recs.push_back(b->add_component<ContactRecorder>()->shared_from_this());
    }
    // Two frames make 0.033 s, more than one 0.02 s step, so the reports are sure to have run.
    eng.step_frame(1.0 / 60);
    eng.step_frame(1.0 / 60);
    EXPECT_EQ(eaten, 2);
    // The zone hears of a coin first and destroys it, so that coin must not get its own enter; the
    // third coin hears nothing because the zone is hidden by then.
    for (auto& r : recs) EXPECT_TRUE(static_cast<ContactRecorder&>(*r).seen.empty());
    EXPECT_EQ(zone_rec->count("stay Coin2"), 0);
    EXPECT_EQ(world().find("Coin0"), nullptr);
    EXPECT_EQ(world().find("Coin1"), nullptr);
}

}  // namespace
