// A thousand show attempts of each kind leave nothing behind: this test
// binary is built with LeakSanitizer, which fails the run on any leak.
#include "AdsFixture.h"

namespace {

using test::AdsFixture;

struct AdsLeakTest : AdsFixture {};

TEST_F(AdsLeakTest, AThousandShowAttemptsOfEachKindReleaseEveryAd) {
    start(
        [](AdsScript& s) {
            s.Req_TopRightBanner = true;
            s.Req_BottomRightLargeBanner = true;
            s.Req_RewardedVideo = true;
        },
        {.delay = 0.05, .fill = 0.8, .auto_close = 0.05});
    const char* interstitial[] = {"ShowInterstitial", "LevelComplete",        "LevelPause",
                                  "LevelFail",        "PrimaryThenSecondary", "SecondaryThenPrimary"};
    const char* banners[] = {"ShowTopRighttBanner", "HideTopRightBanner", "ShowBottomRightLargeBanner",
                             "HideBottomRightLargeBanner"};
    for (int i = 0; i < 1000; ++i) {
        call(interstitial[i % 6]);
        call("ShowRewardedVideo");
        call(banners[i % 4]);
        if (i % 97 == 0) call("DestroyInterstitial");
        if (i % 7 == 0) frames(4);  // some loads complete, some shown ads close
    }
    EXPECT_GT(count("HandleAdOpened event received"), 10);
    EXPECT_GT(count("HandleRewardedAdOpening event received"), 10);
    frames(20);
    // Two banners, the current interstitial and rewarded video.
    EXPECT_EQ(ads->live_ads(), 4u);
}

}  // namespace
