// A level and a tractor added to a copy of the content table (plus_one.py):
// the scenes made from that copy and the game's code built from it take both,
// with no other edit. The shipped table is data/levels.json; this binary links
// the rows of the copy.
#include <gtest/gtest.h>

#include <string>

#include "app/BotMission.h"
#include "app/Services.h"
#include "content/Content.h"
#include "frontend/levelSelection.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/SavedProgress.h"

namespace {

class AddedRows : public ::testing::Test {
protected:
    // The engine has to exist before the services are installed in it. options is static because
    // it is called while the fixture is still being built.
    AddedRows() : eng(options()) { tractor::install_headless_services(eng); }

    static engine::EngineOptions options() {
        engine::EngineOptions o = tractor::game_scene_options(3);
        // Replaces only the scene folder, so the scenes come from the copied table while the
        // game's other options stay.
        o.scene_dirs = {PLUS_SCENES_DIR};
        return o;
    }

    void frames(int n) {
        for (int k = 0; k < n; ++k) eng.step_frame(1.0 / 60);
    }

    engine::GameObject* at(const std::string& path) {
        engine::GameObject* o = eng.world().find_path(path);
        // A fatal assertion cannot be used in a function that returns a value, so a missing object
        // is recorded here with its path and null is handed back.
        EXPECT_NE(o, nullptr) << path;
        return o;
    }

    void load(const char* scene) {
        ASSERT_TRUE(eng.load_scene_now(scene)) << scene;
        frames(2);
    }

    // The menu comes after the loading scene, which brings the ad manager.
    void open_menu() {
        load("loading");
        // Allows at most 300 frames, five seconds of game time, for the loading scene to move on
        // by itself; the assertion after the loop reports when it did not.
        for (int k = 0; k < 5 * 60 && engine::scenes::current_name() != "main"; ++k) frames(1);
        ASSERT_EQ(engine::scenes::current_name(), "main");
        frames(2);
    }

    // Looked up again on every call, since loading a scene replaces the objects of the one before.
    levelSelection* menu() { return at("/Menu")->get_component<levelSelection>(); }

    engine::Engine eng;
};

// Levels and tractors are numbered from 0, so the added ones are 14 and 3. The second argument of
// tractor_locked is the player's progress: at 11 the fourth tractor is locked, at 12 it is open.
TEST_F(AddedRows, TheCodeCountsTheAddedLevelAndTractor) {
    EXPECT_EQ(content::level_count(), 15);
    EXPECT_EQ(content::tractor_count(), 4);
    EXPECT_TRUE(content::tractor_locked(3, 11));
    EXPECT_FALSE(content::tractor_locked(3, 12));
    EXPECT_EQ(content::tow_index(14), 7);
    EXPECT_EQ(content::mission_group(14), 1);
}

TEST_F(AddedRows, TheLevelListOpensTheFifteenthLevelOnceTheFourteenthIsWon) {
    // The two values lie on either side of the limit: at 13 the last level is still locked, at 14
    // it opens. Button and lock marker must show opposite states.
    for (int frontier : {13, 14}) {
        SCOPED_TRACE(frontier);
        SavedProgress::set_mission_check(frontier);
        open_menu();
        ASSERT_EQ(menu()->b.size(), 15u);
        engine::GameObject* button = menu()->b[14].get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->get_component<engine::Button>()->enabled(), frontier == 14);
        EXPECT_EQ(button->child(0)->active_self(), frontier != 14) << "the lock marker";
    }
}

