// Dust and exhaust follow the tractor's speed, ground contact and throttle.
#include "VehicleFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/DriveEffects.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;

namespace {

struct DriveEffectsTest : test::VehicleTest {
    // The rate given here is the full one: the test expects DriveEffects to scale it, so 40 and 20
    // are the ceilings for dust and smoke.
    ParticleSystem* emitter(GameObject* parent, const char* name, float rate) {
        auto* o = world().create(name, parent);
        auto* ps = o->add_component<ParticleSystem>();
        ps->rate = rate;
        return ps;
    }
};

TEST_F(DriveEffectsTest, DustFollowsSpeedOnTheGroundAndSmokeTheThrottle) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0));
    ParticleSystem* dust = emitter(t, "Dust", 40);
    ParticleSystem* smoke = emitter(t, "Smoke", 20);
    auto* fx = t->add_component<engine::DriveEffects>();
    fx->dust = dust->ref<ParticleSystem>();
    fx->exhaust = smoke->ref<ParticleSystem>();
    frames(30);
    EXPECT_EQ(dust->rate, 0.0f) << "standing still raises no dust";
    EXPECT_NEAR(smoke->rate, 20 * fx->idle_share, 0.01f) << "idling puffs a little";
    drive(1, 0, 6);
    EXPECT_NEAR(dust->rate, 40.0f, 0.01f) << "at speed, full dust";
    EXPECT_NEAR(smoke->rate, 20.0f, 0.01f) << "full throttle, full smoke";
    // Four seconds of full brake, 240 frames; the exact zero below can hold even with slight
    // creep, as the dust share is still 0 at 6 km/h.
    drive(0, 0, 4, 1);
    EXPECT_EQ(dust->rate, 0.0f) << "braked to a stop, the dust stops";
}

TEST(DriveEffectsRules, DustNeedsSpeedAndAWheelOnTheGround) {
    // Stands alone with its default settings, so the share rules are checked without physics or
    // frames.
    engine::DriveEffects fx;
    struct Case {
        float kmh;
        bool grounded;
        float share;
    };
    // The share climbs from 0 at 6 km/h to 1 at 18, so 12, halfway, gives 0.5; reversing counts by
    // its magnitude, and off the ground even 30 gives nothing.
    const Case cases[] = {{0, true, 0},  {6, true, 0},   {12, true, 0.5f}, {18, true, 1},
                          {30, true, 1}, {-30, true, 1}, {30, false, 0}};
    for (const Case& c : cases) EXPECT_NEAR(fx.dust_share(c.kmh, c.grounded), c.share, 0.01f) << c.kmh;
    EXPECT_NEAR(fx.exhaust_share(-1), 1.0f, 1e-5f) << "reverse throttle is throttle";
}

}  // namespace
