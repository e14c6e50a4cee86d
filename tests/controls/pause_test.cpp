// The pause menu: pause and resume, the scene changes, the overlay routines,
// the control-mode cycle and the animations.
#include "controls/PauseGame.h"
#include "frontend/FrontFixture.h"
#include "missions/RunOutcome.h"
#include "platform/app/App.h"
#include "platform/app/Lifecycle.h"
#include "platform/render/Animation.h"
#include "platform/vehicle/ControlMode.h"

namespace {

using engine::GameObject;
using ftest::expect_at;
namespace settings = engine::settings;

// The raw pointers belong to the scene that start_gameplay builds last: each call refills them,
// and a test that has since changed scene must not follow them.
class PauseFixture : public ftest::FrontFixture {
protected:
    GameObject *Paused = nullptr, *ster = nullptr, *tillt = nullptr, *Both = nullptr, *LoadingAd = nullptr;
    GameObject *A1 = nullptr, *A2 = nullptr, *ThirdCanvas = nullptr;
    PauseGame* pause = nullptr;

    // The gameplay scene's pause objects: the panel and overlay hidden, the
    // steering-wheel mode button shown, the on-foot controls shown.
    void start_gameplay() {
        // build() has to come first, since make() creates its objects in the scene that build()
        // sets up.
        build("Gameplay");
        Paused = make("PausePanel", false);
        ster = make("Ster");
        tillt = make("Tilt", false);
        Both = make("Both", false);
        LoadingAd = make("LoadingAd", false);
        A1 = make("A1");
        A2 = make("A2");
        // Both animations start disabled, so a test that later finds one enabled knows that an
        // operation did it.
        for (GameObject* o : {A1, A2}) o->add_component<engine::Animation>()->set_enabled(false);
        ThirdCanvas = make("ThirdCanvas");
        make("PauseMarker");  // tells this scene from the "Gameplay" file
        pause = make("Pause")->add_component<PauseGame>();
        // The references are filled in before play(), because that call makes the scene live and
        // wakes its objects; the component then starts with its panel and buttons already in
        // place.
        pause->Paused = Paused->ref();
        pause->ster = ster->ref();
        pause->tillt = tillt->ref();
        pause->Both = Both->ref();
        pause->LoadingAd = LoadingAd->ref();
        pause->A1 = A1->ref();
        pause->A2 = A2->ref();
        pause->ThirdCanvas = ThirdCanvas->ref();
        // A scale that neither a running nor a paused game uses: finding 1.0 after the first frame
        // shows that the component's start wrote it.
        engine::time::set_scale(0.5);
        // play() moves the built scene into the world, so make() cannot be used again until the
        // next build().
        play();
        frames(1);
    }
    // An unknown name fails inside call(), but that fatal assertion returns only from call()
    // itself, so the test's following lines still run.
    void op(const std::string& name) { call(*pause, name); }
};

TEST_F(PauseFixture, StartSetsTheTimeScaleBackToOne) {
    start_gameplay();
    EXPECT_DOUBLE_EQ(engine::time::scale(), 1.0);
}

TEST_F(PauseFixture, PauseFromDrivingFreezesSilencesAndOffersAds) {
    // The ad manager is started before the gameplay scene because start_ad_manager activates a
    // loading scene of its own, which would take the place of one already playing.
    start_ad_manager();
    start_gameplay();
    engine::audio::set_volume(1);
    op("PGame");
    // The freeze is a very small positive scale, not zero. The same number is the mark of a pause
    // in the other tests here, so changing it in the code means changing it throughout.
    EXPECT_DOUBLE_EQ(engine::time::scale(), 0.0001);
    EXPECT_TRUE(shown(Paused));
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
    EXPECT_EQ(banner("bottom-right"), "shown");
    EXPECT_EQ(interstitial(), "shown");
}

TEST_F(PauseFixture, PauseWithAdsRemovedStillFreezesAndSilences) {
    // The purchase flag goes into the store before the manager starts, so it is in force from the
    // manager's first frame.
    settings::set_int("RemoveAds", 1);
    start_ad_manager();
    start_gameplay();
    engine::audio::set_volume(1);
    op("PGame");
    EXPECT_DOUBLE_EQ(engine::time::scale(), 0.0001);
    EXPECT_TRUE(shown(Paused));
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
    EXPECT_EQ(banner("bottom-right"), "hidden");
    EXPECT_NE(interstitial(), "shown");
}

TEST_F(PauseFixture, PauseOnFootHidesItsControlsAndMakesNoAdCall) {
    start_ad_manager();
    start_gameplay();
    engine::audio::set_volume(1);
    op("PGameThird");
    EXPECT_FALSE(shown(ThirdCanvas));
    EXPECT_DOUBLE_EQ(engine::time::scale(), 0.0001);
    EXPECT_TRUE(shown(Paused));
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
    // The manager has requested this banner but nothing has shown it, so "hidden" here means the
    // on-foot pause left it alone, where PGame would have turned it to "shown".
    EXPECT_EQ(banner("bottom-right"), "hidden");
    EXPECT_NE(interstitial(), "shown");

    op("RGame");
    EXPECT_FALSE(shown(ThirdCanvas)) << "resuming does not bring the on-foot controls back";
}

// The page hidden: a drive pauses as by its button, on foot by its own pause,
// and neither asks for an ad; a second put-away changes nothing more.
TEST_F(PauseFixture, PutAwayPausesWithoutAds) {
    start_ad_manager();
    for (bool on_foot : {false, true}) {
        SCOPED_TRACE(on_foot ? "on foot" : "driving");
        start_gameplay();
        // This is the one difference in set-up between the two passes. On foot the put-away has to
        // hide the canvas; while driving it must leave it hidden.
        ThirdCanvas->set_active(on_foot);
        engine::audio::set_volume(1);
        EXPECT_TRUE(engine::app::keep_awake()) << "a drive keeps the screen awake";
        // The count is taken just before the put-away, so an ad created by either call would show
        // up as a difference afterwards.
        const size_t ads_alive = ads->live_ads();
        engine::app::put_away();
        engine::app::put_away();
        EXPECT_DOUBLE_EQ(engine::time::scale(), 0.0001);
        EXPECT_TRUE(shown(Paused));
        EXPECT_FALSE(shown(ThirdCanvas));
        EXPECT_FLOAT_EQ(engine::audio::volume(), 0.0f);
        EXPECT_EQ(ads->live_ads(), ads_alive);
        EXPECT_NE(banner("bottom-right"), "shown");
        EXPECT_NE(interstitial(), "shown");
    }
}

TEST_F(PauseFixture, PutAwayLeavesAnEndingAsItIs) {
    start_gameplay();
    // An assertion rather than an expectation: if the result were not accepted there would be no
    // ending to protect, and the checks below would mean nothing.
    ASSERT_TRUE(RunOutcome::decide(RunOutcome::Result::Completed));
    // With the ending's own scale set, a pause that wrongly took hold would be seen twice, in the
    // shown panel and in a scale of 0.0001.
    RunOutcome::set_ending_scale(RunOutcome::kEndingScale);
    engine::app::put_away();
    EXPECT_FALSE(shown(Paused));
    EXPECT_DOUBLE_EQ(engine::time::scale(), RunOutcome::kEndingScale);
}

TEST_F(PauseFixture, LeavingTheSceneEndsPutAwayAndWakefulness) {
    start_gameplay();
    // This scene has no PauseGame in it, so whatever still reacts to a put-away would have to be
    // left over from the gameplay scene.
    build("Menu");
    play();
    frames(1);
    EXPECT_FALSE(engine::app::keep_awake());
    // The scale is set by hand because nothing in this bare scene does it; a leftover pause
    // handler would turn it into 0.0001.
    engine::time::set_scale(1);
    engine::app::put_away();
    EXPECT_DOUBLE_EQ(engine::time::scale(), 1.0);
}

TEST_F(PauseFixture, ResumeTakesTheVolumeFromTheStore) {
    struct Case {
        const char* name;
        bool stored;
        float sound;
    };
    const Case cases[] = {{"Sound 0", true, 0.0f},
                          {"no Sound", false, 0.0f},
                          {"Sound 0.6", true, 0.6f},
                          {"Sound 1", true, 1.0f}};
    start_ad_manager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) settings::set_float("Sound", c.sound);
        start_gameplay();
        // 0.8 is not the expected result of any case, so a resume that kept the present volume, or
        // put back the one from before the pause, would fail.
        engine::audio::set_volume(0.8f);
        op("PGame");
        op("RGame");
        EXPECT_FALSE(shown(Paused));
        EXPECT_FLOAT_EQ(engine::audio::volume(), c.sound);
        EXPECT_DOUBLE_EQ(engine::time::scale(), 1.0);
        EXPECT_EQ(banner("bottom-right"), "hidden");
        // Without a pause before it, the same.
        engine::audio::set_volume(0.8f);
        op("RGame");
        EXPECT_FLOAT_EQ(engine::audio::volume(), c.sound);
    }
}

