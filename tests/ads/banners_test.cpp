// The ad manager's twelve banners, reached by their registered names.
#include "AdsFixture.h"
#include "platform/ads/Ads.h"

namespace {

using test::AdsFixture;
namespace ads = engine::ads;
using Kind = ads::AdSize::Kind;

// One banner as the script sees it: everything but the size is a string, because the tests reach
// flags and methods through their registered names. The spelling has to match the registration
// exactly, doubled letters as in "ShowTopRighttBanner" included. The position is written as
// position_name() returns it and banner_state() takes it.
struct Row {
    const char* handle;
    const char* flag;
    const char* request;
    const char* show;
    const char* hide;
    Kind size;
    const char* position;
};

// In the order of requests and removal.
const Row kRows[] = {
    {"TopAdaptiveBanner", "Req_TopAdaptiveBanner", "RequestTopAdaptiveBanner", "ShowTopAdaptiveBanner",
     "HideTopAdaptiveBanner", Kind::AnchoredAdaptive, "top"},
    {"SmartBanner", "Req_SmartBanner", "RequestSmartBanner", "ShowSmartBanner", "HideSmartBanner",
     Kind::Smart, "top"},
    {"TopLeftBanner", "Req_TopLeftBanner", "RequestTopLeftBanner", "ShowTopLeftBanner", "HideTopLeftBanner",
     Kind::Standard, "top-left"},
    {"TopRightBanner", "Req_TopRightBanner", "RequestTopRightBanner", "ShowTopRighttBanner",
     "HideTopRightBanner", Kind::Standard, "top-right"},
    {"TopCenterBanner", "Req_TopCenterBanner", "RequestTopCenterBanner", "ShowTopCentertBanner",
     "HideTopCenterBanner", Kind::Standard, "top"},
    {"BottomLeftBanner", "Req_BottomLeftBanner", "RequestBottomLeftBanner", "ShowBottomLeftBanner",
     "HideBottomLeftBanner", Kind::Standard, "bottom-left"},
    {"BottomRightBanner", "Req_BottomRightBanner", "RequestBottomRightBanner", "ShowBottomRighttBanner",
     "HideBottomRightBanner", Kind::Standard, "bottom-right"},
    {"BottomCenterBanner", "Req_BottomCenterBanner", "RequestBottomCenterBanner", "ShowBottomCentertBanner",
     "HideBottomCenterBanner", Kind::Standard, "bottom"},
    {"TopLeftLargeBanner", "Req_TopLeftLargeBanner", "RequestTopLeftLargeBanner", "ShowTopLeftLargeBanner",
     "HideTopLeftLargeBanner", Kind::MediumRectangle, "top-left"},
    {"TopRightLargeBanner", "Req_TopRightLargeBanner", "RequestTopRightLargeBanner",
     "ShowTopRightLargeBanner", "HideTopRightLargeBanner", Kind::MediumRectangle, "top-right"},
    {"BottomLeftLargeBanner", "Req_BottomLeftLargeBanner", "RequestBottomLeftLargeBanner",
     "ShowBottomLeftLargeBanner", "HideBottomLeftLargeBanner", Kind::MediumRectangle, "bottom-left"},
    {"BottomRightLargeBanner", "Req_BottomRightLargeBanner", "RequestBottomRightLargeBanner",
     "ShowBottomRightLargeBanner", "HideBottomRightLargeBanner", Kind::MediumRectangle, "bottom-right"},
};

struct BannerTest : AdsFixture {
    // Sets a flag by name, which lets the table drive it. An empty string from set() means
    // success. ASSERT_NE leaves this helper only and not the calling test, so a misspelt flag is
    // reported here and the test runs on without it.
    void set_flag(AdsScript& s, const char* flag) {
        auto* f = engine::Registry::instance().find("AdsScript")->field(flag);
        ASSERT_NE(f, nullptr) << flag;
        EXPECT_EQ(f->set(s, engine::Value(true)), "");
    }
};

// Each row gets its own engine so that its banner is the only one. Positions are not unique in the
// table: "top" belongs to three rows and "bottom-right" to two, so banner_state() could not tell
// them apart if all were requested together.
TEST_F(BannerTest, EachRowRequestsItsSizeAndPositionHiddenAndShowsAndHidesByItsNames) {
    for (auto& row : kRows) {
        SCOPED_TRACE(row.handle);
        engine::Engine e;
        // The fixture's ads and script are pointed at this row's engine, as field() and call() are
        // used on them below. The flag must be set before the scene is activated, since that is
        // when the manager reads it and makes the request.
        ads = e.add_service(ads::make_ads_service({}));
        auto scene = e.world().new_scene("loading");
        script = scene->create("AdsManager")->add_component<AdsScript>();
        script->EnableAds = true;
        script->isTest = true;
        set_flag(*script, row.flag);
        e.world().activate_scene(std::move(scene));

        auto banners = ads->banners();
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0].size.kind, row.size);
        EXPECT_EQ(ads::position_name(banners[0].position), std::string(row.position));
        EXPECT_EQ(banners[0].info.ad_unit_id, ads::kTestBannerId);
        EXPECT_EQ(field(row.handle), "hidden");
        // Loading must not bring a banner on screen by itself; it takes the show call below.
        e.run_frames(kLoadFrames);
        EXPECT_EQ(field(row.handle), "hidden") << "stays hidden once loaded";
        call(row.show);
        EXPECT_EQ(field(row.handle), "shown");
        EXPECT_EQ(ads->banner_state(row.position), "shown");
        call(row.hide);
        EXPECT_EQ(field(row.handle), "hidden");
        // Shown again first, because the hide call above has already hidden it and RemoveAllAds
        // would otherwise have nothing to prove.
        call(row.show);
        call("RemoveAllAds");
        EXPECT_EQ(field(row.handle), "hidden");
        EXPECT_EQ(ads->banners().size(), 1u) << "show and hide never request";
    }
}

