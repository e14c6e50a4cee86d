// The farm's loops follow the weather shown: wind and birds by day,
// crickets at night, rain over either while it falls.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "missions/FarmAmbience.h"
#include "platform/scene/World.h"

namespace {

// The scene is built by hand here: objects standing for the weather, one ambience object, and four
// audio loops whose volumes are read back.
struct AmbienceTest : test::EngineFixture {};

TEST_F(AmbienceTest, LoopsFollowDayNightAndRain) {
    engine::GameObject* rain = eng.world().create("Rain");
    engine::GameObject* moon = eng.world().create("Moon");
    engine::GameObject* a = eng.world().create("Ambience");
    // Kept inactive while the loops are made and the references filled in, so that the component
    // first runs with all of them set.
    a->set_active(false);
    auto* amb = a->add_component<FarmAmbience>();
    auto loop = [&](const char* name) {
        return eng.world().create(name, a)->add_component<engine::AudioSource>();
    };
    auto *wind = loop("Wind"), *birds = loop("Birds"), *crickets = loop("Crickets"),
         *rain_sound = loop("Rain");
    amb->Rain = rain->ref();
    amb->Night = moon->ref();
    amb->Wind = wind->ref<engine::AudioSource>();
    amb->Birds = birds->ref<engine::AudioSource>();
    amb->Crickets = crickets->ref<engine::AudioSource>();
    amb->RainSound = rain_sound->ref<engine::AudioSource>();
    a->set_active(true);
    // Conditions first, then the loops that must be audible. In the third row, night with rain
    // keeps wind and crickets, leaves the birds silent and adds the rain loop.
    struct Case {
        bool night, raining;
        bool wind, birds, crickets, rain;
    } cases[] = {
        {false, false, true, true, false, false},
        {true, false, true, false, true, false},
        {true, true, true, false, true, true},
        {false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        moon->set_active(c.night);
        rain->set_active(c.raining);
        // One frame must be enough for the volumes to follow. The rows share one scene, so each
        // also checks the change from the row before, such as the crickets stopping in row four.
        eng.step_frame(1.0 / 60);
        SCOPED_TRACE(std::string(c.night ? "night" : "day") + (c.raining ? ", rain" : ""));
        EXPECT_EQ(wind->volume > 0, c.wind);
        EXPECT_EQ(birds->volume > 0, c.birds);
        EXPECT_EQ(crickets->volume > 0, c.crickets);
        EXPECT_EQ(rain_sound->volume > 0, c.rain);
    }
    EXPECT_TRUE(engine::log::lines().empty());
}

}  // namespace
