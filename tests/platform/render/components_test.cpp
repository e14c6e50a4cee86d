/*
 * Runs a camera, a keyed animation and a particle emitter in the fixture's engine and checks the
 * state they reach. Time advances through run_frames at 60 frames to the second, so each expected
 * value follows from a frame count. Changes made through setters, such as enabling or
 * deactivating, are checked without running a frame in between.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Engine.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

using engine::Vec3;
using engine::Vec4;

namespace {

struct RenderComponents : test::EngineFixture {
    engine::World& world() { return eng.world(); }
};

// Dividing by w brings visible points into the range -1 to 1. Use it for points ahead of the
// camera: behind it w is negative and the division would flip the signs, which is why the test
// below reads w itself.
Vec3 ndc(const engine::Camera& cam, Vec3 p) {
    Vec4 c = cam.projection_matrix(16.f / 9.f) * cam.view_matrix() * Vec4(p, 1);
    return Vec3(c) / c.w;
}

}  // namespace

// The world is left-handed: a camera looking along +Z sees +X on the right
// and +Y at the top, and nothing behind it.
TEST_F(RenderComponents, CameraSeesTheLeftHandedWorld) {
    auto* o = world().create("Camera");
    auto* cam = o->add_component<engine::Camera>();
    Vec3 ahead = ndc(*cam, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(ndc(*cam, {2, 0, 10}).x, 0);
    EXPECT_GT(ndc(*cam, {0, 2, 10}).y, 0);
    Vec4 behind = cam->projection_matrix(1) * cam->view_matrix() * Vec4(0, 0, -10, 1);
    EXPECT_LT(behind.w, 0);
    o->set_euler_angles({0, 90, 0});  // positive yaw turns right: now looking along +X
    EXPECT_NEAR(ndc(*cam, {10, 0, 0}).x, 0, 1e-4f);
}

TEST_F(RenderComponents, AnimationPlaysKeysWhileEnabledAndRestartsOnEnable) {
    auto* o = world().create("Door");
    auto* a = o->add_component<engine::Animation>();
    // Three keys over one second make two spans of half a second each.
    a->positions = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}};
    a->rotations = {{0, 0, 0}, {0, 90, 0}, {0, 90, 0}};
    a->duration = 1;
    eng.run_frames(15);  // a quarter of a second: halfway to the second key
    // One frame moves x by a third of a unit, so being a whole frame out would fail.
    EXPECT_NEAR(o->local_position().x, 5, 0.2f);
    EXPECT_NEAR(o->local_euler_angles().y, 45, 2);
    eng.run_frames(60);
    EXPECT_NEAR(o->local_position().x, 10, 1e-3f) << "without loop it holds the last key";
    EXPECT_NEAR(o->local_position().y, 4, 1e-3f);
    a->set_enabled(false);
    o->set_local_position({-3, 0, 0});
    eng.run_frames(10);
    EXPECT_EQ(o->local_position().x, -3) << "a disabled animation leaves the object alone";
    a->set_enabled(true);
    EXPECT_NEAR(o->local_position().x, 0, 1e-3f) << "enabling plays from the first key";
    a->loop = true;
    eng.run_frames(66);  // 1.1 s: wrapped round to 0.1 s
    EXPECT_NEAR(o->local_position().x, 2, 0.2f);
}

TEST_F(RenderComponents, ParticlesAreEmittedLiveTheirLifetimeAndStopWhenSwitchedOff) {
    auto* o = world().create("Rain");
    auto* ps = o->add_component<engine::ParticleSystem>();
    ps->rate = 600;
    ps->lifetime = 2;
    ps->max_particles = 200;
    // Random sideways speed could carry particles past the half width checked below.
    ps->velocity_jitter = {0, 0, 0};
    eng.run_frames(6);  // 0.1 s at 600 per second
    EXPECT_NEAR(ps->live_count(), 60, 2);
    for (auto& p : ps->particles()) {
        EXPECT_LE(std::abs(p.position.x), ps->area.x / 2 + 1e-3f);
        EXPECT_LT(p.age, ps->lifetime);
    }
    // By now 660 particles are due and none is two seconds old, so only the cap can hold the count
    // at 200.
    eng.run_frames(60);
    EXPECT_EQ(ps->live_count(), 200) << "capped at max_particles";
    ps->rate = 0;
    // 125 frames are about 2.08 seconds, just over the lifetime of the youngest particle.
    eng.run_frames(125);
    EXPECT_EQ(ps->live_count(), 0) << "every particle dies after its lifetime";
    ps->rate = 600;
    eng.run_frames(5);
    o->set_active(false);
    EXPECT_EQ(ps->live_count(), 0);
}
