/*
 * Plays runs of the GamePlay controller in a CheckpointFixture scene: start-up, the chain of
 * points, the countdown, parking, failure and completion. The countdown waits until InstExit
 * closes the instruction panel, so tests that need it running call that first. An outcome sets
 * StopCo and mutes the sound at once, shows its panel after a delay, and about a second later
 * slows the clock to 0.0001. Tests that play several runs swap in a new scene and clear the
 * fixture's lists before each one.
 */
#include <gtest/gtest.h>

#include "CheckpointScene.h"
#include "platform/render/Animation.h"
#include "progress/SavedProgress.h"

using namespace mtest;

namespace {

// Four plain points, each counted with a sound, and an end point that counts silently and
// completes the run.
const std::vector<std::string> kFivePoints = {"CheckPoints", "CheckPoints", "CheckPoints", "CheckPoints",
                                              "EndPoint"};

using GamePlayTest = CheckpointFixture;

TEST_F(GamePlayTest, StartUpSetsUpAPullCarLevel) {
    start_level(3, kFivePoints, 75);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(shown(levels[k])) << k;
    EXPECT_TRUE(shown(levels[3]));
    EXPECT_TRUE(shown(levels[4]));  // above the played level: as the scene left it
    EXPECT_TRUE(shown(instruction));
    EXPECT_EQ(ins_text->text, "PULL THE CAR\nFOLLOW CHECKPOINT \nGO TO FINAL POINT ");
    EXPECT_FALSE(shown(join1));
    EXPECT_TRUE(shown(join2));
    // The index into the joined cars is not the level number: level 3 shows entry 1.
    EXPECT_TRUE(shown(join_cars[1]));
    EXPECT_EQ(tractor->position(), starts[3]->position());
    EXPECT_NEAR(tractor->euler_angles().y, 30, 1e-3);
    EXPECT_EQ(gp->LevelTime, 75);
    EXPECT_EQ(check_text->text, "0 / 5");
    EXPECT_EQ(logged("chechpointCount 5"), 1);
    EXPECT_EQ(engine::time::scale(), 1);
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.5f);
    EXPECT_FALSE(GamePlay::StopCo);
}

