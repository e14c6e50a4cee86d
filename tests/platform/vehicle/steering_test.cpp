// The steering filter: ramp to lock, return on release, less lock at speed,
// and the tilt dead zone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/SteeringFilter.h"

namespace {

using engine::vehicle::SteeringFilter;
using engine::vehicle::SteeringLimits;

constexpr float kDt = 1.0f / 60.0f;

// Holds `input` at `kmh` for `seconds` from the filter's current angle.
float hold(SteeringFilter& f, float input, float kmh, float seconds) {
    float a = f.angle();
    // Adding 0.5 rounds to the nearest frame, so 0.25 s gives 15 steps. Plain truncation could
    // lose a step when the product falls just below a whole number.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) a = f.step(SteeringLimits{}, input, kmh, kDt);
    return a;
}

struct Phase {
    float input, kmh, seconds;
};

// The phases of a case run in order on one filter, so each starts from the angle the previous one
// left.
struct Case {
    const char* what;
    std::vector<Phase> phases;
    float expect;  // degrees after the last phase
};

TEST(SteeringFilter, RampsReturnsAndLimitsBySpeed) {
    // The expected angles follow from a few rates. Ramping out covers 35 degrees in 0.5 s, or 70
    // per second, and returning takes 0.35 s, or 100 per second. Right to left lock therefore
    // needs 0.35 + 0.5 = 0.85 s, inside the 0.9 given. At 15 km/h the lock is midway between 35
    // and 20. In the last case 15 degrees go in 0.1 s, faster than a normal return, so the speed
    // limit itself pulls the angle down.
    const Case cases[] = {
        {"a quarter second of full right is half lock", {{1, 0, 0.25f}}, 17.5f},
        {"full lock after half a second", {{1, 0, 0.5f}}, 35},
        {"held longer stays at lock", {{1, 0, 2}}, 35},
        {"left mirrors right", {{-1, 0, 0.5f}}, -35},
        {"half input asks half lock", {{0.5f, 0, 1}}, 17.5f},
        {"released, most of the way back in 0.25 s", {{1, 0, 1}, {0, 0, 0.25f}}, 10},
        {"released, centred in 0.35 s", {{1, 0, 1}, {0, 0, 0.35f}}, 0},
        {"right to left: back to the centre first, then out", {{1, 0, 1}, {-1, 0, 0.35f}}, 0},
        {"right to left, then out to left lock", {{1, 0, 1}, {-1, 0, 0.9f}}, -35},
        {"at 15 km/h the lock is between", {{1, 15, 1}}, 27.5f},
        {"at 30 km/h the lock is the fast one", {{1, 30, 1}}, 20},
        {"faster than 30 km/h stays at the fast lock", {{1, 60, 1}}, 20},
        {"reversing fast limits the same way", {{1, -30, 1}}, 20},
        {"speeding up takes the angle down with the limit", {{1, 0, 1}, {1, 30, 0.1f}}, 20},
    };
    for (const Case& c : cases) {
        SteeringFilter f;
        float a = 0;
        for (const Phase& p : c.phases) a = hold(f, p.input, p.kmh, p.seconds);
        EXPECT_NEAR(a, c.expect, 0.6f) << c.what;
    }
}

TEST(SteeringFilter, TapAtSpeedTurnsLessThanLock) {
    SteeringFilter f;
    float peak = 0;
    // Six steps at 70 degrees per second reach about 7, well short of the lock of about 21 at 28
    // km/h.
    for (int i = 0; i < 6; ++i) peak = f.step(SteeringLimits{}, 1, 28, kDt);  // a 0.1 s tap
    EXPECT_LT(peak, 8.0f);
    EXPECT_GT(peak, 5.0f);
}

TEST(SteeringFilter, BadInputSteersNothing) {
    SteeringFilter f;
    EXPECT_EQ(hold(f, std::nanf(""), 0, 1), 0);
    // The same filter is reused, which works because the line above left it at zero.
    EXPECT_NEAR(hold(f, 7, 0, 1), 35, 1e-3) << "input past full is full";
}

TEST(SteeringFilter, TiltDeadZone) {
    // The dead zone ends at 0.12 and the rest is stretched to the full range, so steering starts
    // from zero without a jump: (0.56 - 0.12) / 0.88 = 0.5. Values beyond 1 are clamped.
    const struct {
        float raw, expect;
    } cases[] = {{0, 0},          {0.1f, 0}, {-0.12f, 0}, {0.56f, 0.5f},
                 {-0.56f, -0.5f}, {1, 1},    {-1.5f, -1}, {std::nanf(""), 0}};
    for (auto c : cases) EXPECT_NEAR(engine::vehicle::tilt_steer(c.raw), c.expect, 1e-3) << c.raw;
}

}  // namespace

namespace {

// The dead zone belongs to tilt alone: a small push on another control still steers.
TEST(SteeringFilter, OnlyTiltHasTheDeadZone) {
    using engine::vehicle::InputSource;
    engine::vehicle::DriveInput small;
    small.steer = 0.1f;
    engine::vehicle::set_input(InputSource::Tilt, small);
    EXPECT_EQ(engine::vehicle::combined_input().steer, 0.0f);
    // The tilt input stays set here, so the result also shows that a tilt inside its dead zone
    // does not hold back the other control.
    engine::vehicle::set_input(InputSource::Touch, small);
    EXPECT_NEAR(engine::vehicle::combined_input().steer, 0.1f, 1e-6f);
    engine::vehicle::clear_input(InputSource::Touch);
    small.steer = -1;
    engine::vehicle::set_input(InputSource::Tilt, small);
    EXPECT_NEAR(engine::vehicle::combined_input().steer, -1.0f, 1e-6f) << "a full tilt is still full lock";
    // The sources outlive the test, so they are cleared to keep a full tilt out of later ones.
    engine::vehicle::clear_input(InputSource::Tilt);
}

}  // namespace
