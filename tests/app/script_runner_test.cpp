/*
 * Runs short scripts inside a real engine and compares the pass and fail counts and the printed
 * text with what each script should give. The scripts act on a probe component placed in the
 * runner scene, reaching its fields and operations through the names registered for it. Each test
 * starts from a freshly loaded scene and an empty log, and scripts run one after another in the
 * same test carry on from the state the last one left. Expected numbers therefore depend on the
 * values the scene gives the probe, such as a counter of 2, and not on the defaults in the class.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "EngineFixture.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

namespace {

// Gives scripts one field of each kind they can read: numbers, a flag, text, an object reference,
// lists and a static. The operations cover the cases of no argument and of an int, float or string
// argument. The scene overrides the defaults below, so a loaded probe has counter 2, speed 1.5 and
// three entries in both b and limits.
class RunnerProbe : public engine::Behaviour {
public:
    int counter = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    engine::Ref<engine::GameObject> panel;
    std::vector<engine::Ref<engine::GameObject>> b;
    std::vector<int> limits;
    int frames = 0;
    static bool Flag;

    // Runs once per engine frame, which lets scripts check that waiting really steps the engine.
    void frame() override { ++frames; }
    void Poke() { ++counter; }
    void Add(int n) { counter += n; }
    void SetSpeed(float s) { speed = s; }
    void Say(std::string s) { engine::log::info(s); }
    void Show() { panel->set_active(true); }
    void Quit() { engine::app::quit(); }
    // Slows game time without stopping it: 60 real seconds then advance it by only 0.006 s.
    void Freeze() { engine::time::set_scale(0.0001); }
    void Later() { start_routine(later()); }

private:
    // The wait counts game time, so the time scale stretches it. The flag is set before the line
    // is logged, with no pause between them, so a script that has seen the line can rely on the
    // flag.
    engine::Routine later() {
        co_await engine::wait_seconds(2);
        on = true;
        engine::log::info("AllCollected");
    }
};
bool RunnerProbe::Flag = false;

// Scripts find members by the strings given here, not by their C++ names, so renaming a string
// breaks the scripts that use it. An operation missing from this list is reported as unknown even
// though the method exists.
REGISTER_COMPONENT(RunnerProbe) {
    t.field("counter", &RunnerProbe::counter)
        .field("speed", &RunnerProbe::speed)
        .field("on", &RunnerProbe::on)
        .field("label", &RunnerProbe::label)
        .field("panel", &RunnerProbe::panel)
        .field("b", &RunnerProbe::b)
        .field("limits", &RunnerProbe::limits)
        .field("frames", &RunnerProbe::frames);
    t.static_field("Flag", &RunnerProbe::Flag);
    t.op("Poke", &RunnerProbe::Poke)
        .op("Add", &RunnerProbe::Add)
        .op("SetSpeed", &RunnerProbe::SetSpeed)
        .op("Say", &RunnerProbe::Say)
        .op("Show", &RunnerProbe::Show)
        .op("Quit", &RunnerProbe::Quit)
        .op("Freeze", &RunnerProbe::Freeze)
        .op("Later", &RunnerProbe::Later);
}

engine::EngineOptions runner_options() {
    engine::EngineOptions o;
    o.scene_dirs = {APP_SCENES_DIR};
    o.log_to_stderr = false;
    return o;
}

class ScriptRunner : public test::EngineFixture {
protected:
    ScriptRunner() : EngineFixture(runner_options()) {}
    // The log is cleared after the load, so lines written while loading cannot satisfy or spoil a
    // log check. The table test also calls this by hand to get a fresh scene for each row.
    void SetUp() override {
        ASSERT_TRUE(eng.load_scene_now("runner"));
        engine::log::clear();
    }
    // Only the text of the latest run is kept, while the scene and the probe are left as they are.
    // A second call in the same test therefore sees what the first one changed.
    tractor::ScriptResult run(const std::string& text) {
        out_.str("");
        return tractor::run_script_text(eng, text, "t.script", out_);
    }
    std::string output() const { return out_.str(); }
    std::ostringstream out_;
};

}  // namespace

TEST(ScriptTokens, QuotesGroupAndEscapesWorkOnlyInsideThem) {
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
        std::vector<bool> quoted;
    };
    const std::vector<Case> cases = {
        {"  frames   10 ", {"frames", "10"}, {false, false}},
        {"# a comment line", {}, {}},
        {"expect-active #Water true  # trailing", {"expect-active", "#Water", "true"}, {false, false, false}},
        {"expect-text /A \"GO TO\\nFOLLOW \"", {"expect-text", "/A", "GO TO\nFOLLOW "}, {false, false, true}},
        {"say \"a \\\"b\\\" \\\\ c\\d\"", {"say", "a \"b\" \\ c\\d"}, {false, true}},
        {"say \"\"", {"say", ""}, {false, true}},
        {"say a\\nb", {"say", "a\\nb"}, {false, false}},
        {"say \"x\"y", {"say", "xy"}, {false, true}},
        {"tab\tseparated\r", {"tab", "separated"}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> tokens;
        std::vector<bool> quoted;
        std::string err;
        ASSERT_TRUE(tractor::tokenize_script_line(c.line, tokens, quoted, err)) << err;
        EXPECT_EQ(tokens, c.tokens);
        EXPECT_EQ(quoted, c.quoted);
    }
    // An unclosed quote is refused with a message instead of running on to the end of the line.
    std::vector<std::string> tokens;
    std::vector<bool> quoted;
    std::string err;
    EXPECT_FALSE(tractor::tokenize_script_line("expect-text /A \"open", tokens, quoted, err));
    EXPECT_EQ(err, "unclosed quote");
}

TEST_F(ScriptRunner, AScriptOfRightExpectationsPasses) {
    // Only checks are counted, so the frames line adds nothing and seven remain. Scene names match
    // whatever their case: RUNNER passes for Runner.
    const auto r = run(R"(# every command of the runner, against the probe scene
frames 3
expect RunnerProbe.frames >= 3
expect-scene RUNNER
expect-active /Canvas/Panel false
expect-active /Canvas/Panel/Inner false
expect-active @RunnerProbe.b[1] true
expect-active #Water true
expect-active Lake true  # a bare name: the active object of that name
)");
    EXPECT_EQ(r.failed, 0) << output();
    EXPECT_EQ(r.passed, 7);
    // This goes on from the first script. The counter reaches 8 as 2 + 1 + 5, and 0.25000001
    // passes for 0.25 because equality allows a small tolerance. The routine started by Later
    // needs 2 s: it is still waiting after 1.9, and the 0.2 s timeout covers the moment it ends. A
    // mark hides earlier log lines from the log checks. Each wait-until counts as a check, which
    // brings the total to 29, while calls, sets, plain waits and loads are not counted when they
    // succeed.
    const auto r2 = run(R"(call RunnerProbe.Show
expect-active @RunnerProbe.panel true
expect-active /Canvas/Panel/Inner true
call RunnerProbe.Poke
call RunnerProbe.Add 5
call RunnerProbe.SetSpeed 0.25
expect RunnerProbe.counter == 8
expect RunnerProbe.counter != 7
expect RunnerProbe.counter > 7.5
expect RunnerProbe.speed == 0.25000001
expect RunnerProbe.speed < 1
expect RunnerProbe.label == "GO TO LOCATION\nFOLLOW CHECKPOINT "
expect RunnerProbe.limits[1] == 90
expect RunnerProbe.limits[0] == RunnerProbe.limits[2]
expect RunnerProbe.limits[0] < RunnerProbe.limits[1]
expect RunnerProbe.b[2] == /Canvas/B2
expect RunnerProbe.panel != none
expect RunnerProbe.Flag == false
set-int Level 3
set-float Sound 0.5
expect-int Level 3
expect-float Sound 0.5
expect-int MissionCheck 0
expect-timescale 1
call RunnerProbe.Say "4 is the next mission "
expect-log "4 is the next mission "
mark
expect-no-log "4 is the next mission "
call RunnerProbe.Later
expect RunnerProbe.on == false
wait 1.9
expect RunnerProbe.on == false
wait-until log "AllCollected" 0.2
expect RunnerProbe.on == true
wait-real 0.5
wait-until RunnerProbe.frames > 200 5
wait-until expect RunnerProbe.frames > 210 5
wait-until expect-scene runner 1
load other
expect-scene Other
expect-active /Alone true
)");
    EXPECT_EQ(r2.failed, 0) << output();
    EXPECT_EQ(r2.passed, 29);
    EXPECT_NE(output().find("29 passed, 0 failed"), std::string::npos);
}

TEST_F(ScriptRunner, WrongExpectationsAndBadReferencesFailWithTheirLine) {
    struct Case {
        std::string line;
        std::string message;  // after "t.script:1: "
    };
    // Each row must fail exactly once, with this exact text. Several numbers sit just past what
    // the runner may accept: 604801 is one second over the longest wait of seven days, 3000000000
    // does not fit an int, and 1e39 is beyond the largest float, about 3.4e38. 4294967297 is 2^32
    // + 1, which would quietly become 1 if it were cut to 32 bits. When a reference cannot be
    // resolved, the reason takes the place of the value after "got".
    const std::vector<Case> cases = {
        {"expect RunnerProbe.counter == 3", "expected RunnerProbe.counter == 3, got 2"},
        {"expect RunnerProbe.speed >= 2", "expected RunnerProbe.speed >= 2, got 1.5"},
        {"expect RunnerProbe.label == \"GO\"",
         "expected RunnerProbe.label == \"GO\", got \"GO TO LOCATION\\nFOLLOW CHECKPOINT \""},
        {"expect RunnerProbe.limits[3] == 1",
         "expected RunnerProbe.limits[3] == 1, got RunnerProbe.limits[3] is out of range (3 entries)"},
        {"expect RunnerProbe.nope == 1",
         "expected RunnerProbe.nope == 1, got RunnerProbe has no field \"nope\""},
        {"expect Nobody.x == 1", "expected Nobody.x == 1, got no class \"Nobody\""},
        {"expect RunnerProbe.on == 1", "expected RunnerProbe.on == 1, got cannot compare false == 1"},
        {"expect RunnerProbe.counter ~ 1", "expected one of == != < <= > >=, got \"~\""},
        {"expect-active /Canvas/Panel true", "expected /Canvas/Panel active, got inactive"},
        {"expect-active /Canvas/Panel/Inner true",
         "expected /Canvas/Panel/Inner active, got inactive (its own flag is on; a parent is inactive)"},
        {"expect-active /Canvas/Nope true", "expected /Canvas/Nope active, got no object at /Canvas/Nope"},
        {"expect-active #Lava true", "expected #Lava active, got no active object tagged \"Lava\""},
        {"expect-active @RunnerProbe.b[7] true",
         "expected @RunnerProbe.b[7] active, got RunnerProbe.b[7] is out of range (3 entries)"},
        {"expect-active @RunnerProbe.counter true",
         "expected @RunnerProbe.counter active, got @RunnerProbe.counter is not an object: 2"},
        {"expect-active /Canvas/B0 maybe", "expected expect-active REF true or false, got \"maybe\""},
        {"expect-text /Canvas/B0 \"x\"", "expected text \"x\" on /Canvas/B0, got no Text on /Canvas/B0"},
        {"expect-text /Canvas/Label \"GO NOW\"",
         "expected text \"GO NOW\" on /Canvas/Label, got \"GO\\nNOW\""},
        {"expect-interactable /Canvas/Locked true",
         "expected /Canvas/Locked interactable, got not interactable (interactable is off)"},
        {"expect-interactable /Canvas/Disabled true",
         "expected /Canvas/Disabled interactable, got not interactable (button component disabled)"},
        {"release /Canvas/B1", "release: no control on /Canvas/B1"},
        {"expect-interactable /Canvas/B0 true",
         "expected /Canvas/B0 interactable, got no Button on /Canvas/B0"},
        {"expect-int Level 4", "expected \"Level\" = 4, got 0"},
        {"expect-float Sound 1", "expected \"Sound\" = 1, got 0"},
        {"expect-scene main", "expected scene \"main\", got \"Runner\""},
        {"expect-timescale 0.0001", "expected timescale 0.0001, got 1"},
        {"expect-log \"AllCollected\"",
         "expected log line \"AllCollected\", got no such line among the 0 since the mark"},
        {"wait-until RunnerProbe.on == true 0.5", "expected RunnerProbe.on == true within 0.5 s, got false"},
        {"wait-until active /Canvas/Panel true 0.1",
         "expected /Canvas/Panel active within 0.1 s, got inactive"},
        {"wait-until nothing 1", "wait-until: unknown check \"nothing\""},
        {"wait-until RunnerProbe.on == true soon",
         "wait-until: the last word, \"soon\", is not a timeout in seconds from 0 to 604800"},
        {"wait-until RunnerProbe.on == true 2e17",
         "wait-until: the last word, \"2e17\", is not a timeout in seconds from 0 to 604800"},
        {"wait 1e18", "wait: \"1e18\" is not a number of seconds from 0 to 604800"},
        {"wait-real 604801", "wait-real: \"604801\" is not a number of seconds from 0 to 604800"},
        {"set-int Level 3000000000",
         "set-int: \"3000000000\" is not an integer from -2147483648 to 2147483647"},
        {"set-float Sound 1e39", "set-float: \"1e39\" is not a number a float holds"},
        {"call RunnerProbe.Add 4294967297",
         "call RunnerProbe.Add: \"4294967297\" is not the argument it takes"},
        {"tap /Canvas/Nope", "tap: no object at /Canvas/Nope"},
        {"tap /Canvas/B0", "tap: no Button on /Canvas/B0"},
        {"press #Lava", "press: no active object tagged \"Lava\""},
        {"call RunnerProbe.Fly", "call: RunnerProbe has no operation \"Fly\""},
        {"call Nobody.Fly", "call: no class \"Nobody\""},
        {"call RunnerProbe.Add", "call RunnerProbe.Add needs an argument"},
        {"call RunnerProbe.Add two", "call RunnerProbe.Add: \"two\" is not the argument it takes"},
        {"call RunnerProbe.Poke 1", "call RunnerProbe.Poke takes no argument"},
        {"load nowhere", "load nowhere: the scene is still \"Runner\" (see the log)"},
        {"frames", "usage: frames N"},
        {"frames -2", "frames: \"-2\" is not a frame count"},
        {"fly away", "unknown command \"fly\""},
        {"expect-text /A \"open", "unclosed quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Rows share one engine, and some of them let time pass, so the scene is reloaded before
        // each. The counter is then 2 again and the log empty, as the expected messages require.
        SetUp();
        const auto r = run(c.line + "\n");
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(r.passed, 0);
        EXPECT_EQ(output(), "t.script:1: " + c.message + "\n0 passed, 1 failed\n");
    }
}

TEST_F(ScriptRunner, ControlsReactAsAPlayerWouldMakeThem) {
    // Button state and reachability are separate things here: PanelButton counts as interactable
    // while its panel is hidden, yet tapping it does nothing. A tap on a locked, disabled or
    // hidden button is not a failure either; it just has no effect. The counter goes from 2 to 3
    // on Start, to 13 when Gas is pressed, to 113 when it is released, and to 114 once the panel
    // is shown and its button tapped.
    const auto r = run(R"(expect-text /Canvas/Label "GO\nNOW"
expect-interactable /Canvas/Start true
expect-interactable /Canvas/Locked false
expect-interactable /Canvas/Disabled false
expect-interactable /Canvas/Panel/PanelButton true
tap /Canvas/Start
expect RunnerProbe.counter == 3
tap /Canvas/Locked
tap /Canvas/Disabled
tap /Canvas/Panel/PanelButton
expect RunnerProbe.counter == 3
press /Canvas/Gas
expect RunnerProbe.counter == 13
release /Canvas/Gas
expect RunnerProbe.counter == 113
call RunnerProbe.Show
expect-interactable /Canvas/Panel/PanelButton true
tap /Canvas/Panel/PanelButton
expect RunnerProbe.counter == 114
)");
    EXPECT_EQ(r.failed, 0) << output();
    EXPECT_EQ(r.passed, 11);
}

// A finger cannot reach what a shown panel covers, and neither can a key
// or a script's tap: the tap fails naming the cover.
TEST_F(ScriptRunner, KeysAndTapsReachOnlyWhatAFingerCould) {
    const auto r = run(R"(key Return
expect RunnerProbe.counter == 3
key return
expect RunnerProbe.counter == 4
key Escape
call RunnerProbe.Show
key Return
expect RunnerProbe.counter == 4
tap /Canvas/Start
expect RunnerProbe.counter == 4
)");
    EXPECT_EQ(r.failed, 1) << output();
    EXPECT_NE(output().find("t.script:9: tap: /Canvas/Start is covered by /Canvas/Panel\n"),
              std::string::npos)
        << output();
}

TEST_F(ScriptRunner, AFailedCheckDoesNotStopTheRun) {
    // Blank and comment lines are skipped, and a passing check prints nothing, so the output is
    // the one failure and the summary.
    const auto r =
        run("expect RunnerProbe.counter == 9\n\n# two lines on\nexpect RunnerProbe.counter == 2\n");
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(output(), "t.script:1: expected RunnerProbe.counter == 9, got 2\n1 passed, 1 failed\n");
}

TEST_F(ScriptRunner, GameTimeWaitsFollowTheScale) {
    // At a scale of 0.0001 a second of game time is nearly three hours of
    // frames; a routine waiting 2 s must not finish within 60 real seconds.
    const auto r = run(
        "call RunnerProbe.Later\ncall RunnerProbe.Freeze\nwait-real 60\nexpect RunnerProbe.on == false\n");
    EXPECT_EQ(r.failed, 0) << output();
    EXPECT_EQ(r.passed, 1);
}

TEST_F(ScriptRunner, QuittingEndsTheRunAndCountsWhatWasLeft) {
    // Quitting is a failure only if commands are left unrun. Here one check remains, so the run
    // fails once; in the second script only a comment follows the quit, and the run passes.
    auto r = run("call RunnerProbe.Quit\nexpect RunnerProbe.counter == 2\n");
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(output(),
              "t.script:1: the game quit; the rest of the script did not run\n0 passed, 1 failed\n");
    // The quit request outlasts the run that made it and would otherwise still stand when the
    // second script starts.
    engine::app::reset_quit();
    r = run("expect RunnerProbe.counter == 2\ncall RunnerProbe.Quit\n# done\n");
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.passed, 1);
}

TEST_F(ScriptRunner, ExtensionsAddCommandsAndChecks) {
    // The function runs whenever a line starts with this name. It returns nothing, which is what
    // allows the fatal assertion inside it. The cast holds because the component was looked up by
    // that very class name.
    tractor::register_script_command("poke-twice",
                                     [](tractor::ScriptContext& ctx, const tractor::ScriptArgs&) {
                                         std::string err;
                                         auto* c = ctx.find_behaviour("RunnerProbe", err);
                                         ASSERT_NE(c, nullptr);
                                         static_cast<RunnerProbe*>(c)->counter += 2;
                                     });
    // One registration serves two forms: expect-counter-at-least checks once, and wait-until
    // counter-at-least repeats the check until its timeout. The arguments start after the name, so
    // a.at(0) is the limit in both. The result carries the verdict, what was wanted and what was
    // found, and the last two fill the "expected ..., got ..." message.
    tractor::register_script_check(
        "counter-at-least", [](tractor::ScriptContext& ctx, const tractor::ScriptArgs& a) {
            engine::Value v;
            std::string err;
            ctx.read_field("RunnerProbe.counter", v, err);
            long n = 0;
            tractor::parse_int(a.at(0), n);
            return tractor::CheckResult{v.as<int64_t>() >= n, "counter at least " + a.at(0), v.to_string()};
        });
    // The counter is 2 + 2 = 4, so the first check passes and the one for 5 fails. A timeout of 0
    // still lets the check run once, which is enough for wait-until to pass.
    const auto r =
        run("poke-twice\nexpect-counter-at-least 4\nwait-until counter-at-least 4 0\nexpect-counter-at-least "
            "5\n");
    EXPECT_EQ(r.passed, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(output().find("t.script:4: expected counter at least 5, got 4"), std::string::npos) << output();
}
