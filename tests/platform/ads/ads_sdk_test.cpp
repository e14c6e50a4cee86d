/*
 * Drives the ad service frame by frame without a window and checks what ads report and in which
 * order. A typical test starts a service with short delays, gets an ad whose handlers append to a
 * shared event list, steps frames of 1/60 s and compares the list. Loading, showing and closing
 * all need frames to pass, so a frame count divided by 60 has to be read against the configured
 * delay. With no overlay to press, a full-screen ad ends by itself once its auto-close time is
 * over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsOverlay.h"
#include "platform/ads/AdsService.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

using namespace engine::ads;

namespace {

// The service must be started by the test itself, so ads stays null until start() runs. Handlers
// made here capture the fixture and write to events, which is why they may only run while the
// fixture lives.
struct AdsSdkTest : test::EngineFixture {
    AdsService* ads = nullptr;
    std::vector<std::string> events;

    void start(AdsConfig cfg = {}) { ads = eng.add_service(make_ads_service(cfg)); }
    // Frames of 1/60 s, game time frozen or not: ads run on unscaled time.
    void frames(long n) { eng.run_frames(n); }
    AdHandler<AdEventArgs> note(const std::string& what) {
        return [this, what](const AdInfo&, const AdEventArgs&) { events.push_back(what); };
    }
    // Records both failure kinds with their message, so a test that expects an exact list also
    // proves that no failure was raised. The ad is returned still loading: frames must pass before
    // it can be shown.
    InterstitialAd loading_interstitial() {
        auto a = InterstitialAd::create(kTestInterstitialId);
        a.on_ad_loaded(note("loaded"));
        a.on_ad_opening(note("opening"));
        a.on_ad_closed(note("closed"));
        a.on_ad_failed_to_load([this](const AdInfo&, const AdErrorEventArgs& e) {
            events.push_back("failed-to-load: " + e.message);
        });
        a.on_ad_failed_to_show([this](const AdInfo&, const AdErrorEventArgs& e) {
            events.push_back("failed-to-show: " + e.message);
        });
        a.load_ad(build_request());
        return a;
    }
    // No loaded handler is attached, so the event list of a rewarded ad begins with "opening",
    // unlike that of an interstitial.
    RewardedAd loading_rewarded() {
        auto a = RewardedAd::create(kTestRewardedId);
        a.on_ad_opening(note("opening"));
        a.on_user_earned_reward([this](const AdInfo&, const Reward& r) {
            events.push_back("reward " + std::to_string(int(r.amount)) + " " + r.type);
        });
        a.on_ad_closed(note("closed"));
        a.load_ad(build_request());
        return a;
    }
};

TEST_F(AdsSdkTest, LoadCompletesAfterTheDelayInUnscaledTimeAndEventsWaitForTheNextFrame) {
    start({.delay = 0.5});
    // At this scale forty frames are under a ten-thousandth of a second of game time, so the load
    // can only finish if the delay of 0.5 s is counted in unscaled time: 20 frames give 0.33 s, 40
    // give 0.67 s.
    engine::time::set_scale(0.0001);
    auto a = loading_interstitial();
    frames(20);  // a third of a second
    EXPECT_FALSE(a.is_loaded());
    EXPECT_EQ(ads->interstitial_state(), "loading");
    frames(20);
    EXPECT_TRUE(a.is_loaded());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    a.show();
    EXPECT_EQ(events.size(), 1u) << "no handler runs inside show()";
    EXPECT_FALSE(a.is_loaded()) << "a shown ad no longer reports loaded";
    frames(1);
    EXPECT_EQ(events.back(), "opening");
    EXPECT_EQ(ads->interstitial_state(), "shown");
    engine::time::set_scale(1);
}

TEST_F(AdsSdkTest, FillZeroNeverLoads) {
    start({.delay = 0.1, .fill = 0.0});
    auto a = loading_interstitial();
    // Two seconds, twenty times the delay. The failure is raised once, without a retry, and the
    // state goes back to "none" rather than staying at "loading".
    frames(120);
    EXPECT_FALSE(a.is_loaded());
    EXPECT_EQ(ads->interstitial_state(), "none");
    EXPECT_EQ(events, (std::vector<std::string>{"failed-to-load: No fill."}));
}

TEST_F(AdsSdkTest, FillRateIsDrawnFromASeededRandom) {
    // Each call builds its own engine inside the fixture's one, so both runs start from the seed
    // alone. The ads are declared after the engine and are therefore released before it.
    auto loaded_share = [](uint64_t seed) {
        engine::Engine e;
        e.add_service(make_ads_service({.delay = 0, .fill = 0.5, .seed = seed}));
        std::vector<InterstitialAd> ads;
        for (int i = 0; i < 200; ++i) {
            ads.push_back(InterstitialAd::create("unit"));
            ads.back().load_ad(build_request());
        }
        e.run_frames(1);
        int n = 0;
        for (auto& a : ads) n += a.is_loaded();
        return n;
    };
    int n = loaded_share(7);
    EXPECT_EQ(n, loaded_share(7));
    // 200 draws at one half average 100 with a standard deviation of about 7, so these bounds lie
    // more than five deviations away and still catch a fill rate that is ignored.
    EXPECT_GT(n, 60);
    EXPECT_LT(n, 140);
}

TEST_F(AdsSdkTest, AnAbandonedAdRaisesNothingIsNeverShownAndIsReleased) {
    start({.delay = 0.1});
    auto a = loading_interstitial();
    EXPECT_EQ(ads->live_ads(), 1u);
    // Assigning drops the only handle to the first ad. The count staying at 1 shows that the old
    // ad is released at once and not when its load would have ended.
    a = InterstitialAd::create(kTestInterstitialId);  // replaced while loading
    EXPECT_EQ(ads->live_ads(), 1u);
    // Half a second, well past the 0.1 s at which the first ad would have raised "loaded". The
    // replacement never had a load request or a handler.
    frames(30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ads->on_screen_count(), 0u);
}

TEST_F(AdsSdkTest, AnAdReleasedOnScreenFinishesItsPresentationThenGoes) {
    start({.delay = 0.1, .auto_close = 1.0});
    auto a = loading_interstitial();
    frames(10);
    a.show();
    // Dropping the handle of an ad on screen does not cut it short: its handlers still run, and it
    // counts as live until it has closed.
    a = InterstitialAd{};  // the caller moves on at once
    // 30 frames are 0.5 s of the 1 s presentation; the 40 that follow bring it to 1.17 s, past the
    // automatic close.
    frames(30);
    EXPECT_EQ(ads->interstitial_state(), "shown");
    frames(40);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(ads->live_ads(), 0u);
}

TEST_F(AdsSdkTest, HeadlessRewardedVideoEarnsTenCoinsBeforeItCloses) {
    start({.delay = 0.1, .auto_close = 0.5});
    auto r = loading_rewarded();
    frames(10);
    ASSERT_TRUE(r.is_loaded());
    r.show();
    // 0.33 s is short of the 0.5 s auto-close, so only the opening has been reported. After 20
    // more frames, at 0.67 s, the reward and the close have both arrived, in that order.
    frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"opening"}));
    frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward 10 coins", "closed"}));
    EXPECT_EQ(ads->rewarded_state(), "none");
}

TEST_F(AdsSdkTest, ShowFailsWhenNotLoadedOrAnotherAdIsOnScreen) {
    start({.delay = 0.1});
    auto a = loading_interstitial();
    // Shown while still loading. The refusal does not cancel the load: the same ad is shown
    // successfully further down.
    a.show();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"failed-to-show: The ad is not ready to be shown."}));
    frames(10);
    auto b = loading_interstitial();
    frames(10);
    a.show();
    b.show();
    // Clears the load records only. The outcomes of the two show() calls are still waiting for the
    // next frame, so they are not lost.
    events.clear();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "opening", "failed-to-show: Another full-screen ad is already showing."}));
    // The refused ad was loaded before the call, yet it no longer reports so afterwards.
    EXPECT_FALSE(b.is_loaded());
}

TEST_F(AdsSdkTest, DestroyKeepsTheHandleButNothingLoadsOrShows) {
    start({.delay = 0.1});
    auto a = loading_interstitial();
    frames(10);
    a.destroy();
    EXPECT_TRUE(a);
    EXPECT_FALSE(a.is_loaded());
    // Showing a destroyed ad is silent: not even "failed-to-show" is recorded, although that
    // handler was attached.
    a.show();
    frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(state_name(a), "none");
}

TEST_F(AdsSdkTest, BannersReportTheirStateByPosition) {
    start({.delay = 0.1});
    EXPECT_EQ(ads->banner_state("top-right"), "none");
    auto b = BannerView::create(kTestBannerId, AdSize::banner(), AdPosition::TopRight);
    b.load_ad(build_request());
    // Hiding takes effect while the banner is still loading, and the state reads "hidden" from
    // then on, with no frame in between.
    b.hide();
    EXPECT_EQ(ads->banner_state("top-right"), "hidden");
    frames(10);
    EXPECT_TRUE(b.is_loaded());
    EXPECT_EQ(ads->banner_state("top-right"), "hidden") << "a hidden view stays hidden after its load";
    b.show();
    EXPECT_EQ(ads->banner_state("top-right"), "shown");
    EXPECT_EQ(ads->banner_state("bottom-right"), "none");
    // Letting go of the handle removes the view, so its position reports "none" again.
    b.reset();
    EXPECT_EQ(ads->banner_state("top-right"), "none");
}

TEST_F(AdsSdkTest, SizesResolveAgainstTheScreen) {
    struct Case {
        AdSize size;
        int sw, sh, w, h;
    };
    // The full-width sizes take the width of the screen, 1280 or 400 here, and keep a height of 50
    // in both orientations; the fixed sizes ignore the screen.
    for (auto c :
         {Case{AdSize::banner(), 1280, 720, 320, 50}, Case{AdSize::medium_rectangle(), 1280, 720, 300, 250},
          Case{AdSize::smart_banner(), 1280, 720, 1280, 50},
          Case{AdSize::anchored_adaptive_for_current_orientation(kFullWidth), 1280, 720, 1280, 50},
          Case{AdSize::anchored_adaptive_for_current_orientation(kFullWidth), 400, 800, 400, 50}}) {
        int w = 0, h = 0;
        resolve_size(c.size, c.sw, c.sh, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

// A bottom banner on 1280x720 is centred at (1280 - 320) / 2 = 480 and sits at 720 - 50 = 670. On
// 2560x1440 the creative doubles to 640x100, which puts its left edge at 2560 - 640 = 1920.
TEST_F(AdsSdkTest, BannersSitAtTheirCornersScaledWithTheScreen) {
    struct Case {
        AdSize size;
        AdPosition pos;
        int sw, sh;
        Rect want;
    } cases[] = {
        {AdSize::banner(), AdPosition::TopRight, 1280, 720, {960, 0, 320, 50}},
        {AdSize::banner(), AdPosition::TopLeft, 1280, 720, {0, 0, 320, 50}},
        {AdSize::banner(), AdPosition::Bottom, 1280, 720, {480, 670, 320, 50}},
        {AdSize::medium_rectangle(), AdPosition::BottomRight, 1280, 720, {980, 470, 300, 250}},
        {AdSize::medium_rectangle(), AdPosition::BottomLeft, 1280, 720, {0, 470, 300, 250}},
        {AdSize::smart_banner(), AdPosition::Top, 1280, 720, {0, 0, 1280, 50}},
        {AdSize::banner(), AdPosition::TopRight, 2560, 1440, {1920, 0, 640, 100}},
    };
    for (auto& c : cases) {
        Rect r = banner_rect(c.size, c.pos, c.sw, c.sh);
        EXPECT_EQ(r.x, c.want.x) << position_name(c.pos);
        EXPECT_EQ(r.y, c.want.y) << position_name(c.pos);
        EXPECT_EQ(r.w, c.want.w) << position_name(c.pos);
        EXPECT_EQ(r.h, c.want.h) << position_name(c.pos);
    }
}

TEST_F(AdsSdkTest, OnlyTheCloseButtonClosesAFullScreenAdAndAdsCoverWhatTheyShow) {
    // The long auto-close leaves the button as the only way for the ad to end within this test.
    start({.delay = 0.1, .auto_close = 100});
    ads->set_screen_size(1280, 720);
    auto b = BannerView::create(kTestBannerId, AdSize::banner(), AdPosition::TopRight);
    b.load_ad(build_request());
    auto a = loading_interstitial();
    frames(10);
    // The banner spans x 960 to 1280 and y 0 to 50, so it covers this point but not the centre. A
    // full-screen ad covers the centre as soon as show() is called, before a frame runs.
    EXPECT_TRUE(ads->covers(1000, 20));
    EXPECT_FALSE(ads->covers(640, 360));
    a.show();
    EXPECT_TRUE(ads->covers(640, 360));
    ads->press_at(640, 360);
    frames(1);
    EXPECT_EQ(ads->interstitial_state(), "shown");
    Rect c = close_button_rect(1280, 720);
    ads->press_at(c.x + c.w / 2, c.y + c.h / 2);
    frames(1);
    EXPECT_EQ(events.back(), "closed");
    // The banner is still up at this point, so the count takes in full-screen ads only.
    EXPECT_EQ(ads->on_screen_count(), 0u);
}

TEST_F(AdsSdkTest, InitialisationCompletesBetweenFrames) {
    start();
    bool done = false;
    initialize([&](const InitializationStatus& s) { done = s.ready; });
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(initialized());
}

TEST_F(AdsSdkTest, EventsRaisedByHandGoToTheCurrentAd) {
    // The long delay keeps the ad loading, which shows that a hand-raised event reaches an ad
    // whatever its state, and without waiting for a frame.
    start({.delay = 100});
    auto old = loading_interstitial();
    EventKind kind;
    ASSERT_TRUE(parse_event_kind("interstitial-closed", kind));
    // A name that is not known leaves kind as it was: the raise below still delivers "closed".
    EXPECT_FALSE(parse_event_kind("interstitial-exploded", kind));
    EXPECT_TRUE(ads->raise(kind));
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    ASSERT_TRUE(parse_event_kind("rewarded-earned", kind));
    EXPECT_FALSE(ads->raise(kind)) << "no rewarded ad exists";
}

TEST_F(AdsSdkTest, WithoutAServiceNothingLoadsAndNothingCrashes) {
    // start() is not called, so no service exists, yet the handle can be created and used.
    auto a = InterstitialAd::create("unit");
    a.on_ad_loaded(note("loaded"));
    a.load_ad(build_request());
    a.show();
    frames(60);
    EXPECT_FALSE(a.is_loaded());
    EXPECT_TRUE(events.empty());
}

}  // namespace
