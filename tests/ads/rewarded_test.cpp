// The ad manager's rewarded video and its handlers.
#include "AdsFixture.h"
#include "platform/ads/Ads.h"

namespace {

using test::AdsFixture;
namespace ads = engine::ads;

struct RewardedTest : AdsFixture {};

// A number of 0 means that the handle holds no ad. Showing such a handle makes the first request
// but does not remember the wish to show: once loaded, the video logs its loaded line and no
// opening line follows.
TEST_F(RewardedTest, ShowBeforeAnyRequestShowsNothingAndRequestsAFirstOne) {
    start([](AdsScript& s) { s.Req_RewardedVideo = false; });
    EXPECT_EQ(script->rewardedAd.info().id, 0u);
    script->ShowRewardedVideo();
    EXPECT_EQ(ads->rewarded_state(), "loading");
    EXPECT_EQ(ads->on_screen_count(), 0u);
    frames(kLoadFrames);
    EXPECT_EQ(lines_with("HandleRewarded"),
              (std::vector<std::string>{"HandleRewardedAdLoaded event received"}));
}

// Each row closes one gate and leaves the other open, so each is shown to be enough alone. The
// frames give an unwanted request time to appear. The row order also leaves RemoveAds at 0 when
// the test ends.
TEST_F(RewardedTest, SuppressedShowNeitherShowsNorRequests) {
    struct Case {
        bool enable;
        int remove_ads;
    } cases[] = {{true, 1}, {false, 0}};
    for (auto c : cases) {
        engine::Engine e;
        auto* svc = e.add_service(ads::make_ads_service({}));
        engine::settings::set_int("RemoveAds", c.remove_ads);
        auto scene = e.world().new_scene("loading");
        auto* s = scene->create("AdsManager")->add_component<AdsScript>();
        s->EnableAds = c.enable;
        e.world().activate_scene(std::move(scene));
        s->ShowRewardedVideo();
        e.run_frames(kLoadFrames);
        EXPECT_EQ(svc->rewarded_state(), "none");
        EXPECT_EQ(s->rewardedAd.info().id, 0u);
    }
}

// Unlike the interstitial, a shown rewarded video stays in its handle and the next one is not
// requested at once. The second call finds a video that can no longer be shown and replaces it,
// while the first remains on screen. No frame runs between the calls, so no event handler can make
// the request instead.
TEST_F(RewardedTest, TwoShowsInARowShowOnceThenRequestANewOne) {
    start([](AdsScript& s) { s.Req_RewardedVideo = true; }, {.auto_close = 100});
    frames(kLoadFrames);
    uint64_t first = script->rewardedAd.info().id;
    script->ShowRewardedVideo();
    EXPECT_EQ(script->rewardedAd.info().id, first) << "a show makes no new request";
    EXPECT_EQ(field("rewardedAd"), "shown");
    script->ShowRewardedVideo();
    EXPECT_NE(script->rewardedAd.info().id, first);
    EXPECT_EQ(field("rewardedAd"), "loading");
    EXPECT_EQ(ads->on_screen_count(), 1u);
}

TEST_F(RewardedTest, ACompletedViewLogsTheRewardAndEachEventRequestsAgain) {
    start([](AdsScript& s) { s.Req_RewardedVideo = true; }, {.auto_close = 1});
    frames(kLoadFrames);
    engine::settings::set_int("Level", 3);
    // Ads are numbered in creation order; a probe tells the next number.
    uint64_t probe = ads::InterstitialAd::create("probe").info().id;
    engine::log::clear();
    script->ShowRewardedVideo();
    // Long enough for the 1 second view to end, but too short for the requests made by its events
    // to load, so no loaded line is among those below.
    frames(70);
    EXPECT_EQ(lines_with("HandleRewarded"),
              (std::vector<std::string>{"HandleRewardedAdOpening event received",
                                        "HandleRewardedAdRewarded event received for 10 coins",
                                        "HandleRewardedAdClosed event received"}));
    // If the probe got number 7, the two requests made during the view got 8 and 9, and the handle
    // must hold 9.
    EXPECT_EQ(script->rewardedAd.info().id, probe + 2) << "one request per event, the later one kept";
    frames(kLoadFrames);
    EXPECT_EQ(count("HandleRewardedAdLoaded event received"), 1) << "only the kept request reports";
    // The reward is logged and nothing more: the stored level keeps its value and no
    // "MissionCheck" key is written.
    EXPECT_EQ(engine::settings::get_int("Level"), 3);
    EXPECT_FALSE(engine::settings::has_key("MissionCheck"));
}

// The handlers are called directly, so no ad has to reach these states. Whole amounts print
// without decimals (10) and others with them (2.5). No frame runs between clearing the log and
// comparing it, so other ads cannot add lines.
TEST_F(RewardedTest, HandlerLines) {
    start([](AdsScript&) {});
    struct Case {
        std::function<void()> call;
        std::string line;
    } cases[] = {
        {[&] {
             script->HandleUserEarnedReward({}, {"coins", 10});
         },
         "HandleRewardedAdRewarded event received for 10 coins"},
        {[&] {
             script->HandleUserEarnedReward({}, {"gems", 2.5});
         },
         "HandleRewardedAdRewarded event received for 2.5 gems"},
        {[&] { script->HandleRewardedAdFailedToLoad({}, {"No fill."}); },
         "HandleRewardedAdFailedToLoad event received with message: No fill."},
        {[&] { script->HandleRewardedAdFailedToShow({}, {"busy"}); },
         "HandleRewardedAdFailedToShow event received with message: busy"},
        {[&] { script->HandleRewardedAdOpening({}, {}); }, "HandleRewardedAdOpening event received"},
    };
    for (auto& c : cases) {
        engine::log::clear();
        c.call();
        EXPECT_EQ(engine::log::lines(), (std::vector<std::string>{c.line}));
    }
}

TEST_F(RewardedTest, FailedShowOnlyLogsAndTheNextShowRequestsAgain) {
    start([](AdsScript& s) { s.Req_RewardedVideo = true; }, {.auto_close = 100});
    frames(kLoadFrames);
    script->ShowInterstitial();  // the screen is taken
    script->ShowRewardedVideo();
    uint64_t failed = script->rewardedAd.info().id;
    frames(1);
    EXPECT_EQ(lines_with("HandleRewardedAdFailedToShow"),
              (std::vector<std::string>{"HandleRewardedAdFailedToShow event received with message: Another "
                                        "full-screen ad is already showing."}));
    // The failure handler makes no request, so the handle still holds the failed video. The next
    // show call is what replaces it, even though the interstitial is still on screen.
    EXPECT_EQ(script->rewardedAd.info().id, failed);
    script->ShowRewardedVideo();
    EXPECT_NE(script->rewardedAd.info().id, failed);
}

}  // namespace