// All twelve requests are made in one start, and the service lists them in the order they were
// made, so row i of the table must match banner i.
TEST_F(BannerTest, AllFlagsRequestInTableOrderBeforeTheRewardedVideoAndTheInterstitial) {
    start([&](AdsScript& s) {
        for (auto& row : kRows) set_flag(s, row.flag);
        s.Req_RewardedVideo = true;
    });
    auto banners = ads->banners();
    ASSERT_EQ(banners.size(), 12u);
    for (size_t i = 0; i < banners.size(); ++i) {
        EXPECT_EQ(banners[i].size.kind, kRows[i].size) << kRows[i].handle;
        EXPECT_EQ(ads::position_name(banners[i].position), std::string(kRows[i].position)) << kRows[i].handle;
    }
    // Ads are numbered as they are created. A rewarded video numbered one above the last banner
    // shows that it came right after it, with no other ad in between. The interstitial is checked
    // by its state alone.
    uint64_t last_banner = banners.back().info.id;
    EXPECT_EQ(script->rewardedAd.info().id, last_banner + 1);
    EXPECT_EQ(ads->interstitial_state(), "loading");
}

// Show and hide on a banner whose flag was off neither fail nor create it: the handle stays
// "none", not "hidden", and the one banner in the service is the one requested at start-up.
TEST_F(BannerTest, ABannerNeverRequestedDoesNothing) {
    start([](AdsScript& s) { s.Req_BottomRightLargeBanner = true; });
    frames(kLoadFrames);
    script->ShowTopRighttBanner();
    script->HideTopRightBanner();
    EXPECT_EQ(field("TopRightBanner"), "none");
    EXPECT_EQ(ads->banner_state("top-right"), "none");
    EXPECT_EQ(ads->banners().size(), 1u);
}

TEST_F(BannerTest, ShowingTwiceKeepsItShownWithoutANewRequest) {
    start([](AdsScript& s) { s.Req_BottomRightLargeBanner = true; });
    frames(kLoadFrames);
    // A repeated request would give the banner a new number, so an unchanged number proves that
    // the same ad is still in use.
    uint64_t id = ads->banners().at(0).info.id;
    script->ShowBottomRightLargeBanner();
    script->ShowBottomRightLargeBanner();
    ASSERT_EQ(ads->banners().size(), 1u);
    EXPECT_EQ(ads->banners()[0].info.id, id);
    EXPECT_EQ(ads->banner_state("bottom-right"), "shown");
    EXPECT_TRUE(ads->banners()[0].loaded);
}

// The first banner is shown before RemoveAds becomes 1 and the second is tried after it, so both
// directions are seen: one stays shown and the other stays hidden.
TEST_F(BannerTest, RemoveAdsOneKeepsRequestedBannersHiddenAndRemoveAllAdsHidesNothing) {
    start([](AdsScript& s) {
        s.Req_TopRightBanner = true;
        s.Req_BottomRightLargeBanner = true;
    });
    frames(kLoadFrames);
    script->ShowTopRighttBanner();
    engine::settings::set_int("RemoveAds", 1);
    script->ShowBottomRightLargeBanner();
    script->RemoveAllAds();
    EXPECT_EQ(field("TopRightBanner"), "shown");
    EXPECT_EQ(field("BottomRightLargeBanner"), "hidden");
    // The setting is read on each call, so back at 0 the same RemoveAllAds works at once, without
    // a restart.
    engine::settings::set_int("RemoveAds", 0);
    script->RemoveAllAds();
    EXPECT_EQ(field("TopRightBanner"), "hidden");
}

}  // namespace