TEST_F(PauseFixture, ReloadHomeAndNextChangeSceneAfterTheFrame) {
    struct Case {
        const char* op;
        const char* scene;
        bool next_flag;
    };
    const Case cases[] = {{"Reload", "Gameplay", false}, {"Home", "Main", false}, {"Next", "Main", true}};
    start_ad_manager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // The flag is static and outlives the scene, so each pass clears it before checking what
        // its own operation does to it.
        PauseGame::IsNextLevelButtonClick = false;
        start_gameplay();
        AdsScript::instance->ShowBottomRightLargeBanner();
        op("PGame");
        op(c.op);
        EXPECT_EQ(banner("bottom-right"), "hidden");
        EXPECT_EQ(PauseGame::IsNextLevelButtonClick, c.next_flag);
        EXPECT_NE(engine::World::current().find("PauseMarker"), nullptr)
            << "the load waits for the frame's end";
        frames(1);
        // For Reload the name is "Gameplay" before and after, so the name alone proves nothing;
        // the missing PauseMarker shows that the scene was really loaded from its file.
        EXPECT_EQ(scene_name(), c.scene);
        EXPECT_EQ(engine::World::current().find("PauseMarker"), nullptr);
        // Scale and volume are left for the next scene to set.
        EXPECT_DOUBLE_EQ(engine::time::scale(), 0.0001);
    }
}

