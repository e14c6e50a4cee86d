/*
 * Checks the components that dress a mission scene: the choice and tuning of the tractor, the day
 * or night look, terrain textures and two small object switches. Each test builds objects by hand,
 * wires the component's fields and then starts play, since the components act on their fields and
 * the saved settings from then on. Some effects are checked at once and others only after a frame,
 * and that difference is part of what the tests hold fixed.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "missions/CarActive.h"
#include "missions/HandOnOf.h"
#include "missions/OnOff.h"
#include "missions/check.h"
#include "platform/app/App.h"
#include "platform/assets/Terrain.h"
#include "platform/render/RenderSettings.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleController.h"

using namespace mtest;

namespace {

// Three tractors with known starting values, so that a test can tell a tuned vehicle from an
// untouched one.
class CarActiveTest : public MissionFixture {
protected:
    CarActive* ca = nullptr;
    std::vector<GameObject*> cars;
    GameObject* rain = nullptr;
    std::shared_ptr<engine::Material> night = material("night");
    std::shared_ptr<engine::Material> day = material("day");

    // Level and CarNo are stored before play because the component takes its choice from the
    // settings. The function returns without running a frame, which lets tests look at the state
    // before the first one.
    void build(int level, int car_no) {
        scene = world().new_scene("Gameplay");
        cars.clear();
        engine::settings::set_int("Level", level);
        engine::settings::set_int("CarNo", car_no);
        // Only the first tractor starts active. Choosing another one therefore requires the
        // component to switch this one off as well as the chosen one on.
        for (int k = 0; k < 3; ++k) {
            GameObject* car = make("Tractor" + std::to_string(k), nullptr, k == 0);
            car->add_component<engine::VehicleController>()->engine_torque = 3000;
            // The values 3000, 6 and 3 reappear in the tuning table wherever a level leaves a
            // setting alone.
            auto* cam = car->add_component<engine::DriveCamera>();
            cam->distance = 6;
            cam->height = 3;
            cars.push_back(car);
        }
        rain = panel("Rain");
        ca = make("Scenery")->add_component<CarActive>();
        ca->Car = refs(cars);
        ca->Night1 = night;
        ca->Day = day;
        ca->NightColor = {0, 0, 0.3f, 1};
        ca->DayColor = {1, 1, 0.9f, 1};
        ca->RainParticles = rain->ref();
        play();
    }
    float torque(int k) { return cars[k]->get_component<engine::VehicleController>()->engine_torque; }
    engine::DriveCamera* camera(int k) { return cars[k]->get_component<engine::DriveCamera>(); }
};

// No frame is run after build, so the choice has to be complete as soon as play begins.
TEST_F(CarActiveTest, ActivatesOnlyTheChosenTractor) {
    build(0, 2);
    EXPECT_FALSE(shown(cars[0]));
    EXPECT_FALSE(shown(cars[1]));
    EXPECT_TRUE(shown(cars[2]));
    EXPECT_EQ(ca->LevelCheck, 0);
}

TEST_F(CarActiveTest, ASavedTractorWithoutAnEntryActivatesNone) {
    // With three cars the valid indices are 0 to 2: 3 is the first one past the end, 7 is well
    // beyond it and -1 lies below.
    for (int car_no : {7, 3, -1}) {
        SCOPED_TRACE(car_no);
        // Level 13 is one that has tuning, so the frames that follow also run the tuning step with
        // no tractor to apply it to.
        build(13, car_no);
        frames(2);
        for (auto* c : cars) EXPECT_FALSE(shown(c));
        EXPECT_TRUE(logged_prefix("CarActive.Car has no entry " + std::to_string(car_no)));
    }
}

TEST_F(CarActiveTest, TuningTableIsAppliedAfterWake) {
    struct Case {
        int level;
        float torque, distance, height;
    };
    // Level 13 changes everything: torque 3000 to 15000, distance 6 to 15, height 3 to 10. Levels
    // 9 and 17 move only the camera, and levels 2, 14 and -4 keep all the starting values.
    const Case cases[] = {{13, 15000, 15, 10}, {2, 3000, 6, 3},    {0, 3000, 8, 5},  {16, 3000, 8, 5},
                          {9, 3000, 15, 10},   {17, 3000, 15, 10}, {14, 3000, 6, 3}, {-4, 3000, 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        build(c.level, 1);
        EXPECT_EQ(camera(1)->distance, 6) << "not before the scene starts";
        frames(1);
        EXPECT_EQ(torque(1), c.torque);
        EXPECT_EQ(camera(1)->distance, c.distance);
        EXPECT_EQ(camera(1)->height, c.height);
        // Tractor 0 was switched off in favour of tractor 1 and must keep its starting distance of
        // 6, even at levels that have tuning.
        EXPECT_EQ(camera(0)->distance, 6) << "only the chosen tractor is tuned";
    }
}

// The only car has neither a vehicle controller nor a drive camera, while level 13 would tune
// both. The frame must pass without them and the car must still be shown.
TEST_F(CarActiveTest, TuningLeavesAVehicleWithoutPackageSettingsAlone) {
    scene = world().new_scene("Gameplay");
    engine::settings::set_int("Level", 13);
    engine::settings::set_int("CarNo", 0);
    GameObject* bare = make("Bare");
    ca = make("Scenery")->add_component<CarActive>();
    ca->Car = refs({bare});
    play();
    frames(1);
    EXPECT_TRUE(shown(bare));
}

TEST_F(CarActiveTest, NightAboutHalfTheTimeAndDayLeavesTheRain) {
    int nights = 0;
    const int runs = 200;
    for (int run = 0; run < runs; ++run) {
        // Seeded before build because the look is already chosen when build returns. The seeds
        // 5000 to 5199 are fixed, so the count of nights repeats from run to run.
        engine::app::seed(5000 + run);
        build(0, 0);
        auto& render = engine::render::settings();
        if (render.skybox == night) {
            ++nights;
            EXPECT_EQ(render.ambient, (engine::Color{0, 0, 0.3f, 1}));
            EXPECT_TRUE(shown(rain));
        } else {
            EXPECT_EQ(render.skybox, day);
            EXPECT_EQ(render.ambient, (engine::Color{1, 1, 0.9f, 1}));
            EXPECT_FALSE(shown(rain));
        }
    }
    // An even chance over 200 runs gives about 100 nights with a standard deviation near 7, so the
    // limits lie roughly four deviations out.
    EXPECT_GT(nights, 70);
    EXPECT_LT(nights, 130);
}

class SmallSceneryTest : public MissionFixture {};

// Three layers go in and two textures replace them, so the old list must be dropped and not just
// overwritten from the front. The new layers keep the default tile size.
TEST_F(SmallSceneryTest, CheckReplacesTheTerrainLayersInOrder) {
    auto* terrain = make("Terrain")->add_component<engine::Terrain>();
    terrain->set_layers({engine::TerrainLayer{}, engine::TerrainLayer{}, engine::TerrainLayer{}});
    auto* c = make("Textures")->add_component<check>();
    auto grass = texture("grass");
    auto sand = texture("sand");
    c->tex2 = {grass, sand};
    c->Terrainn = ref(terrain);
    play();
    frames(1);
    ASSERT_EQ(terrain->layers().size(), 2u);
    EXPECT_EQ(terrain->layers()[0].texture, grass);
    EXPECT_EQ(terrain->layers()[1].texture, sand);
    EXPECT_EQ(terrain->layers()[0].tile_size, engine::TerrainLayer{}.tile_size);
}

// An empty texture list is not treated as "leave alone": the one existing layer is removed.
TEST_F(SmallSceneryTest, CheckWithNoTexturesLeavesNoLayers) {
    auto* terrain = make("Terrain")->add_component<engine::Terrain>();
    terrain->set_layers({engine::TerrainLayer{}});
    make("Textures")->add_component<check>()->Terrainn = ref(terrain);
    play();
    frames(1);
    EXPECT_TRUE(terrain->layers().empty());
}

// The holder starts inactive, so the first set_active(true) is what switches the tractor on. No
// frames run between the steps: the tractor has to follow within the set_active call.
TEST_F(SmallSceneryTest, OnOffMirrorsItsObject) {
    GameObject* tractor = make("Tractor", nullptr, false);
    GameObject* holder = make("Holder", nullptr, false);
    holder->add_component<OnOff>()->tractor = tractor->ref();
    play();
    holder->set_active(true);
    EXPECT_TRUE(shown(tractor));
    holder->set_active(false);
    EXPECT_FALSE(shown(tractor));
    holder->set_active(true);
    EXPECT_TRUE(shown(tractor));
}

// ButtonDown is called directly, in place of a press on screen, and both hands must have swapped
// by the time it returns.
TEST_F(SmallSceneryTest, HandMovesToTheSecondButton) {
    GameObject* first = make("Hand1");
    GameObject* second = make("Hand2", nullptr, false);
    auto* h = make("Hint")->add_component<HandOnOf>();
    h->ButtonHand = first->ref();
    h->Button1Hand = second->ref();
    play();
    h->ButtonDown();
    EXPECT_FALSE(shown(first));
    EXPECT_TRUE(shown(second));
}

}  // namespace
