// The network's creatives in a real window (under Xvfb).
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsOverlay.h"
#include "platform/ads/AdsService.h"
#include "platform/backends/sdl_gl/SdlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"

using namespace engine::ads;

namespace {

struct AdsWindowTest : test::EngineFixture {
    AdsService* ads = nullptr;
    // The ads service gets an overlay here, which draws the creatives, and a rewarded video of one
    // second. Without a display the assertion ends the setup before any service is added.
    void SetUp() override {
        engine::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        auto r = engine::sdl_gl::open_window(o);
        ASSERT_TRUE(r) << "no display: run under xvfb-run";
        eng.add_service(std::move(r));
        ads = eng.add_service(
            make_ads_service({.delay = 0.1, .video_seconds = 1.0}, std::make_unique<AdsOverlay>()));
    }
    // Steps the engine by 1/60 s and then captures what it draws, so every call also moves ad time
    // on: ten calls are 0.17 s, enough for the 0.1 s load.
    engine::render::Image frame() {
        eng.step_frame(1.0 / 60);
        return engine::render::render_and_capture();
    }
    // A dark pixel on the middle row of a creative.
    static bool has_ink(const engine::render::Image& img, const Rect& r) {
        // The threshold is on the sum of three channels, which can reach 765, so only clearly dark
        // pixels count.
        for (int x = int(r.x); x < int(r.x + r.w); ++x) {
            const unsigned char* p = img.at(x, int(r.y + r.h / 2));
            if (p[0] + p[1] + p[2] < 200) return true;
        }
        return false;
    }
    // Matches the card's slightly yellow white: red and green above 230, blue from 211 to 239.
    // Pure white fails on blue, so a blank white screen is not taken for a creative.
    static bool is_card(const engine::render::Image& img, float x, float y) {
        const unsigned char* p = img.at(int(x), int(y));
        return p[0] > 230 && p[1] > 230 && p[2] > 210 && p[2] < 240;
    }
};

TEST_F(AdsWindowTest, ABannerIsDrawnAtItsCornerOnlyWhileShownAndLoaded) {
    auto b = BannerView::create(kTestBannerId, AdSize::medium_rectangle(), AdPosition::BottomRight);
    b.load_ad(build_request());
    auto img = frame();
    ASSERT_GT(img.width, 0);
    // Uses the size of the captured image, so the sample points follow the real window. At
    // 1280x720 the rectangle starts at (980, 470) and the sample point below is (1055, 670).
    Rect r = banner_rect(AdSize::medium_rectangle(), AdPosition::BottomRight, img.width, img.height);
    // Away from the "Test Ad" caption in its middle.
    float px = r.x + r.w * 0.25f, py = r.y + r.h * 0.8f;
    EXPECT_FALSE(is_card(img, px, py)) << "not loaded yet";
    // Together with the frame already taken this makes 11, or 0.18 s, past the load delay.
    for (int i = 0; i < 10; ++i) img = frame();
    EXPECT_TRUE(is_card(img, px, py));
    EXPECT_FALSE(is_card(img, r.x - 10, py));
    EXPECT_FALSE(is_card(img, img.width / 2.f, img.height / 2.f));
    EXPECT_TRUE(has_ink(img, r)) << "the caption";
    b.hide();
    img = frame();
    EXPECT_FALSE(is_card(img, px, py));
}

TEST_F(AdsWindowTest, AnInterstitialCoversTheScreenUntilItsCloseButtonIsPressed) {
    std::vector<std::string> events;
    auto a = InterstitialAd::create(kTestInterstitialId);
    a.on_ad_closed([&](const AdInfo&, const AdEventArgs&) { events.push_back("closed"); });
    a.load_ad(build_request());
    for (int i = 0; i < 10; ++i) frame();
    a.show();
    engine::render::Image img;
    for (int i = 0; i < 120; ++i) img = frame();  // no closing by itself in a window
    EXPECT_TRUE(is_card(img, img.width / 2.f, img.height / 2.f));
    // Four pixels in from the bottom left, far from the card in the middle, so this samples the
    // shade and not the creative.
    const unsigned char* corner = img.at(4, img.height - 4);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 90) << "the rest of the screen is shaded";
    EXPECT_TRUE(events.empty());
    Rect c = close_button_rect(img.width, img.height);
    ads->press_at(c.x + c.w / 2, c.y + c.h / 2);
    // One frame after the press both effects must be there: the handler has run and the card is
    // gone from the picture.
    img = frame();
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(is_card(img, img.width / 2.f, img.height / 2.f));
}

TEST_F(AdsWindowTest, ARewardedVideoCountsDownThenEarnsAndCloses) {
    std::vector<std::string> events;
    auto r = RewardedAd::create(kTestRewardedId);
    r.on_user_earned_reward([&](const AdInfo&, const Reward& w) { events.push_back(w.type); });
    r.on_ad_closed([&](const AdInfo&, const AdEventArgs&) { events.push_back("closed"); });
    r.load_ad(build_request());
    for (int i = 0; i < 10; ++i) frame();
    r.show();
    // 30 frames are 0.5 s of the one-second video. The next 40 bring it to 1.17 s, after which it
    // has rewarded and closed with no button press, unlike the interstitial above.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(events.empty());
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(events, (std::vector<std::string>{"coins", "closed"}));
}

}  // namespace
