// The script commands of the ad network: expect-ad and ads-event.
#include <sstream>

#include "AdsFixture.h"
#include "app/ScriptCommands.h"

namespace {

using test::AdsFixture;

// Looks each command and check up by name and calls it directly, so no script text is parsed here.
// Both helpers build a fresh context per call over the same eng, so a failure in one call does not
// carry over to the next.
struct AdsCommandsTest : AdsFixture {
    std::ostringstream out;
    tractor::CheckResult expect(const tractor::ScriptArgs& args) {
        tractor::ScriptContext ctx(eng, out);
        auto* check = tractor::find_script_check("ad");
        EXPECT_NE(check, nullptr);
        return check ? (*check)(ctx, args) : tractor::CheckResult{};
    }
    // The first argument picks the command and the rest are passed on. A missing command is
    // reported as a test failure and skipped, not called.
    int run(const tractor::ScriptArgs& args) {
        tractor::ScriptContext ctx(eng, out);
        auto* cmd = tractor::find_script_command(args.at(0));
        EXPECT_NE(cmd, nullptr) << args.at(0);
        if (cmd) (*cmd)(ctx, {args.begin() + 1, args.end()});
        return ctx.failed();
    }
};

TEST_F(AdsCommandsTest, ExpectAdReadsBannersByHandleOrPositionAndFullScreenAds) {
    start(
        [](AdsScript& s) {
            s.Req_TopRightBanner = true;
            s.Req_RewardedVideo = true;
        },
        {.auto_close = 100});
    struct Case {
        tractor::ScriptArgs args;
        bool ok;
    };
    auto table = [&](std::initializer_list<Case> cases) {
        for (auto& c : cases) {
            auto r = expect(c.args);
            EXPECT_EQ(r.ok, c.ok) << c.args[0] << " " << c.args[1] << ": expected " << r.expected << ", got "
                                  << r.got;
        }
    };
    // Before the load: a known banner that was never requested reads "none", but an unknown name
    // fails even against "none", so a misspelt handle cannot pass as an absent banner. A check
    // without a state fails too.
    table({{{"banner", "TopRightBanner", "hidden"}, true},
           {{"banner", "TopRightBanner", "shown"}, false},
           {{"banner", "BottomRightLargeBanner", "none"}, true},
           {{"banner", "top-right", "hidden"}, true},
           {{"banner", "NoSuchBanner", "none"}, false},
           {{"interstitial", "loading"}, true},
           {{"rewarded", "loading"}, true},
           {{"interstitial"}, false}});
    frames(kLoadFrames);
    script->ShowTopRighttBanner();
    script->ShowInterstitial();
    // The interstitial reads "shown" although ShowInterstitial has already requested the next one:
    // the ad on screen decides.
    table({{{"banner", "TopRightBanner", "shown"}, true},
           {{"banner", "top-right", "shown"}, true},
           {{"interstitial", "shown"}, true},
           {{"rewarded", "loaded"}, true}});
    auto r = expect({"rewarded", "shown"});
    EXPECT_EQ(r.expected, "rewarded shown");
    EXPECT_EQ(r.got, "rewarded loaded");
}

TEST_F(AdsCommandsTest, AdsEventRaisesTheEventForTheHandlerLines) {
    start([](AdsScript&) {});
    engine::log::clear();
    EXPECT_EQ(run({"ads-event", "interstitial-opened"}), 0);
    EXPECT_EQ(run({"ads-event", "interstitial-closed"}), 0);
    EXPECT_EQ(engine::log::lines(),
              (std::vector<std::string>{"HandleAdOpened event received", "HandleAdClosed event received"}));
    EXPECT_EQ(run({"ads-event", "rewarded-earned"}), 1) << "no rewarded video was requested";
    EXPECT_EQ(run({"ads-event", "interstitial-exploded"}), 1);
    // The request alone is enough for the event. No frame runs in between, so the video is still
    // loading.
    script->RequestRewardedVideo();
    EXPECT_EQ(run({"ads-event", "rewarded-earned"}), 0);
    EXPECT_EQ(engine::log::lines().back(), "HandleRewardedAdRewarded event received for 10 coins");
}

TEST_F(AdsCommandsTest, AdsCloseClosesTheAdOnScreen) {
    // With auto_close at 100 the ad cannot close by itself in the one frame run after ads-close,
    // so the closing line must come from the command.
    start([](AdsScript&) {}, {.auto_close = 100});
    EXPECT_EQ(run({"ads-close"}), 1);
    frames(kLoadFrames);
    script->ShowInterstitial();
    EXPECT_EQ(run({"ads-close"}), 0);
    frames(1);
    EXPECT_EQ(engine::log::lines().back(), "HandleAdClosed event received");
}

}  // namespace
