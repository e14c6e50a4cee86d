/*
 * Moves bodies into and out of triggers and checks how the mission scripts answer: completing a
 * level, failing through fallen or dropped cargo, and arriving at the walking marker. Each fixture
 * places its body away from the volumes, plays the scene, and lets the test make the contact at a
 * known moment, so that delays can be measured from it. Repeated and foreign contacts are tried as
 * well, because an ending must run once and for the right object.
 */
#include <gtest/gtest.h>

#include "CargoScene.h"
#include "missions/GamePlay.h"
#include "missions/LevelComplete.h"
#include "missions/LevelFail.h"
#include "missions/ThirdScript.h"
#include "missions/drop.h"

using namespace mtest;

namespace {

class LevelCompleteTest : public MissionFixture {
protected:
    LevelComplete* finish = nullptr;
    GameObject *panel_obj = nullptr, *next_btn = nullptr, *marker = nullptr;

    void build(int level, int mission_check) {
        // Nothing in this scene starts a mission controller, which would reset these.
        engine::time::set_scale(1);
        GamePlay::StopCo = false;
        engine::settings::set_int("Level", level);
        engine::settings::set_int("MissionCheck", mission_check);
        // Starts high above the triggers, so nothing is touched until drive_into moves it.
        player = body("Tractor", {0, 500, 0});
        finish = player->add_component<LevelComplete>();
        panel_obj = panel("CompletePanel");
        // As a child of the panel it can appear only together with it, so its own state is checked
        // once the panel is up.
        next_btn = make("NextBtn", panel_obj);
        finish->CompletePanel = panel_obj->ref();
        finish->NextBtn = next_btn->ref();
        marker = trigger("Finish", "CubeFinish", {20, 0, 0});
        trigger("Road", "Untagged", {40, 0, 0});
        play();
        frames(1);
    }
};

TEST_F(LevelCompleteTest, TimingsByFrontier) {
    struct Case {
        int level, before, after;
        double panel_at;
        bool line;
    };
    // A replay at level 2 with MissionCheck 5 shows the panel at once and slows time at 1 s. A
    // frontier completion at level 4 waits 3 s for the panel and slows time at 4 s. Level 13
    // unlocks 14 in the same way but keeps the next button hidden.
    const Case cases[] = {{2, 5, 5, 0.0, false}, {4, 4, 5, 3.0, true}, {13, 13, 14, 3.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        scene = world().new_scene("Gameplay");
        engine::log::clear();
        build(c.level, c.before);
        drive_into(marker);
        // Taken right after the contact, so both waits count from it. The flag, the silence, the
        // unlock and the log line are checked before further time passes, as none of them may wait
        // for the panel.
        const double t = engine::time::game_time();
        EXPECT_TRUE(GamePlay::StopCo);
        EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
        EXPECT_EQ(engine::settings::get_int("MissionCheck"), c.after);
        EXPECT_EQ(logged(std::to_string(c.after) + " is the next mission "), c.line ? 1 : 0);
        EXPECT_EQ(logged("in trigger check"), 1);
        expect_at(seconds_until([&] { return shown(panel_obj); }, 4, t), c.panel_at);
        EXPECT_EQ(shown(next_btn), c.level != 13);
        expect_at(seconds_until([&] { return engine::time::scale() < 0.5; }, 4, t), c.panel_at + 1.0);
        EXPECT_NEAR(engine::time::scale(), 0.0001, 1e-9);
    }
}

TEST_F(LevelCompleteTest, OneMarkerCompletesOnceAndOtherContactsOnlyLog) {
    build(4, 4);
    const auto road = world().find("Road");
    // Another trigger leaves the log line but neither stops the run nor completes it.
    drive_into(road);
    EXPECT_EQ(logged("in trigger check"), 1);
    EXPECT_FALSE(GamePlay::StopCo);
    drive_into(marker);
    frames(1);
    EXPECT_EQ(world().find("Finish"), nullptr) << "the marker is destroyed on contact";
    // One routine is the single closing sequence still waiting; a second completion would have
    // started another. MissionCheck went from 4 to 5 and no further.
    EXPECT_EQ(world().routine_count(), 1u);
    EXPECT_EQ(engine::settings::get_int("MissionCheck"), 5);
}

// The cargo controller is the one that runs the failure; LevelFail only
// raises it through the controller's handle.
class LevelFailTest : public CargoFixture {
protected:
    GameObject* ground = nullptr;
    GameObject* crate = nullptr;
    void add_ground_and_crate(const std::string& crate_tag) {
        ground = block("Ground", "", {0, -20, 0});
        ground->add_component<LevelFail>();
        crate = body("Crate", {0, 50, 0}, crate_tag);
    }
    // Needs add_ground_and_crate first. To cause a second contact, the crate must be lifted away
    // before the next call.
    void drop_crate() {
        crate->set_position(ground->position() + engine::Vec3(0, 1.45f, 0));
        frames(2);
    }
};

TEST_F(LevelFailTest, CargoFallFailsTheCargoMissionOnce) {
    for (const char* tag : {"Cargo", "droping"}) {
        SCOPED_TRACE(tag);
        reset_scene();
        build(0, {"comleting"});
        add_ground_and_crate(tag);
        play();
        frames(1);
        drop_crate();
        // `fail` works the other way round from its name: it is true while the run has not failed
        // and turns false with the failure.
        EXPECT_FALSE(gp->fail);
        EXPECT_TRUE(GamePlay1::StopCo) << "failure sequence started";
        // Lifting the crate ends the contact, so the next drop is a new one that must not start a
        // second sequence.
        crate->set_position({0, 50, 0});
        frames(1);
        drop_crate();
        seconds(4);
        EXPECT_TRUE(shown(fail_panel));
        EXPECT_EQ(world().routine_count(), 0u) << "one failure sequence, now over";
    }
}

TEST_F(LevelFailTest, OtherTagsAndDecidedRunsAreIgnored) {
    build(0, {"comleting"});
    add_ground_and_crate("Rock");
    play();
    frames(1);
    drop_crate();
    EXPECT_TRUE(gp->fail);
    // The same crate now carries a tag that would fail the mission, so in the second half only the
    // decided run can keep the failure away.
    crate->set_tag("Cargo");
    crate->set_position({0, 50, 0});
    frames(1);
    drive_into(points[0]);  // the completion point decides the run
    drive_away();
    drop_crate();
    seconds(4);
    EXPECT_TRUE(shown(complete_panel));
    EXPECT_FALSE(shown(fail_panel));
}

TEST_F(LevelFailTest, NoCargoControllerMeansNothingHappens) {
    // Empties the handle through which LevelFail reaches the controller, so the cargo contact
    // finds nobody to tell.
    GamePlay1::ins.reset();
    add_ground_and_crate("Cargo");
    play();
    frames(1);
    drop_crate();
    EXPECT_EQ(world().routine_count(), 0u);
    // A controller of an earlier scene is gone: its handle reads empty.
    reset_scene();
    // Starts a controller so that `ins` is set, then replaces its scene, which destroys it. The
    // handle must then read empty rather than point at the old object.
    start_level(0, {"comleting"});
    world().activate_scene(world().new_scene("Gameplay"));
    // The fixture's pointer belonged to the replaced scene, so the objects below are created
    // through the world instead.
    scene = nullptr;
    GameObject* cargo_obj = world().create("Crate2");
    cargo_obj->set_tag("Cargo");
    // The contact is handed over directly, so no bodies or physics frames are needed.
    world().create("Ground2")->add_component<LevelFail>()->collision_enter(*cargo_obj);
    EXPECT_FALSE(GamePlay1::ins);
    EXPECT_EQ(world().routine_count(), 0u);
}

class DropTest : public MissionFixture {
protected:
    drop* d = nullptr;
    GameObject *all = nullptr, *fail_panel = nullptr, *warning = nullptr, *volume = nullptr, *crate = nullptr;
    void SetUp() override {
        MissionFixture::SetUp();
        all = make("AllLevels");
        fail_panel = panel("FailPanel");
        warning = panel("NextCarefull");
        volume = trigger("DropZone", "", {0, 0, 0});
        d = volume->add_component<drop>();
        d->alllevels = all->ref();
        d->failpanel = fail_panel->ref();
        d->nextcarefull = warning->ref();
        crate = body("Crate", {0, 100, 0}, "droping");
        // drive_into and drive_away move `player`, so here they carry the crate.
        player = crate;
        play();
        frames(1);
    }
};

// Leaving swaps AllLevels for the warning at once, and the fail panel follows 2 s later. Time is
// already slowed to 0.001 when the panel appears.
TEST_F(DropTest, OnlyTheEndOfTheOverlapFails) {
    drive_into(volume);
    seconds(3);
    EXPECT_FALSE(shown(warning)) << "entering does nothing";
    EXPECT_TRUE(shown(all));
    drive_away();
    const double t = engine::time::game_time();
    EXPECT_TRUE(shown(warning));
    EXPECT_FALSE(shown(all));
    EXPECT_FALSE(shown(fail_panel));
    expect_at(seconds_until([&] { return shown(fail_panel); }, 3, t), 2.0);
    EXPECT_NEAR(engine::time::scale(), 0.001, 1e-9);
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
}

TEST_F(DropTest, OtherObjectsLeavingDoNothing) {
    // LevelFail accepts this tag as well as "droping", but the drop zone ignores it.
    crate->set_tag("Cargo");
    drive_into(volume);
    drive_away();
    seconds(3);
    EXPECT_FALSE(shown(warning));
    EXPECT_FALSE(shown(fail_panel));
    EXPECT_EQ(engine::time::scale(), 1);
}

class ThirdScriptTest : public MissionFixture {
protected:
    ThirdScript* walk = nullptr;
    GameObject *arrow = nullptr, *b1 = nullptr, *b2 = nullptr, *hand = nullptr, *cam = nullptr,
               *joy = nullptr, *cylinder = nullptr, *marker = nullptr, *other = nullptr;
    void build(bool with_cylinder) {
        player = body("Walker", {0, 500, 0});
        walk = player->add_component<ThirdScript>();
        arrow = make("arrow");
        b1 = panel("Buton1");
        b2 = panel("Buton2");
        hand = panel("ButonHand");
        cam = panel("CameraOn");
        joy = make("JoyStick");
        // The cylinder is not assigned to the script, which finds it by itself, so it must exist
        // before play().
        if (with_cylinder) {
            cylinder = make("Cylinder");
            cylinder->set_position({0, 0, 30});
        }
        marker = trigger("Marker", "ThirdCheck", {20, 0, 0});
        other = trigger("Bush", "", {-20, 0, 0});
        walk->Buton1 = b1->ref();
        walk->Buton2 = b2->ref();
        walk->arrow = arrow->ref();
        walk->CameraOn = cam->ref();
        walk->JoyStick = joy->ref();
        walk->ButonHand = hand->ref();
        play();
        frames(1);
    }
};

TEST_F(ThirdScriptTest, ArrowTracksTheCylinderUntilArrivalWhichRunsOnce) {
    build(true);
    // The cylinder lies straight along +z from the arrow, so a dot product near 1 means that the
    // arrow points at it.
    EXPECT_NEAR(glm::dot(arrow->forward(), engine::Vec3(0, 0, 1)), 1.0f, 1e-3);
    drive_into(other);
    EXPECT_EQ(logged("in trigger check"), 1);
    EXPECT_TRUE(shown(joy));
    drive_into(marker);
    // Both contacts are logged, but only the one with the marker counts as arrival.
    EXPECT_EQ(logged("in trigger check"), 2);
    EXPECT_FALSE(walk->flag);
    EXPECT_FALSE(shown(arrow));
    for (auto* o : {b1, b2, hand, cam}) EXPECT_TRUE(shown(o)) << o->name();
    EXPECT_FALSE(shown(joy));
    EXPECT_TRUE(player->get_component<engine::RigidBody>()->frozen());
    frames(2);
    EXPECT_EQ(world().find("Marker"), nullptr) << "the marker is gone, so arrival runs once";
}

// With nothing to point at, `target` stays empty and the rotation must be exactly the same after
// five frames.
TEST_F(ThirdScriptTest, WithoutACylinderTheArrowStays) {
    build(false);
    const auto before = arrow->rotation();
    frames(5);
    EXPECT_EQ(arrow->rotation(), before);
    EXPECT_FALSE(walk->target);
}

}  // namespace
