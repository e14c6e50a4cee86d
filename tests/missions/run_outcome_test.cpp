// Every pair of ending triggers in one run, through the real loop: the first
// decides the run, the later one changes nothing (no panel, no unlock).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "CargoScene.h"
#include "CheckpointScene.h"
#include "missions/LevelComplete.h"
#include "missions/LevelFail.h"
#include "missions/RunOutcome.h"
#include "missions/drop.h"
#include "platform/app/Lifecycle.h"

using namespace mtest;
using RunOutcome::Reason;
using RunOutcome::Result;

namespace {

// The phone's vibrations, as the platform would be asked for them.
std::vector<int> pulses;
// A plain function with no captured state, so that its address can be handed to set_vibrator; that
// is why the list it fills lives at file level.
void record_pulse(int ms) { pulses.push_back(ms); }

// Records vibrations for as long as it is in scope. The list is emptied on construction, so create
// it after the scene is set up and just before the ending is fired; the destructor unhooks the
// recorder so that it does not stay installed for later tests.
struct Vibrations {
    Vibrations() {
        pulses.clear();
        engine::app::set_vibrator(&record_pulse);
    }
    ~Vibrations() { engine::app::set_vibrator(nullptr); }
};

// One way to end a run, with what the run must look like when this ending comes first. fire may
// run frames of its own, as the countdown trigger does.
struct Trigger {
    Result result;
    Reason reason;
    std::function<void()> fire;
    // The panel this ending shows.
    GameObject* panel;
};

// Plays `first`, then `later` a moment afterwards, and checks that the run
// ended the way `first` ends it, alone.
void play_pair(std::map<std::string, Trigger>& t, const std::string& first, const std::string& later,
               const std::function<void(double)>& seconds, const std::vector<GameObject*>& panels) {
    // Both names must be keys of t: operator[] would insert an empty trigger for an unknown one,
    // and calling its empty fire throws std::bad_function_call.
    SCOPED_TRACE(first + " then " + later);
    // Counted before anything fires, so that lines already in the log are subtracted below. The
    // comparison is with whole lines, so the trailing space matters.
    const int unlock_lines = static_cast<int>(
        std::count(engine::log::lines().begin(), engine::log::lines().end(), "1 is the next mission "));
    t[first].fire();
    // The gap starts when the first fire returns, so after a countdown ending it comes on top of
    // the 1.1 s that trigger already played.
    seconds(0.3);
    t[later].fire();
    // Long enough for delayed steps of either ending to show up in the checks below.
    seconds(9);
    const Trigger& f = t[first];
    EXPECT_EQ(RunOutcome::result(), f.result);
    EXPECT_EQ(RunOutcome::reason(), f.reason);
    // Checks both directions: the first ending's panel must be up and the rest must be down. Two
    // endings that share a panel cannot be told apart here, only by result and reason.
    for (GameObject* p : panels) EXPECT_EQ(p->active_self(), p == f.panel) << p->name();
    const bool completed = f.result == Result::Completed;
    // set_up_run stores 0, so a completed run must leave exactly 1. With "end point" then
    // "finish", a second unlock that counted up again would leave 2 and fail.
    EXPECT_EQ(engine::settings::get_int("MissionCheck"), completed ? 1 : 0);
    const int now = static_cast<int>(
        std::count(engine::log::lines().begin(), engine::log::lines().end(), "1 is the next mission "));
    // An upper bound only: it catches a second unlock line, while the setting above shows whether
    // an unlock happened at all.
    EXPECT_LE(now - unlock_lines, 1);
    EXPECT_EQ(engine::audio::volume(), 0.0f) << "the ending stays silent";
}

// The triggers capture raw pointers into the scene built last, so set_up_run has to run again
// after each reset_scene before t is used; it overwrites the same keys.
class CheckpointOutcomes : public CheckpointFixture {
protected:
    std::map<std::string, Trigger> t;

    void set_up_run() {
        // The unlock check compares the stored value itself, so a 1 left by an earlier completed
        // pair has to be cleared first.
        engine::settings::set_int("MissionCheck", 0);
        build(0, {"EndPoint"});
        GameObject* water = trigger("Water", "Water", {100, 0, 0});
        GameObject* marker = trigger("Finish", "CubeFinish", {120, 0, 0});
        // The finish cube is given the same panel and button as the end point, so both completions
        // are expected to show complete_panel.
        auto* finish = tractor->add_component<LevelComplete>();
        finish->CompletePanel = complete_panel->ref();
        finish->NextBtn = next_btn->ref();
        play();
        frames(1);
        gp->InstExit();
        t["end point"] = {Result::Completed, Reason::None, [this] { drive_into(points[0]); }, complete_panel};
        t["finish"] = {Result::Completed, Reason::None, [this, marker] { drive_into(marker); },
                       complete_panel};
        t["water"] = {Result::Failed, Reason::Water, [this, water] { drive_into(water); }, game_over};
        // Shortens the countdown to one second and plays 1.1 s, just enough to run it out.
        t["time up"] = {Result::Failed, Reason::TimeUp, [this] { gp->LevelTime = 1, seconds(1.1); },
                        game_over};
    }
};

// Four endings in both orders make 12 ordered pairs, each played in a freshly built scene.
TEST_F(CheckpointOutcomes, TheFirstEndingDecidesTheRun) {
    const char* names[] = {"end point", "finish", "water", "time up"};
    for (const char* first : names)
        for (const char* later : names) {
            // One side is made a std::string so that the text is compared, not the two pointers.
            if (std::string(first) == later) continue;
            reset_scene();
            set_up_run();
            play_pair(t, first, later, [this](double s) { seconds(s); }, {complete_panel, game_over});
        }
}

// The same scheme with seven endings and three panels: the dropped load shows a panel of its own,
// while the other failures share fail_panel.
class CargoOutcomes : public CargoFixture {
protected:
    std::map<std::string, Trigger> t;
    GameObject* drop_panel = nullptr;

