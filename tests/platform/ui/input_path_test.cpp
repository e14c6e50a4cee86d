// The one input path with a full-screen ad on screen: the ad takes every
// press and key, and what was held when it appeared is let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsService.h"
#include "platform/input/InputPath.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/TouchButton.h"

namespace {

using namespace engine::ads;
namespace input = engine::input;

// Adds the input path and an ads service to the UI fixture, with one Pause button that both a
// press and Escape can reach. Held keys live behind free functions, not in the fixture, so they
// are released before and after each test to keep one from leaking into the next.
struct InputPathTest : test::UiTest {
    AdsService* ads = nullptr;
    engine::Button* pause = nullptr;

    void SetUp() override {
        test::UiTest::SetUp();
        eng.add_service(input::make_input_path_service());
        ads = eng.add_service(make_ads_service({.delay = 0}));
        pause = button(canvas(), "Pause", "top-left", 20, 20, 100, 100);
        pause->object().add_component<engine::KeyShortcut>()->key = "Escape";
        input::release_all();
    }
    void TearDown() override {
        input::release_all();
        test::UiTest::TearDown();
    }
    // Even with a delay of 0 the ad needs frames to finish loading, and one more after show()
    // before it takes the input. A failed ASSERT leaves only this helper, not the test.
    void show_ad() {
        interstitial = InterstitialAd::create(kTestInterstitialId);
        interstitial.load_ad(build_request());
        eng.run_frames(2);
        ASSERT_TRUE(interstitial.is_loaded());
        interstitial.show();
        eng.run_frames(1);
        ASSERT_TRUE(input::ad_takes_input());
    }
    // Kept as a member so the ad outlives show_ad and is still there while the test runs.
    InterstitialAd interstitial;
};

TEST_F(InputPathTest, AFullScreenAdTakesKeysAndPresses) {
    EXPECT_TRUE(input::key_down("Escape"));
    EXPECT_EQ(counter->hits, 1);
    show_ad();
    // The middle of the Pause button, which starts at 20 and is 100 wide, so without the ad this
    // press would be a hit.
    const engine::Vec2 at{70, 70};
    EXPECT_FALSE(input::key_down("Return"));
    input::pointer_down(1, at);
    input::pointer_up(1, at);
    EXPECT_EQ(counter->hits, 1) << "nothing under the ad was reached";
    // Escape, a phone's Back, closes the ad and reaches nothing under it.
    EXPECT_TRUE(input::key_down("Escape"));
    EXPECT_EQ(counter->hits, 1);
    // The ad gives the input back only after a frame, so the presses below must wait for it.
    eng.run_frames(1);
    EXPECT_FALSE(input::ad_takes_input());
    input::pointer_down(1, at);
    input::pointer_up(1, at);
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(InputPathTest, WhatIsHeldIsLetGoWhenAnAdAppears) {
    EXPECT_TRUE(input::key_down("Up"));
    EXPECT_EQ(engine::vehicle::combined_input().throttle, 1);
    show_ad();
    // No key_up was sent; the ad's appearance alone released the key.
    EXPECT_FALSE(input::held_keys().up);
    EXPECT_EQ(engine::vehicle::combined_input().throttle, 0);
    EXPECT_FALSE(input::key_down("Up")) << "no driving under the ad";
    EXPECT_EQ(engine::vehicle::combined_input().throttle, 0);
}

// A held key lights the touch button of its action, and only while held.
TEST_F(InputPathTest, HeldKeysLightTheirTouchButtons) {
    struct Case {
        const char* key;
        const char* lit;
    };
    // Two keys may share one action, and C belongs to none of the four buttons, so all must stay
    // dark for it.
    const Case cases[] = {{"Up", "gas"},    {"W", "gas"},   {"Down", "brake"}, {"Space", "brake"},
                          {"Left", "left"}, {"D", "right"}, {"C", ""}};
    std::vector<engine::TouchButton*> buttons;
    engine::GameObject* pad = canvas(1);
    for (const char* action : {"gas", "brake", "left", "right"}) {
        auto* b = rect(pad, action, "center", 0, 0, 50, 50)->add_component<engine::TouchButton>();
        b->action = action;
        buttons.push_back(b);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        input::key_down(c.key);
        // Checks all four buttons, so a key that lights its own button and another one as well
        // fails too.
        for (auto* b : buttons) EXPECT_EQ(b->lit(), b->action == std::string(c.lit)) << b->action;
        EXPECT_FALSE(buttons[0]->held()) << "a key presses no button";
        input::key_up(c.key);
        for (auto* b : buttons) EXPECT_FALSE(b->lit()) << b->action;
    }
}

}  // namespace
