// The real scenes at windows of many shapes: on every screen the game shows,
// no banner that is up lies over a control a finger could reach, no two
// reachable controls overlap (a tap on one would land on the other), and the
// cargo run's words stay clear of the drop warning.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/BotMission.h"
#include "app/Services.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "platform/ads/AdsOverlay.h"
#include "platform/ads/AdsService.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "progress/SavedProgress.h"

namespace {

using engine::Vec2;

// Landscape phones and tablets, desktop windows, and a square one.
const Vec2 kWindows[] = {{800, 480},  {800, 600},   {1560, 720},  {1024, 768},
                         {1280, 720}, {1920, 1080}, {2340, 1080}, {800, 800}};

// Holds one engine with the game's real scenes and headless services. A test loads a scene, taps
// its way to a screen at 1280x720, then probes that screen at the sizes in kWindows. The screen
// size is set through a free function rather than on eng, so code that changes it has to put
// 1280x720 back.
class ScreenLayout : public ::testing::Test {
protected:
    ScreenLayout() : eng(tractor::game_scene_options(7)) {
        tractor::install_headless_services(eng);
        // Borrowed from eng, and looked up after the services are installed because there is
        // nothing to find before that.
        ads = eng.service<engine::ads::AdsService>();
    }
    // Restores the size even when a fatal assert leaves a test halfway through its windows, so the
    // next test in the process starts from the usual one.
    ~ScreenLayout() override { engine::ui::set_screen_size({1280, 720}); }

    void seconds(double s) {
        // Steps whole frames without sleeping until their summed time reaches s, so seconds(0.1)
        // is about six frames.
        for (double t = 0; t < s; t += 1.0 / 60) eng.step_frame(1.0 / 60);
    }

    // A missing path is recorded as a failure and null is still returned, since gtest's fatal
    // asserts need a void function. Callers that go on to use the object have to check it.
    engine::GameObject* at(const std::string& path) {
        engine::GameObject* o = eng.world().find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }

    // A player's tap at the reference window, which must reach the control.
    void tap(const std::string& path) {
        engine::ui::set_screen_size({1280, 720});
        engine::GameObject* o = at(path);
        ASSERT_NE(o, nullptr);
        // A fatal assert leaves this helper but not the test that called it, so after a failed tap
        // the later steps run from the wrong screen and may fail as well. The first failure is the
        // one to read.
        ASSERT_TRUE(engine::ui::click_object(*o)) << path << " cannot be tapped";
        // Gives the tap some frames to take effect before the next step looks at the screen.
        seconds(0.1);
    }

    // The controls a finger reaches at this window: those a probe inside
    // their own rectangle lands on.
    static std::vector<engine::GameObject*> reachable_controls(Vec2 win) {
        std::vector<engine::GameObject*> out;
        for (engine::Canvas* canvas : engine::ui::canvases())
            for (const engine::ui::UiNode& n : engine::ui::draw_order(*canvas, win)) {
                // Nine probes at 20, 50 and 80 percent of each side: a control at x 100, 200 wide,
                // is tried at x 140, 200 and 260. One hit is enough, so a partly covered control
                // still counts, while one covered at all nine points is left out.
                bool reached = false;
                for (float fy : {0.2f, 0.5f, 0.8f})
                    for (float fx : {0.2f, 0.5f, 0.8f})
                        reached = reached ||
                                  engine::ui::hit_test({n.rect.x + fx * n.rect.w, n.rect.y + fy * n.rect.h},
                                                       win) == n.object;
                if (reached) out.push_back(n.object);
            }
        return out;
    }

    // Climbs from inner through its parents to the root. An object counts as within itself, and a
    // null inner gives false.
    static bool within(const engine::GameObject* inner, const engine::GameObject* outer) {
        for (const engine::GameObject* o = inner; o; o = o->parent())
            if (o == outer) return true;
        return false;
    }

    // Two reachable controls whose rectangles share more than an edge.
    static void expect_controls_apart(const std::string& screen, Vec2 win) {
        const auto controls = reachable_controls(win);
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                // A control nested in another shares its area by design, so the pair is skipped
                // whichever of the two is the parent.
                if (within(controls[i], controls[j]) || within(controls[j], controls[i])) continue;
                const engine::ui::Rect a = engine::ui::rect_of(*controls[i], win);
                const engine::ui::Rect b = engine::ui::rect_of(*controls[j], win);
                // Apart if a gap separates them on either axis. With <=, touching edges pass: a
                // box at x 100, 50 wide, and one starting at x 150 do not overlap.
                if (a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y) continue;
                // Non-fatal, so one run lists the overlapping pairs of all the windows.
                ADD_FAILURE() << screen << " at " << int(win.x) << "x" << int(win.y) << ": "
                              << controls[i]->path() << " overlaps " << controls[j]->path();
            }
    }