TEST_F(PauseFixture, OverlayRoutinesRunAtFullSpeedFromAPauseAndChangeSceneAfterTwoSeconds) {
    struct Case {
        const char* name;
        bool reload;
        const char* scene;
        bool interstitial;
    };
    const Case cases[] = {{"RelodAd", true, "Gameplay", true}, {"NextAd", false, "Main", false}};
    start_ad_manager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start_gameplay();
        op("PGame");
        // Frames go on being stepped while the game is frozen, and the ad closes within these 80
        // (about 1.3 s at 1/60 s each) although the scale is still 0.0001.
        frames(80);  // the pause's own interstitial closes
        ASSERT_NE(interstitial(), "shown");
        const double t0 = engine::time::game_time();
        // The routine's first part runs inside start_routine: the scale, the overlay and the ad
        // are checked straight after it, with no frame in between.
        pause->start_routine(c.reload ? pause->RelodAd() : pause->NextAd());
        EXPECT_DOUBLE_EQ(engine::time::scale(), 1.0);
        EXPECT_TRUE(shown(LoadingAd));
        EXPECT_EQ(interstitial() == "shown", c.interstitial);
        // The result is not used, as a timeout shows in the next check: giving up after 5 s leaves
        // an elapsed time far outside the accepted 2.0 to about 2.033 s.
        seconds_until(
            [&] { return scene_name() == c.scene && !engine::World::current().find("PauseMarker"); }, 5);
        expect_at(engine::time::game_time() - t0, 2.0);
        EXPECT_FALSE(PauseGame::IsNextLevelButtonClick);
    }
}

TEST_F(PauseFixture, ThreeTapsCycleTheControlModeAndBringBackTheFirstButton) {
    struct Tap {
        const char* op;
        int mode;
        bool ster, tillt, Both;
    };
    const Tap taps[] = {
        {"Steer", engine::vehicle::SteeringWheel, false, true, false},
        {"Tilt", engine::vehicle::Tilt, false, false, true},
        {"BothWay", engine::vehicle::TouchButtons, true, false, false},
    };
    // The control mode is kept outside the scene, so the cycle's starting point is set explicitly
    // to match the wheel button that start_gameplay shows.
    engine::vehicle::set_control_mode(engine::vehicle::TouchButtons);
    start_gameplay();
    // The taps build on each other in one scene, so their order matters: each operation sets its
    // mode and leaves just the next mode's button showing, until BothWay returns to the first.
    for (const auto& t : taps) {
        SCOPED_TRACE(t.op);
        op(t.op);
        EXPECT_EQ(engine::vehicle::control_mode(), t.mode);
        EXPECT_EQ(shown(ster), t.ster);
        EXPECT_EQ(shown(tillt), t.tillt);
        EXPECT_EQ(shown(Both), t.Both);
    }
}

TEST_F(PauseFixture, AnimationOperationsEnableTheirAnimation) {
    start_gameplay();
    op("A1_Active");
    EXPECT_TRUE(A1->get_component<engine::Animation>()->enabled());
    EXPECT_FALSE(A2->get_component<engine::Animation>()->enabled());
    op("A2_Active");
    EXPECT_TRUE(A2->get_component<engine::Animation>()->enabled());
}

std::vector<std::string> opened;
// The opener is passed as a plain function pointer and so cannot capture anything, which is why
// the list it fills lives at namespace scope.
bool record_link(const std::string& url) {
    opened.push_back(url);
    return true;
}

TEST_F(PauseFixture, LinksGoOnlyThroughTheSafeOpener) {
    opened.clear();
    engine::app::set_url_opener(&record_link);
    start_gameplay();
    call(*pause, "OpenUrl", engine::Value(std::string("http://example.com/rate")));
    call(*pause, "OpenUrl", engine::Value(std::string("intent://settings")));
    // Comparing the whole list checks both halves at once: the web address arrived unchanged, and
    // the intent address never reached the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"http://example.com/rate"});
    // The opener is global to the process and is taken out again, so that later tests do not
    // record into this list.
    engine::app::set_url_opener(nullptr);
}

}  // namespace
