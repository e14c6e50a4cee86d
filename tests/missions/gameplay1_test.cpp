/*
 * Drives the GamePlay1 controller through runs in a CargoFixture scene and checks panels, cameras,
 * saved progress and log lines against the game clock. A run is built from a level number, a list
 * of trigger tags and a time limit; the player is then moved into the triggers while the
 * controller's delayed routines play out over the frames. The controller keeps static state in
 * StopCo and ins, and progress lives in the MissionCheck setting. A test that adds its own trigger
 * calls build first, then play.
 */
#include <gtest/gtest.h>

#include "CargoScene.h"
#include "platform/app/App.h"
#include "platform/render/RenderSettings.h"

using namespace mtest;

namespace {

using GamePlay1Test = CargoFixture;

// Two points that only count and a last one that completes the run. The spelling of the tags
// matters, because the controller tells the points apart by them.
const std::vector<std::string> kChain = {"CheckPoints", "CheckPoints", "comleting"};

TEST_F(GamePlay1Test, StartUpActivatesMissionGroupCargoAndLevel) {
    struct Case {
        int level;
        int group;
    };
    // Levels 4 and 5 sit on either side of the step from group 0 to group 1.
    for (const Case c : {Case{3, 0}, Case{7, 1}, Case{10, 2}, Case{4, 0}, Case{5, 1}}) {
        SCOPED_TRACE(c.level);
        reset_scene();
        start_level(c.level, kChain, 45);
        for (int g = 0; g < 3; ++g) EXPECT_EQ(shown(missions[g]), g == c.group) << g;
        EXPECT_TRUE(shown(cargo[c.level]));
        EXPECT_TRUE(shown(levels[c.level]));
        for (int k = 0; k < c.level; ++k) EXPECT_FALSE(shown(levels[k])) << k;
        EXPECT_EQ(tractor->position(), starts[c.level]->position());
        EXPECT_EQ(check_text->text, "0 / 3");
        EXPECT_EQ(ins_text->text, "scene text") << "the start-up sets no instruction text";
        EXPECT_TRUE(shown(instruction)) << "nor shows the instruction panel";
        EXPECT_EQ(GamePlay1::ins.get(), gp);
    }
}

TEST_F(GamePlay1Test, NightComesUpAboutHalfTheTime) {
    int nights = 0;
    const int runs = 200;
    for (int run = 0; run < runs; ++run) {
        // Fixed seeds, 1000 to 1199, give the same count on every run. For 200 fair draws the
        // standard deviation is about 7, so the bounds 70 and 130 lie more than four deviations
        // from 100.
        engine::app::seed(1000 + run);
        reset_scene();
        start_level(0, kChain);
        auto& render = engine::render::settings();
        const bool is_night = render.skybox == night;
        if (is_night) {
            ++nights;
            EXPECT_EQ(render.ambient, night_color);
            EXPECT_TRUE(shown(rain));
        } else {
            EXPECT_EQ(render.skybox, day);
            EXPECT_EQ(render.ambient, day_color);
            EXPECT_FALSE(shown(rain)) << "a day leaves the rain as the scene set it";
        }
    }
    EXPECT_GT(nights, 70);
    EXPECT_LT(nights, 130);
}

TEST_F(GamePlay1Test, CountdownRunsFromTheStartAndFailsAtT) {
    build(0, kChain, 5);
    play();
    frames(1);
    const double t0 = engine::time::game_time();
    std::vector<std::string> values;
    double failed_at = -1;
    // Seven seconds covers the failure at 5 plus the 1.5 s until its panel. A much longer loop
    // could stall, because it counts game time and the failure ends by scaling time down to
    // 0.0001.
    while (engine::time::game_time() - t0 < 7) {
        frames(1);
        if (values.empty() || values.back() != timer->text) values.push_back(timer->text);
        if (failed_at < 0 && GamePlay1::StopCo) failed_at = engine::time::game_time() - t0;
    }
    EXPECT_EQ(values, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    expect_at(failed_at, 5.0);
    // The flag is false after a failure just as it is after a completion, so it cannot be read as
    // the result of the run.
    EXPECT_FALSE(gp->fail);
    EXPECT_TRUE(shown(fail_panel));
}

TEST_F(GamePlay1Test, ClosingThePanelStartsASecondCountdown) {
    start_level(0, kChain, 30);
    seconds(2.5);
    EXPECT_EQ(gp->LevelTime, 28);
    gp->InstExit();
    EXPECT_FALSE(shown(instruction));
    seconds(3);
    // The start-up countdown took 2 of the 30 seconds before the panel closed. In the next 3 s
    // both routines take 3 each: 28 - 6 = 22.
    EXPECT_EQ(gp->LevelTime, 22) << "two routines each take a second away";
}

TEST_F(GamePlay1Test, CompletionPointTimings) {
    start_level(2, kChain);
    drive_into(points[0]);
    drive_away();
    drive_into(points[1]);
    drive_away();
    EXPECT_EQ(check_text->text, "2 / 3");
    // Equal to the level being played, so completing it raises the value by one, to 3, and logs
    // the line.
    engine::settings::set_int("MissionCheck", 2);
    drive_into(points[2]);
    const double t = engine::time::game_time();
    EXPECT_EQ(check_text->text, "3 / 3");
    EXPECT_FALSE(shown(arrow));
    EXPECT_FALSE(gp->fail);
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
    expect_at(seconds_until([&] { return shown(complete_panel); }, 3, t), 1.5);
    EXPECT_TRUE(shown(ad_load));
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(GamePlay1::StopCo);
    EXPECT_EQ(engine::settings::get_int("MissionCheck"), 3);
    EXPECT_EQ(logged("3 is the next mission "), 1);
    // Counted from the final point like the panel's 1.5, so the ad screen stays up for 2 s.
    expect_at(seconds_until([&] { return !shown(ad_load); }, 3, t), 3.5);
    EXPECT_NEAR(engine::time::scale(), 0.0001, 1e-9);
    EXPECT_FALSE(shown(fail_panel));
}

TEST_F(GamePlay1Test, CountdownAtZeroAfterTheCompletionPointStartsNoFailure) {
    start_level(0, kChain, 2);
    // Leaves under 0.4 s of the 2 s limit for the drive, so the countdown would reach zero inside
    // the 1.5 s between the final point and the complete panel.
    seconds(1.6);
    drive_into(points[0]);
    drive_away();
    drive_into(points[1]);
    drive_away();
    drive_into(points[2]);
    ASSERT_FALSE(gp->fail);
    ASSERT_LT(engine::time::game_time(), 2.0) << "decided before the countdown reaches zero";
    seconds(4);
    EXPECT_TRUE(shown(complete_panel));
    EXPECT_FALSE(shown(fail_panel));
    EXPECT_EQ(world().routine_count(), 0u);
}

TEST_F(GamePlay1Test, WaterAfterTheCompletionPointStartsNoFailure) {
    build(0, kChain);
    GameObject* water = trigger("Lake", "Water", {0, 0, 60});
    play();
    frames(1);
    drive_into(points[0]);
    drive_away();
    drive_into(points[1]);
    drive_away();
    drive_into(points[2]);
    // Entered straight after the final point, while the complete panel is still pending.
    drive_into(water);
    seconds(4);
    EXPECT_TRUE(shown(complete_panel));
    EXPECT_FALSE(shown(fail_panel));
}

TEST_F(GamePlay1Test, WaterFailsOnceWithItsTimings) {
    build(0, kChain);
    GameObject* water = trigger("Lake", "Water", {0, 0, 60});
    play();
    frames(1);
    drive_into(water);
    // Taken at the first contact. The second contact falls within the 1.5 s wait and must neither
    // restart nor double the sequence.
    const double t = engine::time::game_time();
    drive_away();
    drive_into(water);
    expect_at(seconds_until([&] { return shown(fail_panel); }, 3, t), 1.5);
    EXPECT_TRUE(shown(ad_load));
    EXPECT_TRUE(frozen());
    expect_at(seconds_until([&] { return !shown(ad_load); }, 3, t), 3.5);
    EXPECT_NEAR(engine::time::scale(), 0.0001, 1e-9);
    EXPECT_EQ(world().routine_count(), 0u) << "one failure sequence, now over";
    EXPECT_FALSE(shown(complete_panel));
}

TEST_F(GamePlay1Test, ParkingCompletesWithThePanelAfterFourAndAHalfSeconds) {
    engine::settings::set_int("MissionCheck", 6);
    start_level(6, {"CheckPoints", "Bus_Park"});
    // Start-up leaves CargoNum at 0. This call sets it to 6, which selects the cargo entry that
    // parking swaps; the next test shows the swap without it.
    gp->SetLevel();
    EXPECT_EQ(gp->CargoNum, 6);
    drive_into(points[0]);
    drive_away();
    drive_into_and_stay(points[1]);
    const double t = engine::time::game_time();
    EXPECT_EQ(engine::settings::get_int("MissionCheck"), 7) << "raised at the parking report";
    expect_at(seconds_until([&] { return shown(park_camera); }, 3, t), 2.0);
    EXPECT_TRUE(shown(cargo[6]));
    EXPECT_FALSE(shown(cargo_level[6]));
    EXPECT_FALSE(shown(drive_camera));
    EXPECT_TRUE(frozen());
    expect_at(seconds_until([&] { return shown(complete_panel); }, 5, t), 4.5);
    // Still 7 once the panel is up: the completion that follows parking must not raise it a second
    // time.
    EXPECT_EQ(engine::settings::get_int("MissionCheck"), 7);
    EXPECT_FALSE(logged_prefix("7 is the next mission")) << "neither Fadded nor Complete logs";
    EXPECT_FALSE(shown(fail_panel));
}

TEST_F(GamePlay1Test, ParkingWithoutSetLevelSwapsCargoZero) {
    start_level(6, {"Bus_Park"});
    drive_into(points[0]);
    seconds(2.5);
    EXPECT_TRUE(shown(cargo[0]));
    EXPECT_FALSE(shown(cargo_level[0]));
    EXPECT_TRUE(shown(cargo_level[6]));
}

TEST_F(GamePlay1Test, LastLevelKeepsTheNextButtonVisibleButDead) {
    engine::settings::set_int("MissionCheck", 13);
    start_level(13, {"comleting"});
    drive_into(points[0]);
    seconds(3);
    EXPECT_TRUE(shown(complete_panel));
    // Unlike GamePlay, which hides the button on level 13, this controller leaves it shown and
    // only turns off its interaction.
    EXPECT_TRUE(shown(next_btn));
    EXPECT_FALSE(next_btn->get_component<engine::Button>()->interactable);
    EXPECT_EQ(engine::settings::get_int("MissionCheck"), 14);
    EXPECT_EQ(logged("14 is the next mission "), 1);
}

TEST_F(GamePlay1Test, SetLevelByLevelNumber) {
    struct Case {
        int level;
        int cargo_num;    // -1: unchanged
        int cargo_entry;  // -1: none
        const char* text;
    };
    const char* pick = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nAND PICK THE CARGO";
    const char* keep = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nDONOT DROP THE CARGO";
    // A level either sets CargoNum, as 0 and 18 do, or shows its own cargo entry, as 7 and 19 do.
    // Level 15 shows its cargo but leaves the text alone; 20 and -1 change nothing.
    const Case cases[] = {{0, 0, -1, pick},          {18, 18, -1, pick},         {7, -1, 7, keep},
                          {19, -1, 19, keep},        {15, -1, 15, "scene text"}, {20, -1, -1, "scene text"},
                          {-1, -1, -1, "scene text"}};
    build(0, kChain);
    play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        for (auto* o : cargo) o->set_active(false);
        ins_text->text = "scene text";
        // A value no case sets, so an untouched CargoNum can be told from one that was written.
        gp->CargoNum = 99;
        gp->LevelCheck = c.level;
        gp->SetLevel();
        EXPECT_EQ(gp->CargoNum, c.cargo_num < 0 ? 99 : c.cargo_num);
        for (int k = 0; k < kCargoLevels; ++k) EXPECT_EQ(shown(cargo[k]), k == c.cargo_entry) << k;
        EXPECT_EQ(ins_text->text, c.text);
    }
}

TEST_F(GamePlay1Test, SetLevelNumberRemapsTheLevel) {
    // Indexed by the saved level: 0 plays 2, 4 plays 0, 13 plays 9. Each number from 0 to 13
    // appears once, so no level is lost or played twice.
    const int expected[] = {2, 3, 6, 7, 0, 1, 4, 5, 10, 11, 12, 13, 8, 9};
    build(0, kChain);
    play();
    for (int level = 0; level < 14; ++level) {
        engine::settings::set_int("Level", level);
        gp->LevelCheck = -7;
        gp->SetLevelNumber();
        EXPECT_EQ(gp->LevelCheck, expected[level]) << level;
    }
    for (int level : {14, -1, 99}) {
        engine::settings::set_int("Level", level);
        gp->LevelCheck = -7;
        gp->SetLevelNumber();
        EXPECT_EQ(gp->LevelCheck, -7) << level;
    }
}

TEST_F(GamePlay1Test, ControllerHandleReadsEmptyOnceItsSceneIsGone) {
    start_level(0, kChain);
    // Makes sure the handle was filled at first; otherwise the check after the scene change would
    // pass for nothing.
    ASSERT_TRUE(GamePlay1::ins);
    world().activate_scene(world().new_scene("Main"));
    EXPECT_FALSE(GamePlay1::ins);
}

TEST_F(GamePlay1Test, LevelWithoutTableEntriesSkipsThoseStepsWithErrors) {
    start_level(25, kChain);
    EXPECT_TRUE(logged_prefix("GamePlay1.PlayerStartingPoint has no entry 25"));
    EXPECT_TRUE(logged_prefix("GamePlay1.Cargo has no entry 25"));
    EXPECT_TRUE(logged_prefix("GamePlay1.SetLevelTime has no entry 25"));
    // The group choice has no upper limit: 25 still falls into the last group.
    EXPECT_TRUE(shown(missions[2]));
    for (auto* l : levels) EXPECT_FALSE(shown(l));
    // No time limit for the level: the countdown fails the run at once.
    seconds(2);
    EXPECT_TRUE(shown(fail_panel));
}

TEST_F(GamePlay1Test, ParkingWithACargoNumberOutsideTheTablesStillCompletes) {
    start_level(6, {"Bus_Park"});
    // Set after start-up and before parking, which is when the number is used. Both failed lookups
    // are logged and skipped, and the camera and panel steps still follow.
    gp->CargoNum = 40;
    drive_into(points[0]);
    seconds(5);
    EXPECT_TRUE(logged_prefix("GamePlay1.Cargo has no entry 40"));
    EXPECT_TRUE(logged_prefix("GamePlay1.CargoLevel has no entry 40"));
    EXPECT_TRUE(shown(park_camera));
    EXPECT_TRUE(shown(complete_panel));
}

}  // namespace