    // Every window: no two reachable controls overlap, and a grid of probes
    // over every shown banner finds no control that a press there would reach.
    // One frame at each window lets the boards that follow the banners move.
    void expect_banners_clear(const std::string& screen) {
        ASSERT_NE(ads, nullptr);
        // Summed over all the windows, and divided by their number for the summary below.
        int shown = 0;
        for (Vec2 win : kWindows) {
            const int w = int(win.x), h = int(win.y);
            // The order matters: the size is set first, the frame then lets the scene react to it,
            // and only after that are the controls probed.
            engine::ui::set_screen_size(win);
            eng.step_frame(1.0 / 60);
            expect_controls_apart(screen, win);
            // Many probes of one banner can land on the same control; the set reduces them to one
            // failure per control and banner rectangle.
            std::set<std::string> covered;
            for (const auto& b : ads->banners()) {
                // A banner that is up but has not loaded, or is loaded but not shown, is not
                // checked.
                if (b.state != "shown" || !b.loaded) continue;
                ++shown;
                const engine::ads::Rect r = engine::ads::banner_rect(b.size, b.position, w, h);
                // The grid starts 2 pixels inside the banner and steps by 6, so a banner 50 high
                // is probed in eight rows, at offsets 2 to 44.
                for (float y = r.y + 2; y < r.y + r.h; y += 6)
                    for (float x = r.x + 2; x < r.x + r.w; x += 6)
                        if (engine::GameObject* c = engine::ui::hit_test({x, y}, win))
                            covered.insert(c->path() + " under the banner at " + std::to_string(int(r.x)) +
                                           "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) +
                                           "x" + std::to_string(int(r.h)));
            }
            for (const auto& c : covered) ADD_FAILURE() << screen << " at " << w << "x" << h << ": " << c;
        }
        // Back to the reference window, with a frame for the layout to follow, before the test
        // taps again.
        engine::ui::set_screen_size({1280, 720});
        eng.step_frame(1.0 / 60);
        // Integer division gives the banners per window: 16 seen over the eight windows print as
        // 2, and 15 would print as 1.
        probed.push_back(screen + " (" + std::to_string(shown / int(std::size(kWindows))) + " banners)");
    }

    // The scene is loaded by name alone, so the level and car have to be stored before the load.
    // The second of frames lets it start up.
    void load_gameplay(int level, int car) {
        tractor::store_level_choice(level, car);
        ASSERT_TRUE(eng.load_scene_now("Gameplay"));
        seconds(1.0);
    }

    engine::Engine eng;
    engine::ads::AdsService* ads = nullptr;
    std::vector<std::string> probed;
};

TEST_F(ScreenLayout, NoShownBannerCoversAReachableControlOnAnyScreen) {
    SavedProgress::set_mission_check(13);
    ASSERT_TRUE(eng.load_scene_now("loading"));
    // Nothing is tapped here: the loading scene has to move on to the menu by itself within these
    // three seconds, which the next assert checks.
    seconds(3.0);
    ASSERT_EQ(engine::scenes::current_name(), "main");
    seconds(1.0);

    // From here each tap starts on the screen the one before it left, so a step cannot be moved or
    // dropped without mending the path after it.
    expect_banners_clear("main menu");
    tap("/Canvas/MainPanel/Small/SettingsButton");
    expect_banners_clear("settings");
    tap("/Canvas/SettingsPanel/Board/BackButton");
    tap("/Canvas/MainPanel/Small/QuitButton");
    expect_banners_clear("quit question");
    tap("/Canvas/ConfirmPanel/Board/No");
    tap("/Canvas/MainPanel/MissionButton");
    expect_banners_clear("career");
    tap("/Canvas/MissionPanel/Board/PlayButton");
    expect_banners_clear("level list, page one");
    tap("/Canvas/LevelPanel/Lnext1");
    expect_banners_clear("level list, page two");
    tap("/Canvas/LevelPanel/Lnext2");
    expect_banners_clear("level list, page three");
    // Back from page three to page one, where the Level1 button is.
    tap("/Canvas/LevelPanel/Lback2");
    tap("/Canvas/LevelPanel/Lback1");
    tap("/Canvas/LevelPanel/PageOne/Level1");
    expect_banners_clear("vehicle picker");
    tap("/Canvas/VehiclePanel/Next");
    expect_banners_clear("vehicle picker, second tractor");

    // A cargo run shows the top-right banner from its start.
    load_gameplay(0, 1);
    expect_banners_clear("cargo panel");
    tap("/UI/CargoPanel2/Board/StartButton");
    expect_banners_clear("driving, touch buttons");
    tap("/UI/ControlMode/ster");
    expect_banners_clear("driving, steering slider");
    tap("/UI/ControlMode/tillt");
    expect_banners_clear("driving, tilt");
    tap("/UI/ControlMode/Both");
    tap("/UI/Hud/PauseButton");
    seconds(0.5);
    expect_banners_clear("pause");
    tap("/UI/PausePanel/Board/ResumeButton");
    // Ends the run by calling the mission directly instead of driving it to the finish. The
    // component is looked up after the load, since it belongs to the scene now running.
    engine::World::current().active_components<GamePlay1>().front()->OnLevelComplete();
    seconds(5.0);
    ASSERT_TRUE(at("/UI/LevelCompletePanel")->active_in_hierarchy());
    expect_banners_clear("level complete");

    // Loads a fresh run, because the last one has already been completed.
    load_gameplay(1, 2);
    auto* g1 = engine::World::current().active_components<GamePlay1>().front();
    g1->fail = false;
    g1->OnGameOver();
    seconds(5.0);
    ASSERT_TRUE(at("/UI/GameOverPanel")->active_in_hierarchy());
    expect_banners_clear("mission failed");

    // A checkpoint run's pause shows the bottom-right banner too.
    load_gameplay(2, 0);
    // This level opens with the instruction panel, not the cargo panel of the earlier run.
    tap("/UI/InstructionPanel/Board/StartButton");
    tap("/UI/Hud/PauseButton");
    seconds(0.5);
    expect_banners_clear("checkpoint pause");
    tap("/UI/PausePanel/Board/HomeButton");
    expect_banners_clear("leave question");

    // The banner counts show whether a screen passed with banners up or with none to check.
    for (const auto& p : probed) std::printf("probed: %s\n", p.c_str());
}