TEST_F(GamePlayTest, InstructionTextByLevel) {
    struct Case {
        int level;
        const char* text;
    };
    const Case cases[] = {{0, "GO TO LOCATION\nFOLLOW CHECKPOINT "},
                          {12, "GO TO LOCATION\nFOLLOW CHECKPOINT "},
                          {13, "PULL THE CAR\nFOLLOW CHECKPOINT \nGO TO FINAL POINT "},
                          {-1, "scene text"},
                          {14, "scene text"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        engine::settings::set_int("Level", c.level);
        ins_text = label("Ins" + std::to_string(c.level), "scene text");
        // SetLevel is called directly on a new controller for each case, without playing the
        // scene. JoinCars is filled in because a pull level shows one of those cars.
        gp = make("Controller")->add_component<GamePlay>();
        gp->InsText = ref(ins_text);
        gp->JoinCars = refs(join_cars);
        gp->LevelCheck = c.level;
        gp->SetLevel();
        EXPECT_EQ(ins_text->text, c.text);
    }
}

TEST_F(GamePlayTest, EveryPointCountsOnceFromZeroToAll) {
    start_level(0, kFivePoints);
    auto* rb_arrow = arrow;
    for (int k = 0; k < 4; ++k) {
        drive_into(points[k]);
        EXPECT_EQ(check_text->text, std::to_string(k + 1) + " / 5");
        EXPECT_EQ(gp->target, points[k + 1]->ref()) << "arrow moves on to the next point";
        EXPECT_TRUE(shown(points[k + 1]));
        drive_away();
    }
    EXPECT_EQ(source->one_shots_played(), 4);
    // The arrow is turned during a frame, so one must pass before its direction is read. Both
    // vectors have length one, so a dot product of 1 means they point the same way.
    frames(1);
    engine::Vec3 to_next = glm::normalize(points[4]->position() - rb_arrow->position());
    EXPECT_NEAR(glm::dot(rb_arrow->forward(), to_next), 1.0f, 1e-3);
    drive_into(points[4]);
    EXPECT_EQ(check_text->text, "5 / 5");
    EXPECT_EQ(source->one_shots_played(), 4) << "no sound for the final point";
    EXPECT_TRUE(gp->complete);
}

TEST_F(GamePlayTest, LastPlainPointLogsAllCollected) {
    start_level(0, {"CheckPoints", "CheckPoints"});
    drive_into(points[0]);
    drive_away();
    EXPECT_EQ(logged("AllCollected"), 0);
    drive_into(points[1]);
    EXPECT_EQ(logged("AllCollected"), 1);
    EXPECT_EQ(check_text->text, "2 / 2");
    // A point entered after the chain is used up is ignored.
    drive_away();
    drive_into(trigger("Stray", "CheckPoints", {0, 0, 90}));
    EXPECT_EQ(check_text->text, "2 / 2");
    EXPECT_EQ(source->one_shots_played(), 2);
}

TEST_F(GamePlayTest, HidingPointHidesTheArrowForTheRestOfTheRun) {
    start_level(0, {"CheckPoints", "CheckPoint2", "CheckPoints", "EndPoint"});
    drive_into(points[0]);
    drive_away();
    // After the first point the target is points[1], the hiding point itself. Entering that shows
    // points[2] but, unlike a plain point, does not move the target there.
    const auto target_before = gp->target;
    drive_into(points[1]);
    drive_away();
    EXPECT_FALSE(shown(arrow));
    EXPECT_FALSE(gp->ArrowOn);
    EXPECT_EQ(gp->target, target_before) << "the target stays as it was";
    EXPECT_TRUE(shown(points[2]));
    EXPECT_EQ(check_text->text, "2 / 4");
    drive_into(points[2]);
    drive_away();
    EXPECT_FALSE(shown(arrow)) << "a plain point does not bring the arrow back";
    // Three points were entered but only the two plain ones played a sound.
    EXPECT_EQ(source->one_shots_played(), 2);
}

TEST_F(GamePlayTest, CountdownShowsTDownToOneAndFailsAtT) {
    start_level(0, kFivePoints, 60);
    seconds(5);
    EXPECT_EQ(timer->text, "60") << "the limit shows from the start, while the count waits for the panel";
    gp->InstExit();
    EXPECT_FALSE(shown(instruction));
    std::vector<std::string> shown_values{timer->text};
    double failed_at = -1;
    const double t0 = engine::time::game_time();
    // Long enough for the failure at 60 s and its panel 2.5 s later, at 62.5.
    while (engine::time::game_time() - t0 < 63) {
        frames(1);
        if (shown_values.back() != timer->text) {
            shown_values.push_back(timer->text);
            // The label trails the count by one tick: 60 still stands after the first second, 59
            // appears at 2 s, and 1 appears at 60 s, the moment the run fails.
            if (timer->text == "59") expect_at(engine::time::game_time() - t0, 2.0);
        }
        if (failed_at < 0 && GamePlay::StopCo) failed_at = engine::time::game_time() - t0;
    }
    ASSERT_EQ(shown_values.size(), 60u);
    for (int v = 60; v >= 1; --v) EXPECT_EQ(shown_values[60 - v], std::to_string(v));
    expect_at(failed_at, 60.0);
    EXPECT_EQ(timer->text, "1") << "the label never shows 0";
    EXPECT_TRUE(shown(game_over));
}

TEST_F(GamePlayTest, LimitZeroFailsAsSoonAsThePanelCloses) {
    for (int limit : {0, -5}) {
        SCOPED_TRACE(limit);
        scene = eng.world().new_scene("Gameplay");
        // These lists still name the former scene's objects. Clearing them makes index 0 refer to
        // the new scene again.
        points.clear(), levels.clear(), starts.clear(), parking_poses.clear(), join_cars.clear();
        start_level(0, kFivePoints, limit);
        seconds(3);
        EXPECT_FALSE(GamePlay::StopCo);
        gp->InstExit();
        EXPECT_TRUE(GamePlay::StopCo) << "the failure sequence starts at once";
        EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
        expect_at(seconds_until([&] { return shown(game_over); }, 5), 2.5);
        // Holds for -5 as well: a negative limit is shown as 0.
        EXPECT_EQ(timer->text, "0");
    }
}

TEST_F(GamePlayTest, WaterTwiceFailsOnce) {
    GameObject* water = nullptr;
    build(0, kFivePoints);
    water = trigger("Lake", "Water", {0, 0, 50});
    // A solid block instead of a trigger, so water is also met by contact. The player is placed
    // 1.45 above its centre below and given three frames to touch it.
    GameObject* shore = block("Shore", "Water", {0, 0, 80});
    play();
    frames(1);
    drive_into(water);
    const double failed_at = engine::time::game_time();
    EXPECT_FALSE(gp->fail);
    // The instruction panel was never closed, so no countdown adds to this count.
    EXPECT_EQ(world().routine_count(), 1u);  // Failed
    drive_away();
    drive_into(water);
    player->set_position(shore->position() + engine::Vec3(0, 1.45f, 0));
    frames(3);
    EXPECT_EQ(world().routine_count(), 1u) << "no second failure sequence";
    expect_at(seconds_until([&] { return shown(game_over); }, 5, failed_at), 2.5);
    seconds(1.1);
    EXPECT_NEAR(engine::time::scale(), 0.0001, 1e-9);
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
    EXPECT_TRUE(frozen());
}

TEST_F(GamePlayTest, ParkingActsOnTheFirstStepBeyondTwoSeconds) {
    build(5, {"CheckPoints", "Bus_Park", "EndPoint"});
    play();
    frames(1);
    drive_into(points[0]);
    GameObject* zone = points[1];
    player->set_position(zone->position());
    float time_before = 0;
    while (!frozen()) {
        ASSERT_LT(engine::time::game_time(), 10) << "never parked";
        // Read before each frame, so when the loop ends it holds the total from just before the
        // step that parked the vehicle. That step must be the one that crosses 2.0.
        time_before = gp->time;
        frames(1);
    }
    EXPECT_LE(time_before, 2.0f) << "not parked while at most 2.0 s were spent inside";
    EXPECT_GT(gp->time, 2.0f);
    EXPECT_NEAR(gp->time - time_before, engine::time::fixed_delta(), 1e-5) << "one physics step per report";
    EXPECT_EQ(tractor->position(), parking_poses[5]->position());
    EXPECT_NEAR(tractor->euler_angles().y, 90, 1e-3);
    EXPECT_EQ(check_text->text, "2 / 3");
    EXPECT_FALSE(shown(arrow));
    EXPECT_TRUE(shown(points[2]));
    // PlayerWait: link and view camera after 2 s, then the link's child animation.
    EXPECT_FALSE(shown(camera_view));
    // Counted from the parking just detected. The child's animation follows 1.5 s after this, 3.5
    // s after parking in all.
    expect_at(seconds_until([&] { return shown(join1) && shown(camera_view); }, 3), 2.0);
    EXPECT_TRUE(join1->get_component<engine::Animation>()->enabled());
    EXPECT_FALSE(join1->child(0)->get_component<engine::Animation>()->enabled());
    expect_at(
        seconds_until([&] { return join1->child(0)->get_component<engine::Animation>()->enabled(); }, 3),
        1.5);
    seconds(2);
    EXPECT_EQ(tractor->position(), parking_poses[5]->position()) << "stays frozen";
}

TEST_F(GamePlayTest, ParkingTimeAddsUpOverZones) {
    start_level(0, {"Bus_Park", "Bus_Park", "EndPoint"});
    player->set_position(points[0]->position());
    ASSERT_GT(seconds_until([&] { return frozen(); }, 5), 0);
    // Undo the freeze from the first zone by hand, so that the frozen state checked below can only
    // come from the second. The time already spent inside is not reset and is still above 2 s.
    auto* rb = tractor->get_component<engine::RigidBody>();
    rb->is_kinematic = false;
    rb->set_freeze_all(false);
    drive_into_and_stay(points[1]);
    EXPECT_TRUE(frozen()) << "a later zone acts at its first report";
    EXPECT_EQ(check_text->text, "2 / 3");
}

// One run's level, the MissionCheck value before and after it, and whether the "is the next
// mission" line is expected in the log.
struct CompletionCase {
    int level;
    int before;
    int after;
    double panel_after;  // seconds after the final point
    bool line;
};

TEST_F(GamePlayTest, CompletionTimingsAndUnlockByFrontier) {
    // The panel comes 3 s later and the line is logged just when MissionCheck equals the level, as
    // in 3 with 3, which becomes 4. One above the level, 3 with 4, still moves on to 5. Well above
    // it, 2 with 9, the value stays.
    const CompletionCase cases[] = {
        {3, 3, 4, 4.5, true},     // first completion
        {3, 4, 5, 1.5, false},    // end-point rule: two up, no line
        {2, 9, 9, 1.5, false},    // replay far below
        {13, 13, 14, 4.5, true},  // last level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level) + " MissionCheck " + std::to_string(c.before));
        // The line is counted per run, so entries left by the row before must be gone.
        engine::log::clear();
        scene = eng.world().new_scene("Gameplay");
        points.clear(), levels.clear(), starts.clear(), parking_poses.clear(), join_cars.clear();
        engine::settings::set_int("MissionCheck", c.before);
        start_level(c.level, {"CheckPoints", "EndPoint"});
        gp->InstExit();
        drive_into(points[0]);
        drive_into(points[1]);
        EXPECT_TRUE(GamePlay::StopCo);
        EXPECT_TRUE(frozen());
        EXPECT_FALSE(shown(arrow));
        EXPECT_TRUE(shown(camera_view));
        EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
        expect_at(seconds_until([&] { return shown(complete_panel); }, 6), c.panel_after);
        EXPECT_EQ(engine::settings::get_int("MissionCheck"), c.after);
        EXPECT_EQ(logged(std::to_string(c.after) + " is the next mission "), c.line ? 1 : 0);
        EXPECT_EQ(shown(next_btn), c.level != 13);
        EXPECT_EQ(engine::time::scale(), 1);
        // The clock goes from 1 straight to 0.0001, so any threshold between them marks the
        // moment; it comes one second after the panel.
        expect_at(seconds_until([&] { return engine::time::scale() < 0.5; }, 2), 1.0);
        EXPECT_NEAR(engine::time::scale(), 0.0001, 1e-9);
        EXPECT_FALSE(shown(game_over)) << "the countdown was stopped";
    }
}

TEST_F(GamePlayTest, OnLevelCompleteStopsTheCountdown) {
    start_level(0, kFivePoints, 3);
    gp->InstExit();
    seconds(1.5);
    // Called 1.5 s into a 3 s limit. Only the first tick has passed, so the label still reads 3.
    // An unstopped countdown would show 2 half a second later and fail the run 1.5 s after this
    // call.
    gp->OnLevelComplete();
    seconds(6);
    EXPECT_TRUE(shown(complete_panel));
    EXPECT_FALSE(shown(game_over));
    EXPECT_EQ(timer->text, "3");
}

TEST_F(GamePlayTest, CameraButtonCyclesBackToTheDrivingCamera) {
    start_level(0, kFivePoints);
    // One character per camera, so a string such as "-1-" also proves that the other two are off.
    // Four presses go once round the three cameras and one further.
    auto cameras = [&] {
        return std::string(shown(drive_camera) ? "D" : "-") + (shown(camera1) ? "1" : "-") +
               (shown(camera2) ? "2" : "-");
    };
    std::vector<std::string> seen;
    for (int k = 0; k < 4; ++k) {
        gp->CameraChange();
        seen.push_back(cameras());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-1-", "--2", "D--", "-1-"}));
    // Steer and Tilt swap the same two controls, each hiding one and showing the other.
    gp->Steer();
    EXPECT_FALSE(shown(ster));
    EXPECT_TRUE(shown(tillt));
    gp->Tilt();
    EXPECT_TRUE(shown(ster));
    EXPECT_FALSE(shown(tillt));
}

TEST_F(GamePlayTest, LevelWithoutTableEntriesSkipsThoseStepsWithErrors) {
    build(20, {"Bus_Park", "CheckPoints", "EndPoint"});
    play();
    frames(1);
    EXPECT_TRUE(logged_prefix("GamePlay.PlayerStartingPoint has no entry 20"));
    EXPECT_TRUE(logged_prefix("GamePlay.SetLevelTime has no entry 20"));
    EXPECT_TRUE(logged_prefix("GamePlay.Level has no entry 20"));
    for (auto* l : levels) EXPECT_FALSE(shown(l));
    EXPECT_EQ(ins_text->text, "scene text");
    EXPECT_EQ(check_text->text, "0 / 3");
    // Parking looks its pose up by the saved level too: frozen where it stands.
    gp->time = 5;
    drive_into_and_stay(points[0]);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(logged_prefix("GamePlay.TruckSetPos has no entry 20"));
    EXPECT_EQ(check_text->text, "1 / 3");
}

TEST_F(GamePlayTest, MissingCheckPointsObjectIsAnErrorNotACrash) {
    build(0, {});
    // The lookup by name passes over inactive objects, so switching the root off is enough to make
    // it count as missing.
    for (auto& root : scene->roots())
        if (root->name() == "CheckPoints") root->set_active(false);
    play();
    frames(1);
    EXPECT_EQ(check_text->text, "0 / 0");
    EXPECT_TRUE(logged_prefix(gp->object().where() + ": GamePlay: no object named CheckPoints"));
}

}  // namespace
