// The record of every level: the keys per mission kind, the rule of what
// replaces a kept result, and a completed run keeping its result through the
// real loop before its panel shows (a failed one keeps nothing).
#include <gtest/gtest.h>

#include <string>

#include "CargoScene.h"
#include "CheckpointScene.h"
#include "missions/OutcomeText.h"
#include "missions/RunOutcome.h"
#include "progress/LevelRecord.h"

namespace {

using LevelRecord::Kind;
namespace settings = engine::settings;

struct RecordTest : mtest::MissionFixture {};

TEST_F(RecordTest, KeysNameTheKindAndTheLevelInDecimal) {
    EXPECT_EQ(LevelRecord::stars_key(Kind::Checkpoint, 0), "Stars0");
    EXPECT_EQ(LevelRecord::best_key(Kind::Checkpoint, 13), "Best13");
    EXPECT_EQ(LevelRecord::stars_key(Kind::Cargo, 7), "CargoStars7");
    EXPECT_EQ(LevelRecord::best_key(Kind::Cargo, 13), "CargoBest13");
}

// One level's runs in order: only a better one replaces the kept result,
// and the other kind's record is its own.
TEST_F(RecordTest, OnlyABetterRunReplacesTheKeptOneAndTheKindsStayApart) {
    struct Run {
        Kind kind;
        int stars, seconds;
        bool improves;
        int kept_stars, kept_seconds;  // the kind's record after the run
    };
    const Run runs[] = {
        {Kind::Checkpoint, 0, 0, false, 0, 0},    // no result: nothing kept
        {Kind::Checkpoint, 1, 70, true, 1, 70},   // the first win always writes
        {Kind::Checkpoint, 2, 50, true, 2, 50},   // more stars
        {Kind::Checkpoint, 1, 30, false, 2, 50},  // fewer stars, however fast
        {Kind::Checkpoint, 2, 55, false, 2, 50},  // same stars, slower
        {Kind::Checkpoint, 2, 50, false, 2, 50},  // same stars, same time
        {Kind::Checkpoint, 2, 44, true, 2, 44},   // same stars, faster
        {Kind::Cargo, 1, 90, true, 1, 90},        // the other kind starts afresh
        {Kind::Checkpoint, 3, 60, true, 3, 60},   // more stars, even slower
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(testing::Message() << (r.kind == Kind::Cargo ? "cargo " : "checkpoint ") << r.stars
                                        << " stars in " << r.seconds << " s");
        EXPECT_EQ(LevelRecord::keep(r.kind, 5, {r.stars, r.seconds}), r.improves);
        EXPECT_EQ(settings::get_int(LevelRecord::stars_key(r.kind, 5)), r.kept_stars);
        EXPECT_EQ(settings::get_int(LevelRecord::best_key(r.kind, 5)), r.kept_seconds);
    }
    EXPECT_EQ(settings::get_int("CargoBest5"), 90);
    EXPECT_EQ(settings::get_int("Best5"), 60);
    EXPECT_EQ(LevelRecord::best_stars(5), 3) << "the better of the two kinds";
    EXPECT_EQ(LevelRecord::star_total(), 4);
    EXPECT_EQ(LevelRecord::max_total(), 84);
    EXPECT_EQ(settings::get_int("Stars4") + settings::get_int("Stars6"), 0) << "other levels untouched";
}

// A mission fixture whose complete panel has the scene's "best" label.
template <class Fixture>
struct WithBestLabel : Fixture {
    engine::Text* new_best_label() {
        engine::GameObject* o = this->make("NewBest", this->complete_panel);
        o->template add_component<OutcomeText>()->part = "best";
        return o->template add_component<engine::Text>();
    }
};

struct CheckpointRecord : WithBestLabel<mtest::CheckpointFixture> {
    // A run of level 3 (limit 60 s) reaching its end point after `after`
    // seconds of countdown; the record and the label as the panel shows.
    std::string run(double after) {
        reset_scene();
        build(3, {"EndPoint"});
        engine::Text* best = new_best_label();
        play();
        frames(1);
        gp->InstExit();
        seconds(after + 0.5);
        drive_into(points[0]);
        EXPECT_GT(seconds_until([&] { return complete_panel->active_self(); }, 5), 0);
        return best->text;
    }
};

TEST_F(CheckpointRecord, ACompletedRunKeepsItsStarsAndTimeBeforeThePanelShows) {
    EXPECT_EQ(run(20), "NEW BEST 0:20");
    EXPECT_EQ(settings::get_int("Stars3"), 3);
    EXPECT_EQ(settings::get_int("Best3"), 20);
    EXPECT_TRUE(RunOutcome::record_improved());

    EXPECT_EQ(run(25), "") << "a slower run with the same stars is no new best";
    EXPECT_EQ(settings::get_int("Best3"), 20);
    EXPECT_FALSE(RunOutcome::record_improved());

    EXPECT_EQ(run(40), "");
    EXPECT_EQ(settings::get_int("Stars3"), 3) << "fewer stars keep the record";

    EXPECT_EQ(run(12), "NEW BEST 0:12");
    EXPECT_EQ(settings::get_int("Best3"), 12);
    EXPECT_EQ(settings::get_int("CargoBest3"), 0) << "a checkpoint run is no cargo record";
}

TEST_F(CheckpointRecord, AFailedRunKeepsNothing) {
    start_level(4, {"EndPoint"});
    gp->InstExit();
    gp->LevelTime = 1;
    EXPECT_GT(seconds_until([&] { return game_over->active_self(); }, 6), 0);
    EXPECT_EQ(settings::get_int("Stars4"), 0);
    EXPECT_EQ(settings::get_int("Best4"), 0);
}

struct CargoRecord : WithBestLabel<mtest::CargoFixture> {};

TEST_F(CargoRecord, ACargoRunKeepsItsOwnKeys) {
    build(3, {"comleting"});
    engine::Text* best = new_best_label();
    play();
    frames(2);
    seconds(40.5);
    drive_into(points[0]);
    EXPECT_GT(seconds_until([&] { return complete_panel->active_self(); }, 6), 0);
    EXPECT_EQ(settings::get_int("CargoStars3"), 2) << "a quarter of the limit or more left";
    EXPECT_EQ(settings::get_int("CargoBest3"), 40);
    EXPECT_EQ(best->text, "NEW BEST 0:40");
    EXPECT_EQ(settings::get_int("Stars3"), 0);
}

}  // namespace