    void set_up_run() {
        engine::settings::set_int("MissionCheck", 0);
        build(0, {"comleting"});
        GameObject* water = trigger("Water", "Water", {100, 0, 0});
        GameObject* marker = trigger("Finish", "CubeFinish", {120, 0, 0});
        GameObject* park = trigger("Park", "Bus_Park", {140, 0, 0});
        auto* finish = tractor->add_component<LevelComplete>();
        finish->CompletePanel = complete_panel->ref();
        finish->NextBtn = next_btn->ref();
        GameObject* ground = block("Ground", "", {0, -20, 0});
        ground->add_component<LevelFail>();
        GameObject* crate = body("Crate", {0, 50, 0}, "Cargo");
        // The load starts at the zone's own position, so the run begins with it in place and the
        // drop trigger works by taking it away.
        GameObject* zone = trigger("DropZone", "", {-50, 0, 0});
        GameObject* load = body("Load", {-50, 0, 0}, "droping");
        drop_panel = panel("DropFailPanel");
        auto* d = zone->add_component<drop>();
        d->alllevels = make("AllLevels")->ref();
        d->failpanel = drop_panel->ref();
        d->nextcarefull = panel("NextCarefull")->ref();
        play();
        frames(2);
        t["completion point"] = {Result::Completed, Reason::None, [this] { drive_into(points[0]); },
                                 complete_panel};
        // Parking needs the vehicle to remain in the trigger, hence the staying variant of the
        // drive helper.
        t["parking"] = {Result::Completed, Reason::None, [this, park] { drive_into_and_stay(park); },
                        complete_panel};
        t["finish"] = {Result::Completed, Reason::None, [this, marker] { drive_into(marker); },
                       complete_panel};
        t["water"] = {Result::Failed, Reason::Water, [this, water] { drive_into(water); }, fail_panel};
        t["time up"] = {Result::Failed, Reason::TimeUp, [this] { gp->LevelTime = 1, seconds(1.1); },
                        fail_panel};
        // Puts the crate just above the ground object, at y = -20 + 1.45 = -18.55, and gives the
        // contact two frames to be noticed.
        t["cargo fell"] = {Result::Failed, Reason::CargoFell,
                           [this, crate, ground] {
                               crate->set_position(ground->position() + engine::Vec3(0, 1.45f, 0));
                               frames(2);
                           },
                           fail_panel};
        // Lifts the load from y = 0 to 300, far out of the zone that holds the drop component.
        t["drop"] = {Result::Failed, Reason::CargoDropped,
                     [this, load] {
                         load->set_position({-50, 300, 0});
                         frames(1);
                     },
                     drop_panel};
    }
};

// Seven endings in both orders make 42 ordered pairs, so each ending is tried both as the deciding
// one and as the late one.
TEST_F(CargoOutcomes, TheFirstEndingDecidesTheRun) {
    const char* names[] = {"completion point", "parking", "finish", "water", "time up", "cargo fell", "drop"};
    for (const char* first : names)
        for (const char* later : names) {
            if (std::string(first) == later) continue;
            reset_scene();
            set_up_run();
            play_pair(t, first, later, [this](double s) { seconds(s); },
                      {complete_panel, fail_panel, drop_panel});
        }
}

// A win, a crash into the water and a lost load each buzz once, their own
// length; a countdown run out does not; with the sound off nothing does.
TEST_F(CargoOutcomes, EachEndingBuzzesItsOwnPulseAndNoneWithTheSoundOff) {
    // Pulse lengths in milliseconds. The whole list is compared, so a repeated buzz fails as well,
    // and the empty entry asserts silence for the countdown.
    const std::map<std::string, std::vector<int>> expected = {
        {"completion point", {120}}, {"parking", {120}}, {"finish", {120}}, {"water", {200}}, {"time up", {}},
        {"cargo fell", {80}},        {"drop", {80}}};
    for (float sound : {1.0f, 0.0f})
        for (const auto& [name, want] : expected) {
            SCOPED_TRACE(name + (sound > 0 ? " with sound" : " without sound"));
            reset_scene();
            set_up_run();
            // Stored once the scene is already running, so the setting has to take effect without
            // a rebuild.
            engine::settings::set_float("Sound", sound);
            Vibrations v;
            t[name].fire();
            seconds(1);
            EXPECT_EQ(pulses, sound > 0 ? want : std::vector<int>{});
        }
}

// Builds its own scene instead of using set_up_run, with an ordinary checkpoint ahead of the end
// point. Driving into points[0] therefore passes a checkpoint without finishing the run, and
// exactly one 30 ms pulse is expected.
TEST_F(CheckpointOutcomes, ACheckpointBuzzesShortly) {
    engine::settings::set_int("MissionCheck", 0);
    build(0, {"CheckPoints", "EndPoint"});
    play();
    frames(1);
    gp->InstExit();
    Vibrations v;
    drive_into(points[0]);
    frames(2);
    EXPECT_EQ(pulses, std::vector<int>{30});
}

}  // namespace
