/*
 * Checks the order in which behaviours are called and when objects can be found, disappear or
 * survive. Probes write to the shared calls() list, which SetUp empties before each test. Tests
 * then activate, step or destroy something and compare the list or ask the world. After a destroy
 * or a scene change they read Ref handles, because raw pointers to removed objects may no longer
 * be used.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Probe.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"

using engine::Engine;
using engine::GameObject;
using engine::World;
using test::calls;
using test::Probe;

namespace {

struct LifecycleTest : test::EngineFixture {
    void SetUp() override { calls().clear(); }
    World& world() { return eng.world(); }
};

TEST_F(LifecycleTest, WakeBeforeAnyStartAndStartBeforeFirstFrame) {
    // The scene is filled before it becomes active, so the labels are in place when the first wake
    // is recorded.
    auto s = world().new_scene("t");
    auto* a = s->create("a");
    auto* b = s->create("b");
    a->add_component<Probe>()->label = std::string("a");
    b->add_component<Probe>()->label = std::string("b");
    world().activate_scene(std::move(s));
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.wake", "b.wake", "a.enable", "b.enable"}));
    calls().clear();
    eng.step_frame(1.0 / 60);
    // Both starts come before either frame call: the order goes by phase first and by object
    // second.
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.start", "b.start", "a.frame", "b.frame"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreSilentUntilFirstActivated) {
    auto* parent = world().create("parent");
    // Switched off before the child exists, so the probe is added to an object that has never been
    // active.
    parent->set_active(false);
    auto* child = world().create("child", parent);
    auto* p = child->add_component<Probe>();
    eng.run_frames(3);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(p->frames, 0);
    parent->set_active(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"p.wake", "p.enable"}));
    eng.run_frames(2);
    EXPECT_EQ(p->frames, 2);
    parent->set_active(false);
    parent->set_active(true);
    // Wake runs once only.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "p.wake"), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* o = world().create("o");
    engine::Ref<GameObject> ref = o->ref();
    o->destroy();
    o->destroy();      // harmless
    EXPECT_TRUE(ref);  // still there during this frame
    eng.step_frame(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world().find("o"), nullptr);
}

TEST_F(LifecycleTest, FindReturnsActiveObjectsOnlyInSceneOrder) {
    auto* l0 = world().create("Level0");
    auto* l1 = world().create("Level1");
    auto* cp0 = world().create("CheckPoints", l0);
    auto* cp1 = world().create("CheckPoints", l1);
    l0->set_active(false);
    // The first match in scene order sits under an inactive parent and is passed over, though it
    // was not switched off itself.
    EXPECT_EQ(world().find("CheckPoints"), cp1);
    l0->set_active(true);
    EXPECT_EQ(world().find("CheckPoints"), cp0);
    cp0->set_tag("Water");
    cp1->set_tag("Water");
    l0->set_active(false);
    EXPECT_EQ(world().find_with_tag("Water"), cp1);
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterASceneChangeAndPersistentObjectsSurvive) {
    auto* keep = world().create("keep");
    keep->mark_persistent();
    auto* gone = world().create("gone");
    auto keep_ref = keep->ref();
    auto gone_ref = gone->ref();
    auto comp_ref = gone->add_component<Probe>()->ref<Probe>();
    world().activate_scene(world().new_scene("next"));
    EXPECT_TRUE(keep_ref);
    EXPECT_FALSE(gone_ref);
    EXPECT_FALSE(comp_ref);
    EXPECT_EQ(world().find("keep"), keep);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    auto* p = world().create("p");
    auto* c = world().create("c", p);
    p->set_position({10, 0, 0});
    p->set_euler_angles({0, 90, 0});
    // The parent's turn takes the offset (0, 0, 1) to (1, 0, 0), and its position then moves that
    // to x = 11.
    c->set_local_position({0, 0, 1});
    // Positive yaw turns forward (+Z) to the right (+X).
    EXPECT_NEAR(c->position().x, 11, 1e-4);
    EXPECT_NEAR(c->position().z, 0, 1e-4);
    EXPECT_NEAR(c->euler_angles().y, 90, 1e-3);
    EXPECT_EQ(p->child(0), c);
    // An index out of range, negative ones included, gives null.
    EXPECT_EQ(p->child(1), nullptr);
    EXPECT_EQ(p->child(-1), nullptr);
}

}  // namespace