TEST_F(ScreenLayout, CargoRunWordsStayClearOfTheDropWarning) {
    load_gameplay(1, 1);
    engine::GameObject* words = at("/UI/Hud/MissionText");
    engine::GameObject* warning = at("/UI/CarefulText");
    ASSERT_TRUE(words && warning);
    // Turned on by hand, so no cargo has to be dropped to bring the warning up.
    warning->set_active(true);
    for (Vec2 win : kWindows) {
        // The window is passed straight to rect_of, so this test neither changes the screen size
        // nor steps frames between windows.
        const engine::ui::Rect a = engine::ui::rect_of(*words, win), b = engine::ui::rect_of(*warning, win);
        const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        EXPECT_TRUE(apart) << int(win.x) << "x" << int(win.y);
        // The words keep to the upper third of the view, off the road ahead.
        EXPECT_LE(a.y + a.h, win.y / 3) << int(win.x) << "x" << int(win.y);
    }
}

// The speed and the load cue: no control under them and no banner over them.
TEST_F(ScreenLayout, TheSpeedometerAndTheLoadCueStayClearOfControlsAndBanners) {
    // The two levels open with different panels, so each run carries the path of its own start
    // button.
    const struct {
        int level, car;
        const char* start;
    } runs[] = {{5, 1, "/UI/CargoPanel2/Board/StartButton"},
                {2, 0, "/UI/InstructionPanel/Board/StartButton"}};
    for (const auto& run : runs) {
        load_gameplay(run.level, run.car);
        tap(run.start);
        seconds(1.0);
        engine::GameObject* readout = at("/UI/Hud/Speedometer/Value");
        engine::GameObject* cue = at("/UI/Hud/SlowDown");
        ASSERT_TRUE(readout && cue);
        ASSERT_TRUE(readout->active_in_hierarchy());
        // Forced on so that it is measured while up, whatever the tractor is doing.
        cue->set_active(true);
        for (Vec2 win : kWindows) {
            engine::ui::set_screen_size(win);
            for (engine::GameObject* o : {readout, cue}) {
                const engine::ui::Rect a = engine::ui::rect_of(*o, win);
                const std::string where = o->path() + " at " + std::to_string(int(win.x)) + "x" +
                                          std::to_string(int(win.y)) + ", level " + std::to_string(run.level);
                // Any hit fails, even on the readout or the cue itself, so neither of them may
                // take taps.
                for (float y = a.y + 2; y < a.y + a.h; y += 6)
                    for (float x = a.x + 2; x < a.x + a.w; x += 6)
                        if (engine::GameObject* c = engine::ui::hit_test({x, y}, win))
                            ADD_FAILURE() << where << ": over " << c->path();
                // Banners are compared by rectangle here, because a hit test finds controls and
                // these two are not meant to be any.
                for (const auto& b : ads->banners()) {
                    if (b.state != "shown" || !b.loaded) continue;
                    const engine::ads::Rect r =
                        engine::ads::banner_rect(b.size, b.position, int(win.x), int(win.y));
                    const bool apart =
                        a.x + a.w <= r.x || r.x + r.w <= a.x || a.y + a.h <= r.y || r.y + r.h <= a.y;
                    EXPECT_TRUE(apart) << where << ": under the banner at " << r.x << "," << r.y;
                }
            }
        }
        engine::ui::set_screen_size({1280, 720});
        // Switched off before the next run loads its scene and looks both objects up again.
        cue->set_active(false);
    }
}

}  // namespace
