// Loading overlays and scene changes: the loading scene's 2 s, the 1 s + 2 s
// before a mission, and the two overlay routines, with and without ads.
#include "frontend/Loading.h"

#include "MenuScene.h"

namespace {

using engine::GameObject;
using ftest::expect_at;
using ftest::MenuFixture;
namespace settings = engine::settings;

// Four ways the ads can be set up. Each test below runs once for each, because the waits must take
// the same time whether or not an ad appears.
enum class AdSetup { On, Removed, Disabled, NoManager };

struct AdCase {
    const char* name;
    AdSetup setup;
};
// Found by GoogleTest through its name; it prints the case's name in failure messages.
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }
const AdCase kAdCases[] = {
    {"ads on", AdSetup::On},
    {"RemoveAds 1", AdSetup::Removed},
    {"ads disabled", AdSetup::Disabled},
    {"no ad manager", AdSetup::NoManager},
};

class LoadingTest : public MenuFixture, public testing::WithParamInterface<AdCase> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        const AdSetup s = GetParam().setup;
        // The setting goes in first, so it is already stored when the ad manager starts.
        if (s == AdSetup::Removed) settings::set_int("RemoveAds", 1);
        // Without a manager the fixture's ads pointer stays null, and banner() and interstitial()
        // answer "no ads".
        if (s != AdSetup::NoManager) start_ad_manager(s != AdSetup::Disabled);
    }
    bool ads_shown() const { return GetParam().setup == AdSetup::On; }
    // The banner state the setup leads to: disabled ads request none.
    std::string visible(bool shown_when_ads_on) const {
        // Only the On setup depends on the argument. With RemoveAds, for example, both
        // visible(true) and visible(false) give "hidden".
        switch (GetParam().setup) {
            case AdSetup::NoManager:
                return "no ads";
            case AdSetup::Disabled:
                return "none";
            case AdSetup::Removed:
                return "hidden";
            default:
                return shown_when_ads_on ? "shown" : "hidden";
        }
    }
};

TEST_P(LoadingTest, LoadingSceneShowsTheTopBannerAndOpensTheMenuAfterTwoSeconds) {
    // Starts almost frozen, as after a pause: unless the loading scene sets the scale back to 1,
    // its two seconds would not pass within the test.
    engine::time::set_scale(0.0001);
    build("loading");
    make("Loader")->add_component<Loading>();
    // Taken before play(), so the time counts from the moment the scene wakes.
    const double t0 = engine::time::game_time();
    play();
    frames(1);
    EXPECT_DOUBLE_EQ(engine::time::scale(), 1.0);
    EXPECT_EQ(banner("top-right"), visible(true));
    // It asks for "main"; the menu scene's file calls itself "Main".
    seconds_until([] { return scene_name() == "Main"; }, 5);
    expect_at(engine::time::game_time() - t0, 2.0);
}

TEST_P(LoadingTest, PlayGameWaitsOneThenTwoSecondsAroundTheInterstitial) {
    start_menu();
    // Opens the vehicle panel with the first tractor, which PlayGame then has to hide.
    op("setlevel", engine::Value(4));
    const double t0 = engine::time::game_time();
    op("PlayGame");
    EXPECT_EQ(logged("Loading"), 1);
    EXPECT_TRUE(shown(m.loding));
    EXPECT_FALSE(shown(m.VechilePannel));
    EXPECT_FALSE(shown(m.Tractor1));
    EXPECT_EQ(banner("bottom-right"), visible(true));

    // A timeout gives -1, which expect_at() rejects as too early, so an ad that never comes fails
    // here.
    if (ads_shown()) expect_at(seconds_until([&] { return interstitial() == "shown"; }, 5), 1.0);
    seconds_until([] { return scene_name() == "Gameplay"; }, 5);
    // Measured from the start of PlayGame, not from the ad: 1 s before the interstitial and 2 s
    // after it make 3.
    expect_at(engine::time::game_time() - t0, 3.0);
    EXPECT_EQ(logged("loading main scene"), 1);
    EXPECT_EQ(banner("bottom-right"), visible(false));
    EXPECT_EQ(settings::get_int("Level"), 4);
}

TEST_P(LoadingTest, AdOverlayShowsForOneAndAHalfSecondsAroundTheInterstitial) {
    start_menu();
    const double t0 = engine::time::game_time();
    op("AdShow");
    EXPECT_EQ(logged("Loading"), 1);
    EXPECT_TRUE(shown(m.loding));
    // The ad comes after 0.5 s and the overlay goes 1 s later, which makes the 1.5 s below.
    if (ads_shown()) expect_at(seconds_until([&] { return interstitial() == "shown"; }, 5), 0.5);
    seconds_until([&] { return !shown(m.loding); }, 5);
    expect_at(engine::time::game_time() - t0, 1.5);
    // Still the built menu: this overlay changes no scene.
    EXPECT_EQ(scene_name(), "main");
}

INSTANTIATE_TEST_SUITE_P(Ads, LoadingTest, testing::ValuesIn(kAdCases),
                         [](const testing::TestParamInfo<AdCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "RemoveAds 1" becomes "RemoveAds_1".
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(MenuFixture, SecondOverlayRoutineReopensTheVehiclePanelOnTheFirstTractor) {
    start_menu();
    // The state of a player who has moved on to the third tractor: stored number, current number,
    // arrows and model all differ from what the routine should leave.
    settings::set_int("CarNo", 2);
    m.sel->num = 2;
    m.Back->set_active(true);
    m.Next->set_active(false);
    m.Tractor3->set_active(true);
    m.sel->start_routine(m.sel->LoaddingAD2());
    EXPECT_EQ(logged("Loading"), 1);
    EXPECT_TRUE(shown(m.loding));
    // 1.4 s is just before the overlay's end at 1.5 s, and the 0.2 s further down pass it.
    seconds(1.4);
    EXPECT_TRUE(shown(m.loding));
    EXPECT_FALSE(shown(m.VechilePannel));
    seconds(0.2);
    EXPECT_FALSE(shown(m.loding));
    EXPECT_TRUE(shown(m.VechilePannel));
    EXPECT_TRUE(shown(m.Tractor1));
    EXPECT_TRUE(shown(m.Next));
    EXPECT_FALSE(shown(m.Back));
    EXPECT_EQ(settings::get_int("CarNo"), 0);
    // Left as they were.
    EXPECT_EQ(m.sel->num, 2);
    EXPECT_TRUE(shown(m.Tractor3));
}

TEST_F(MenuFixture, RoutinesEndWithTheirSceneWithoutRunningTheirLastSteps) {
    start_menu();
    op("AdShow");
    // A quarter of a second is before the routine's first step at 0.5 s, so the scene goes away
    // while the routine waits.
    seconds(0.25);
    eng.load_scene_now("Gameplay");
    // Long enough for both remaining steps, at 0.5 and 1.5 s, had the routine lived on.
    seconds(2);
    EXPECT_EQ(scene_name(), "Gameplay");
    // No ad manager runs here, so a routine that reached its interstitial step would have left
    // this line in the log.
    EXPECT_EQ(logged("no ad manager: ShowInterstitial skipped"), 0);
}

}  // namespace
