/*
 * Starts coroutines on behaviours, advances the engine frame by frame and checks when they resume,
 * stop and are freed. Sixty frames make one real second, and the time scale decides how much game
 * time that is. Ticker counts finished waits, while Awaiting lists what ran and counts the
 * coroutine frames still alive. The SetUp functions put a new component into the world before each
 * test, so counters start at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

using engine::Engine;
using engine::Routine;

namespace {

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    bool finished = false;
    // Counts after the wait, so the first tick comes a full second after the start; finished
    // follows the last tick without another wait.
    Routine every_second(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::wait_seconds(1);
            ++ticks;
        }
        finished = true;
    }
    Routine real_second() {
        co_await engine::wait_real(1);
        finished = true;
    }
};

struct RoutinesTest : test::EngineFixture {
    Ticker* t = nullptr;
    void SetUp() override { t = eng.world().create("t")->add_component<Ticker>(); }
};

TEST_F(RoutinesTest, ScaledWaitsFollowTheTimeScale) {
    t->start_routine("Tick", t->every_second(3));
    eng.run_frames(59);
    EXPECT_EQ(t->ticks, 0);
    eng.run_frames(1);
    EXPECT_EQ(t->ticks, 1);
    // At this scale ten real seconds add only 0.001 game seconds, so the second wait stays
    // pending.
    engine::time::set_scale(0.0001);
    eng.run_frames(600);  // ten real seconds
    EXPECT_EQ(t->ticks, 1);
    engine::time::set_scale(1);
    eng.run_frames(120);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_TRUE(t->finished);
}

TEST_F(RoutinesTest, UnscaledWaitsIgnoreTheScale) {
    engine::time::set_scale(0.0001);
    t->start_routine(t->real_second());
    eng.run_frames(60);
    EXPECT_TRUE(t->finished);
}

TEST_F(RoutinesTest, StopByNameStopsEveryRoutineOfThatNameOnly) {
    t->start_routine("TimerCo", t->every_second(10));
    t->start_routine("TimerCo", t->every_second(10));
    t->start_routine("Other", t->every_second(10));
    eng.run_frames(60);
    EXPECT_EQ(t->ticks, 3);  // two routines under one name both run
    t->stop_routines("TimerCo");
    // Only the routine named Other is left, which adds one tick to the three.
    eng.run_frames(60);
    EXPECT_EQ(t->ticks, 4);
}

TEST_F(RoutinesTest, RoutinesEndWithTheirObjectOrScene) {
    t->start_routine("Tick", t->every_second(10));
    t->object().set_active(false);
    eng.run_frames(120);
    EXPECT_EQ(t->ticks, 0);
    t->object().set_active(true);
    // The second half needs a running routine of its own, to be ended by the scene change instead
    // of the object.
    t->start_routine("Tick", t->every_second(10));
    // The object of t belongs to the old scene, so from here on only the world is asked.
    eng.world().activate_scene(eng.world().new_scene("next"));
    eng.run_frames(120);
    EXPECT_EQ(eng.world().routine_count(), 0u);
}

TEST_F(RoutinesTest, FixedStepsFollowScaledTime) {
    struct Counter : engine::Behaviour {
        int steps = 0;
        double dt = 0;
        void fixed_step() override {
            ++steps;
            // Inside a fixed step the delta is the step length, not the 1/60 of the frame.
            dt = engine::time::delta();
        }
    };
    auto* c = eng.world().create("c")->add_component<Counter>();
    eng.run_frames(60);
    EXPECT_EQ(c->steps, 50);  // 0.02 s steps in one game second
    EXPECT_DOUBLE_EQ(c->dt, 0.02);
    engine::time::set_scale(0.0001);
    // One real second is now 0.0001 game seconds, far less than one step of 0.02.
    eng.run_frames(60);
    EXPECT_EQ(c->steps, 50);
}

// A routine that awaits others, recording what runs and which frames are freed.
class Awaiting : public engine::Behaviour {
public:
    std::vector<std::string> seen;
    int frames_alive = 0;
    // Lives as a local inside a coroutine, so its destructor runs when the body ends and also when
    // a suspended frame is thrown away. It refers to the behaviour's counter, which must therefore
    // outlive the frame.
    struct Alive {
        int& n;
        explicit Alive(int& c) : n(c) { ++n; }
        ~Alive() { --n; }
    };
    // The name is taken by value so that the coroutine frame owns the text it uses again after the
    // wait.
    Routine step(std::string name, double seconds) {
        Alive a(frames_alive);
        seen.push_back(name + " begins");
        // With zero seconds there is no wait at all, and the routine runs through in one go.
        if (seconds > 0) co_await engine::wait_seconds(seconds);
        seen.push_back(name + " ends");
    }
    Routine two_steps() {
        Alive a(frames_alive);
        co_await step("inner", 1);
        co_await step("instant", 0);
    }
    Routine outer() {
        Alive a(frames_alive);
        seen.push_back("outer begins");
        co_await step("first", 1);
        co_await two_steps();
        seen.push_back("outer ends");
    }
    Routine stops_itself() {
        seen.push_back("before the stop");
        // Stopping from inside does not cut the body off here; it goes on to the next wait and is
        // not resumed.
        stop_all_routines();
        seen.push_back("runs on to its wait");
        co_await engine::next_frame();
        seen.push_back("never");
    }
};

struct AwaitingTest : test::EngineFixture {
    Awaiting* a = nullptr;
    void SetUp() override { a = eng.world().create("a")->add_component<Awaiting>(); }
    using Seen = std::vector<std::string>;
};

TEST_F(AwaitingTest, AnAwaitedRoutineRunsAtOnceAndItsWaitsAreTheAwaitingOnes) {
    a->start_routine("Outer", a->outer());
    EXPECT_EQ(a->seen, (Seen{"outer begins", "first begins"}));
    // The awaited step is not counted on its own: one started routine counts as one, however deep
    // it awaits.
    EXPECT_EQ(eng.world().routine_count(), 1u);
    eng.run_frames(59);
    EXPECT_EQ(a->seen.size(), 2u);
    eng.run_frames(1);
    // All of this happens within a single frame: the first step ends, two_steps begins and its
    // inner step runs up to its wait.
    EXPECT_EQ(a->seen, (Seen{"outer begins", "first begins", "first ends", "inner begins"}));
    eng.run_frames(60);
    EXPECT_EQ(a->seen, (Seen{"outer begins", "first begins", "first ends", "inner begins", "inner ends",
                             "instant begins", "instant ends", "outer ends"}));
    EXPECT_EQ(a->frames_alive, 0);
    eng.run_frames(1);
    EXPECT_EQ(eng.world().routine_count(), 0u);
}

TEST_F(AwaitingTest, StoppingOrLosingTheAwaitingRoutineFreesEveryAwaitedOne) {
    a->start_routine("Outer", a->outer());
    eng.run_frames(70);  // inside two_steps, inside inner
    // The three are outer, two_steps and the inner step; the first step was freed when it ended.
    EXPECT_EQ(a->frames_alive, 3);
    a->stop_routines("Outer");
    EXPECT_EQ(a->frames_alive, 0);
    eng.run_frames(120);
    EXPECT_EQ(a->seen.back(), "inner begins");

    a->start_routine("Outer", a->outer());
    eng.run_frames(70);
    a->object().destroy();
    // Destroying takes effect at the end of a frame, so one has to run before the count is read.
    eng.run_frames(1);
    EXPECT_EQ(eng.world().routine_count(), 0u);
}

TEST_F(AwaitingTest, ARoutineStoppedWhileItRunsEndsAtItsNextWait) {
    a->start_routine(a->stops_itself());
    EXPECT_EQ(a->seen, (Seen{"before the stop", "runs on to its wait"}));
    EXPECT_EQ(eng.world().routine_count(), 0u);
    eng.run_frames(3);
    EXPECT_EQ(a->seen.back(), "runs on to its wait");
}

}  // namespace