TEST_F(AddedRows, ThePickerStepsToTheFourthTractorAndLocksItBelowTwelve) {
    for (int frontier : {11, 12}) {
        SCOPED_TRACE(frontier);
        SavedProgress::set_mission_check(frontier);
        open_menu();
        levelSelection* sel = menu();
        sel->setlevel(14);
        // Four presses are one more than the three steps from the first tractor to the last, yet
        // the picker must end on 3.
        for (int k = 0; k < 4; ++k) sel->NextCar();
        // The added tractor sits in a list beside the fixed members, so entry 0 is tractor number
        // 3.
        ASSERT_EQ(sel->MoreTractors.size(), 1u);
        ASSERT_EQ(sel->MoreLocks.size(), 1u);
        EXPECT_EQ(sel->num, 3);
        // The choice is saved even while the tractor is locked, as in the run at 11; only the lock
        // shown over it differs.
        EXPECT_EQ(SavedProgress::car_no(), 3);
        EXPECT_TRUE(sel->MoreTractors[0]->active_self());
        EXPECT_FALSE(sel->Tractor3->active_self());
        EXPECT_FALSE(sel->LockedButton2->active_self());
        EXPECT_EQ(sel->MoreLocks[0]->active_self(), frontier < 12);
        EXPECT_FALSE(sel->Next->active_self());

        sel->BackCar();
        EXPECT_EQ(SavedProgress::car_no(), 2);
        EXPECT_TRUE(sel->Tractor3->active_self());
        EXPECT_FALSE(sel->MoreTractors[0]->active_self());
        EXPECT_FALSE(sel->MoreLocks[0]->active_self());
        EXPECT_TRUE(sel->Next->active_self());
    }
}

TEST_F(AddedRows, TheStarterTractorTowsTheEighthCarOnTheFifteenthLevel) {
    // Level and tractor are stored before the scene loads, because Gameplay takes its set-up from
    // the saved choice.
    tractor::store_level_choice(14, 0);
    load("Gameplay");
    EXPECT_EQ(SavedProgress::level(), 14) << "the level guard keeps a level of the table";
    auto* gp = at("/Tractors/Tractor1")->get_component<GamePlay>();
    // Entry 7 is the eighth car, the one tow_index(14) names; its neighbour must stay hidden,
    // which rules out a choice that is one off.
    ASSERT_EQ(gp->JoinCars.size(), 8u);
    EXPECT_TRUE(gp->JoinCars[7]->active_self());
    EXPECT_FALSE(gp->JoinCars[6]->active_self());
    EXPECT_TRUE(gp->Level[14]->active_self());
}

TEST_F(AddedRows, TheFourthTractorHaulsTheFifteenthCargoRunWithItsRowsTuning) {
    tractor::store_level_choice(14, 3);
    load("Gameplay");
    EXPECT_EQ(SavedProgress::car_no(), 3) << "the level guard keeps a tractor of the table";
    engine::GameObject* t4 = at("/Tractors/Tractor4");
    ASSERT_TRUE(t4->active_self());
    auto* gp = t4->get_component<GamePlay1>();
    ASSERT_NE(gp, nullptr);
    EXPECT_TRUE(gp->Level[14]->active_self());
    // Mission 1 is the group that mission_group(14) gives for this level.
    EXPECT_TRUE(gp->Mission[1]->active_self());
    EXPECT_FALSE(gp->Mission[2]->active_self());
    gp->SetLevelNumber();
    EXPECT_EQ(gp->LevelCheck, 14);
    auto* camera = t4->get_component<engine::DriveCamera>();
    // These four figures come from the added tractor's row, so changing that row means changing
    // them here too.
    EXPECT_EQ(camera->distance, 11);
    EXPECT_EQ(camera->height, 7);
    EXPECT_EQ(t4->get_component<engine::VehicleController>()->engine_torque, 16000);
    EXPECT_EQ(t4->get_component<engine::VehicleController>()->max_speed_kmh, 42);
}

TEST_F(AddedRows, ALevelOrTractorPastTheAddedOnesIsPutBack) {
    // Both are the first numbers outside the table, whose last level is 14 and last tractor 3, and
    // each falls back to 0.
    tractor::store_level_choice(15, 4);
    load("Gameplay");
    EXPECT_EQ(SavedProgress::level(), 0);
    EXPECT_EQ(SavedProgress::car_no(), 0);
}

}  // namespace
