/*
 * Checks the input arithmetic alone: held keys become drive values, held sides ease a tilt, and a
 * gravity reading becomes a tilt. Plain values go in and come back, so no engine or device takes
 * part.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/input/KeyboardDrive.h"

namespace {

using engine::input::ease_tilt;
using engine::input::KeyboardDrive;
using engine::input::tilt_from_gravity;

TEST(KeyboardDriveTest, KeysMakeThrottleSteeringBrakeAndWalking) {
    KeyboardDrive k;
    k.up = k.right = true;
    auto in = k.drive();
    EXPECT_EQ(in.throttle, 1);
    EXPECT_EQ(in.steer, 1);
    EXPECT_EQ(in.brake, 0);
    EXPECT_EQ(in.walk, engine::Vec2(1, 1));
    // Opposite keys cancel out.
    k.down = k.left = k.brake = true;
    in = k.drive();
    EXPECT_EQ(in.throttle, 0);
    EXPECT_EQ(in.steer, 0);
    EXPECT_EQ(in.brake, 1);
}

TEST(KeyboardDriveTest, TiltEasesTowardTheHeldSideAndLevelsOut) {
    float t = 0;
    // Twelve frames of 1/60 s are 0.2 s and give -0.5, a rate of 2.5 a second. Sixty more would
    // run far past the end, so the exact -1 below shows the clamp.
    for (int i = 0; i < 12; ++i) t = ease_tilt(t, true, false, 1.0f / 60);
    EXPECT_NEAR(t, -0.5f, 1e-5);
    for (int i = 0; i < 60; ++i) t = ease_tilt(t, true, false, 1.0f / 60);
    EXPECT_EQ(t, -1);
    for (int i = 0; i < 60; ++i) t = ease_tilt(t, true, true, 1.0f / 60);  // both: level
    EXPECT_EQ(t, 0);
    EXPECT_EQ(ease_tilt(0.3f, false, false, -1), 0.3f);  // time never runs backwards
}

TEST(KeyboardDriveTest, GravityTiltSaturatesAtThirtyDegrees) {
    // Linear up to half of 9.81, since the sine of 30 degrees is 0.5; an infinite reading counts
    // as level.
    const std::pair<float, float> cases[] = {
        {0, 0},     {9.81f * 0.25f, 0.5f}, {9.81f * 0.5f, 1},
        {9.81f, 1}, {-9.81f, -1},          {std::numeric_limits<float>::infinity(), 0}};
    for (auto [g, want] : cases) EXPECT_NEAR(tilt_from_gravity(g), want, 1e-5) << g;
}

}  // namespace
