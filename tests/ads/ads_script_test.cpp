// The ad manager's start-up, suppression rule and interstitial.
#include "AdsFixture.h"
#include "platform/ads/Ads.h"
#include "platform/scenes/SceneLoader.h"

namespace {

using test::AdsFixture;
namespace ads = engine::ads;

struct AdManagerTest : AdsFixture {};

// Gives every identifier its own value, so that two fields swapped at start-up would show up as a
// mismatch.
void production_ids(AdsScript& s) {
    s.MainAppId = "prod-app";
    s.MainBannerId = "prod-banner";
    s.MainInterstitialID = "prod-inter";
    s.MainRewardedId = "prod-rewarded";
    s.MainSecondaryId = "prod-secondary";
}

// The new scene replaces the one the manager was created in, and a frame is run before looking, so
// both the registered instance and the interstitial it requested have to outlive that scene.
TEST_F(AdManagerTest, StartUpRegistersTheInstanceWhichSurvivesSceneLoads) {
    start([](AdsScript&) {});
    EXPECT_EQ(AdsScript::instance.get(), script);
    EXPECT_EQ(field("_adUnitId"), "Interstitial_Android");
    eng.world().activate_scene(eng.world().new_scene("main"));
    frames(1);
    ASSERT_TRUE(AdsScript::instance);
    EXPECT_EQ(AdsScript::instance.get(), script);
    EXPECT_EQ(ads->interstitial_state(), "loading") << "its ads stay alive too";
}

// The identifiers are picked at start-up, so each case needs its own engine, with isTest set
// before the scene is activated. The production values are filled in for both rows: the first row
// proves that the test identifiers win over them. The secondary identifier has no test variant
// here and stays "prod-secondary" in both.
TEST_F(AdManagerTest, TestOrProductionIdentifiers) {
    struct Case {
        bool isTest;
        const char *app, *banner, *inter, *rewarded;
    } cases[] = {
        {true, ads::kTestAppId, ads::kTestBannerId, ads::kTestInterstitialId, ads::kTestRewardedId},
        {false, "prod-app", "prod-banner", "prod-inter", "prod-rewarded"},
    };
    for (auto& c : cases) {
        engine::Engine e;
        e.add_service(ads::make_ads_service({}));
        auto scene = e.world().new_scene("loading");
        auto* s = scene->create("AdsManager")->add_component<AdsScript>();
        production_ids(*s);
        s->isTest = c.isTest;
        s->EnableAds = true;
        s->Req_RewardedVideo = true;
        e.world().activate_scene(std::move(scene));
        auto* type = engine::Registry::instance().find("AdsScript");
        // Fields are fetched by their registered names, so a renamed field breaks this at run time
        // and not when compiling.
        auto get = [&](const char* f) { return type->field(f)->get(*s).as<std::string>(); };
        SCOPED_TRACE(c.isTest ? "isTest" : "production");
        EXPECT_EQ(get("AppId"), c.app);
        EXPECT_EQ(get("BannerId"), c.banner);
        EXPECT_EQ(get("InterstitialID"), c.inter);
        EXPECT_EQ(get("RewardedId"), c.rewarded);
        EXPECT_EQ(get("SecondaryId"), "prod-secondary");
        EXPECT_EQ(s->rewardedAd.info().ad_unit_id, c.rewarded);
    }
}

// The switch stops requests and not initialisation: the ads library still reports itself
// initialised. Every kind of call is then tried, and the second run of frames gives a wrongly made
// request time to load and write a line to the log.
TEST_F(AdManagerTest, EnableAdsFalseInitialisesButRequestsAndDoesNothing) {
    start([](AdsScript& s) {
        s.EnableAds = false;
        s.Req_TopRightBanner = true;
        s.Req_BottomRightLargeBanner = true;
        s.Req_RewardedVideo = true;
    });
    frames(kLoadFrames);
    EXPECT_TRUE(ads::initialized());
    EXPECT_TRUE(ads->banners().empty());
    EXPECT_EQ(ads->interstitial_state(), "none");
    EXPECT_EQ(ads->rewarded_state(), "none");
    script->ShowInterstitial();
    script->ShowTopRighttBanner();
    script->ShowBottomRightLargeBanner();
    script->ShowRewardedVideo();
    script->RemoveAllAds();
    script->DestroyInterstitial();
    frames(kLoadFrames);
    EXPECT_TRUE(ads->banners().empty());
    EXPECT_EQ(ads->interstitial_state(), "none");
    EXPECT_EQ(ads->rewarded_state(), "none");
    EXPECT_TRUE(engine::log::lines().empty());
}

// "RemoveAds" is read on every call: only the value 1 suppresses.
TEST_F(AdManagerTest, RemoveAdsOneSuppressesEveryShowAndHideOtherValuesDoNot) {
    struct Case {
        int remove_ads;
        bool shows;
    } cases[] = {{0, true}, {1, false}, {2, true}, {-1, true}};
    for (auto c : cases) {
        SCOPED_TRACE("RemoveAds " + std::to_string(c.remove_ads));
        engine::Engine e;
        // The interstitial has to close by itself during the second run of kLoadFrames, because a
        // rewarded video cannot be shown while another full-screen ad holds the screen. A much
        // longer auto_close would break the last check of the loop.
        auto* svc = e.add_service(ads::make_ads_service({.auto_close = 0.3}));
        engine::settings::set_int("RemoveAds", c.remove_ads);
        auto scene = e.world().new_scene("loading");
        auto* s = scene->create("AdsManager")->add_component<AdsScript>();
        s->EnableAds = true;
        s->Req_TopRightBanner = true;
        s->Req_BottomRightLargeBanner = true;
        s->Req_RewardedVideo = true;
        e.world().activate_scene(std::move(scene));
        e.run_frames(kLoadFrames);
        // Requested and loaded hidden whatever the switch says.
        EXPECT_EQ(svc->banner_state("top-right"), "hidden");
        EXPECT_EQ(svc->interstitial_state(), "loaded");
        EXPECT_EQ(svc->rewarded_state(), "loaded");

        s->ShowTopRighttBanner();
        s->ShowBottomRightLargeBanner();
        EXPECT_EQ(svc->banner_state("top-right"), c.shows ? "shown" : "hidden");
        EXPECT_EQ(svc->banner_state("bottom-right"), c.shows ? "shown" : "hidden");
        // With RemoveAds at 1 both banners were never shown, so they read "hidden" whether or not
        // the hide calls do anything. That hiding is suppressed as well is proved by the next
        // test, which shows a banner first.
        s->HideTopRightBanner();
        EXPECT_EQ(svc->banner_state("top-right"), "hidden");
        s->RemoveAllAds();
        EXPECT_EQ(svc->banner_state("bottom-right"), "hidden");

        s->ShowInterstitial();
        // A suppressed show must leave the ad "loaded". Had it gone on to request the next one,
        // the state would read "loading".
        EXPECT_EQ(svc->interstitial_state(), c.shows ? "shown" : "loaded") << "nothing re-requested";
        e.run_frames(kLoadFrames);
        s->ShowRewardedVideo();
        EXPECT_EQ(svc->rewarded_state(), c.shows ? "shown" : "loaded");
    }
    // Settings are reached through free functions and not through the engine of one pass, so the
    // value is put back by hand.
    engine::settings::set_int("RemoveAds", 0);
}

// The switch gates hiding too. A banner already on screen when RemoveAds becomes 1 therefore stays
// there, whichever hide call is used.
TEST_F(AdManagerTest, RemoveAdsOneSetLaterHidesNothingThatIsShown) {
    start([](AdsScript& s) { s.Req_BottomRightLargeBanner = true; });
    frames(kLoadFrames);
    script->ShowBottomRightLargeBanner();
    engine::settings::set_int("RemoveAds", 1);
    script->HideBottomRightLargeBanner();
    script->RemoveAllAds();
    EXPECT_EQ(ads->banner_state("bottom-right"), "shown");
    engine::settings::set_int("RemoveAds", 0);
}

TEST_F(AdManagerTest, EveryNameOfTheShowAttemptShowsTheLoadedInterstitialAndRequestsTheNext) {
    for (const char* op : {"ShowInterstitial", "LevelComplete", "LevelPause", "LevelFail",
                           "PrimaryThenSecondary", "SecondaryThenPrimary"}) {
        SCOPED_TRACE(op);
        engine::Engine e;
        auto* svc = e.add_service(ads::make_ads_service({.auto_close = 1}));
        auto scene = e.world().new_scene("loading");
        // Points the fixture's script at the component of this pass, since call() and field() are
        // used below on the manager living in the local engine.
        script = scene->create("AdsManager")->add_component<AdsScript>();
        script->EnableAds = true;
        e.world().activate_scene(std::move(scene));
        e.run_frames(kLoadFrames);
        engine::log::clear();
        call(op);
        // The shown ad and the script's handle part ways here: one ad is on screen while the
        // handle already holds the next request.
        EXPECT_EQ(svc->on_screen_count(), 1u);
        EXPECT_EQ(field("Interstitial"), "loading") << "the next one loads at once";
        // The 90 frames cover both the next load and the close after 1 second. The load is the
        // shorter of the two, so its line comes between opened and closed; a load delay longer
        // than auto_close would swap the last two lines.
        e.run_frames(90);
        EXPECT_EQ(engine::log::lines(),
                  (std::vector<std::string>{"HandleAdOpened event received", "HandleAdLoaded event received",
                                            "HandleAdClosed event received"}));
    }
}

// The first call shows the loaded ad and requests a second. The second call finds that one still
// loading, drops it and requests a third. Of the three ads two stay alive, and one loaded line is
// logged. The long auto_close keeps the first on screen throughout.
TEST_F(AdManagerTest, TwoShowAttemptsInARowShowOnceAndOnlyTheNewestLoadReports) {
    start([](AdsScript&) {}, {.auto_close = 100});
    frames(kLoadFrames);
    engine::log::clear();
    script->ShowInterstitial();
    script->ShowInterstitial();
    EXPECT_EQ(ads->on_screen_count(), 1u);
    EXPECT_EQ(field("Interstitial"), "loading");
    frames(kLoadFrames);
    EXPECT_EQ(count("HandleAdOpened event received"), 1);
    EXPECT_EQ(count("HandleAdLoaded event received"), 1) << "the abandoned request raises nothing";
    EXPECT_EQ(ads->live_ads(), 2u) << "the one on screen and the newest; the abandoned one is released";
}

// The first request is made at frame 0 and LevelFail replaces it at frame 10. After 25 more frames
// the first would be 35 frames old and the second is 25, still loading; 10 frames later the second
// reaches 35 and is loaded. The default delay must therefore lie above 25 and at most at 35
// frames, or these counts need changing with it.
TEST_F(AdManagerTest, AShowAttemptWhileLoadingShowsNothingAndRestartsTheLoad) {
    start([](AdsScript&) {});
    frames(10);
    script->LevelFail();
    frames(25);  // past the first request's delay, not the second's
    EXPECT_EQ(ads->interstitial_state(), "loading");
    EXPECT_EQ(count("HandleAdLoaded event received"), 0);
    frames(10);
    EXPECT_EQ(ads->interstitial_state(), "loaded");
    EXPECT_EQ(ads->on_screen_count(), 0u);
}

// RemoveAD is a different key from RemoveAds and follows a different rule. Here only 0 lets the
// call through, so 2 blocks it, while RemoveAds at 2 suppresses nothing.
TEST_F(AdManagerTest, DestroyInterstitialIsGatedByRemoveAD) {
    struct Case {
        int remove_ad;
        bool destroyed;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (auto c : cases) {
        SCOPED_TRACE("RemoveAD " + std::to_string(c.remove_ad));
        engine::Engine e;
        auto* svc = e.add_service(ads::make_ads_service({}));
        engine::settings::set_int("RemoveAD", c.remove_ad);
        auto scene = e.world().new_scene("loading");
        script = scene->create("AdsManager")->add_component<AdsScript>();
        script->EnableAds = true;
        e.world().activate_scene(std::move(scene));
        e.run_frames(kLoadFrames);
        script->DestroyInterstitial();
        EXPECT_EQ(field("Interstitial"), c.destroyed ? "none" : "loaded");
        // Showing after a destroy finds no ad and puts nothing on screen, yet it still requests a
        // new one. In the blocked rows the loaded ad is shown first and then replaced in the
        // handle, so both paths end in "loading".
        script->ShowInterstitial();
        EXPECT_EQ(svc->on_screen_count(), c.destroyed ? 0u : 1u);
        EXPECT_EQ(field("Interstitial"), "loading") << "a new request follows either way";
    }
    engine::settings::set_int("RemoveAD", 0);
}

TEST_F(AdManagerTest, LeavingApplicationHandlerOnlyLogs) {
    start([](AdsScript&) {});
    script->HandleOnAdLeavingApplication({}, {});
    EXPECT_EQ(engine::log::lines(), (std::vector<std::string>{"HandleAdLeavingApplication event received"}));
}

// With fill at 0 every load fails. Each round lets the pending requests fail and then tries to
// show, which replaces them. After three rounds just the current interstitial and the current
// rewarded video are alive, so the failed ones were released and did not pile up.
TEST_F(AdManagerTest, FillZeroNeverShowsAndEveryAttemptRequestsAgain) {
    start([](AdsScript& s) { s.Req_RewardedVideo = true; }, {.fill = 0});
    for (int i = 0; i < 3; ++i) {
        frames(kLoadFrames);
        script->ShowInterstitial();
        script->ShowRewardedVideo();
    }
    frames(kLoadFrames);
    EXPECT_EQ(ads->on_screen_count(), 0u);
    EXPECT_TRUE(engine::log::lines().empty()) << "failed loads are not subscribed";
    EXPECT_EQ(ads->live_ads(), 2u);
}

}  // namespace

namespace {

// Clearing the world destroys the manager and empties the instance, but calls through it must
// still be harmless. The closed handler is included because on a live manager it requests a new
// video; the frames give such a request time to load, and its loaded line must not appear.
TEST_F(AdManagerTest, CallsThroughAnEmptyInstanceDoNothing) {
    start([](AdsScript&) {});
    eng.world().clear_all();
    ASSERT_FALSE(AdsScript::instance);
    engine::log::clear();
    AdsScript::instance->ShowInterstitial();
    AdsScript::instance->ShowTopRighttBanner();
    AdsScript::instance->HandleRewardedAdClosed({}, {});
    frames(kLoadFrames);
    EXPECT_EQ(ads->on_screen_count(), 0u);
    EXPECT_EQ(count("HandleRewardedAdLoaded event received"), 0) << "the stand-in's ads reach nobody";
}

}  // namespace

namespace {

TEST_F(AdManagerTest, TheLoadingSceneFileSetsItsFieldsButNotItsHandles) {
    // This test does not go through start(), so it adds the ads service itself, before the scene
    // is activated and the manager makes its requests.
    eng.add_service(ads::make_ads_service({}));
    auto build = engine::build_scene_from_text(eng.world(), R"({
        "scene": "loading",
        "objects": [{"name": "AdsManager", "components": [{
            "type": "AdsScript", "isTest": false, "EnableAds": true, "Req_TopRightBanner": true,
            "Req_Secondary_Inter": false, "MainBannerId": "prod-banner", "MainInterstitialID": "prod-inter"}]}]
    })",
                                               "loading.json");
    ASSERT_TRUE(build.scene) << build.error;
    eng.world().activate_scene(std::move(build.scene));
    ASSERT_TRUE(AdsScript::instance);
    EXPECT_FALSE(AdsScript::instance->Req_Secondary_Inter);
    // Just one banner flag is set in the file, so one banner is expected. It carries the file's
    // MainBannerId because isTest is false.
    auto banners = engine::ads::current_service()->banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].info.ad_unit_id, "prod-banner");

    // A banner handle can be read by name as a field, but a scene file may not set it. The whole
    // scene is refused, not just the one key, and the error names the key.
    auto bad = engine::build_scene_from_text(eng.world(), R"({
        "scene": "loading",
        "objects": [{"name": "AdsManager", "components": [{"type": "AdsScript", "TopRightBanner": "shown"}]}]
    })",
                                             "bad.json");
    EXPECT_FALSE(bad.scene);
    EXPECT_NE(bad.error.find("TopRightBanner"), std::string::npos) << bad.error;
}

}  // namespace
