// How each tractor slows, alone and with its trailer, from top speed on the
// flat: letting go of the throttle, the reverse pedal (Down) and the brake
// (Space). A table of distances is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VehicleFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct BrakingTest : test::VehicleTest {
    struct Stop {
        float metres = 0, seconds = 0, peak_g = 0, lowest_up = 1;
    };
    // From top speed, the input held until the tractor stands (or starts back).
    Stop stop(GameObject* t, float throttle, float brake, bool hard_pedal = false) {
        drive(1, 0, 12);
        Stop s;
        Vec3 from = t->position();
        float last = speed(t), window_start = last;
        engine::vehicle::DriveInput in;
        in.throttle = throttle, in.brake = brake, in.hard_pedal = hard_pedal;
        engine::vehicle::set_input(engine::vehicle::InputSource::Script, in);
        for (int f = 1; f < 60 * 30 && speed(t) > 0.5f && speed(t) <= last + 0.01f; ++f) {
            last = speed(t);
            frames(1);
            s.lowest_up = std::min(s.lowest_up, t->up().y);
            if (f % 6 == 0) {  // a tenth of a second
                s.peak_g = std::max(s.peak_g, (window_start - speed(t)) / 3.6f / 0.1f / 9.81f);
                window_start = speed(t);
            }
            s.seconds = float(f) / 60;
        }
        s.metres = glm::length(t->position() - from);
        drive(0, 0, 1, 1);
        return s;
    }
};

TEST_F(BrakingTest, CoastingDownAndSpaceStopEachTractorAsATractorStops) {
    std::printf("%-8s %-8s %-18s %-18s %-18s\n", "tractor", "trailer", "coast m / s", "Down m / s / g",
                "Space m / s / g");
    floor("", 800);  // three runs up to top speed and a stop each
    for (int preset = 0; preset < 3; ++preset)
        for (bool trailer : {false, true}) {
            GameObject* t = engine::vehicle::build_tractor("T", preset, Vec3(0, 0, -750));
            GameObject* towed = trailer ? engine::vehicle::build_cargo_trailer("Trailer", *t) : nullptr;
            frames(30);
            Stop coast = stop(t, 0, 0), down = stop(t, -1, 0), space = stop(t, 0, 1),
                 button = stop(t, -1, 0, true);
            std::printf("%-8d %-8s %5.1f / %4.1f       %5.1f / %3.1f / %4.2f  %5.1f / %3.1f / %4.2f\n",
                        preset, trailer ? "yes" : "no", coast.metres, coast.seconds, down.metres,
                        down.seconds, down.peak_g, space.metres, space.seconds, space.peak_g);
            SCOPED_TRACE("tractor " + std::to_string(preset) + (trailer ? " with its trailer" : " alone"));
            EXPECT_GE(coast.metres, 30.0f);
            EXPECT_LE(coast.metres, 45.0f);
            // Down builds up to about 0.35 g; Space stops harder, at most about 0.8 g.
            EXPECT_GT(down.peak_g, 0.25f);
            EXPECT_LT(down.peak_g, 0.45f);
            EXPECT_LT(space.metres, down.metres * 0.7f);
            EXPECT_LT(space.peak_g, 0.9f);
            EXPECT_GT(space.lowest_up, 0.97f);  // no pitching over
            // The touch BRAKE button is the reverse pedal that brakes as hard as Space.
            EXPECT_NEAR(button.metres, space.metres, space.metres * 0.1f);
            world().request_destroy(*t);
            if (towed) world().request_destroy(*towed);
            frames(1);
        }
}

}  // namespace
