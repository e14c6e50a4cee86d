/*
 * Requests, shows and hides the game's banners, interstitial and rewarded video through the ads
 * SDK. wake() runs first: it publishes the instance, picks the ad ids, starts the SDK and then
 * loads the ads; the requests read those ids, so they have to be set by then. A request puts a
 * fresh ad into a handle field, and the show and hide calls work on that field after asking
 * suppressed(). SDK events come back through bind() to the Handle methods, which log and, once a
 * rewarded video is earned or closed, fetch the next one. describe() registers fields and
 * operations by name.
 */
#include "ads/AdsScript.h"

#include <charconv>

#include "platform/ads/AdsFields.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "progress/SavedProgress.h"

using engine::ads::AdErrorEventArgs;
using engine::ads::AdEventArgs;
using engine::ads::AdHandler;
using engine::ads::AdInfo;
using engine::ads::AdPosition;
using engine::ads::AdSize;
using engine::ads::BannerView;
using engine::ads::Reward;

namespace {

// A handler that reaches the ad manager only while it still exists.
template <class Args>
AdHandler<Args> bind(engine::Ref<AdsScript> self, void (AdsScript::*fn)(const AdInfo&, const Args&)) {
    // The lambda keeps a Ref and not the raw this, because the SDK may raise an event after the
    // component has gone; get() then gives null and the event is dropped. Args follows from the
    // method passed in, so a method whose second parameter does not fit the event fails to
    // compile.
    return [self, fn](const AdInfo& sender, const Args& args) {
        if (AdsScript* me = self.get()) (me->*fn)(sender, args);
    };
}

// The platform's default number formatting: shortest form, 10 for ten.
std::string format_amount(double amount) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 64 cannot overflow and res.ec needs no test. to_chars writes no terminating zero, which
    // is why the string is built from the range up to res.ptr: 2.5 gives the three characters
    // "2.5".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, amount);
    return std::string(buf, res.ptr);
}

// The two fixed banner sizes. The four corners exist in both, the two centre places in the
// standard size alone.
AdSize standard() { return AdSize::banner(); }
AdSize large() { return AdSize::medium_rectangle(); }

}  // namespace

// ---- start-up ----------------------------------------------------------------

engine::Ref<AdsScript> AdsScript::self_ref() {
    // Empty for an ad manager not owned by a scene object (the stand-in of an
    // empty AdsScript::instance): its handlers then do nothing.
    return engine::Ref<AdsScript>(std::dynamic_pointer_cast<AdsScript>(weak_from_this().lock()));
}

// The order matters. The instance comes first so that the manager can be reached, the ids are
// filled before LoadAllAds() because every request reads one of them, and the SDK is started
// before the first request.
void AdsScript::wake() {
    instance = self_ref();
    // Without this the object would go with the loading scene, taking the ad handles along, and
    // instance would lead nowhere in the scenes that follow.
    object().mark_persistent();
    _adUnitId = _androidAdUnitId;
    // The ids are chosen once, here. Changing isTest after start-up has no effect on later
    // requests, which go on using the copied ids.
    if (isTest) {
        BannerId = engine::ads::kTestBannerId;
        InterstitialID = engine::ads::kTestInterstitialId;
        AppId = engine::ads::kTestAppId;
        RewardedId = engine::ads::kTestRewardedId;
    } else {
        AppId = MainAppId;
        BannerId = MainBannerId;
        InterstitialID = MainInterstitialID;
        RewardedId = MainRewardedId;
    }
    // Outside the branch: this id comes from its Main field in test mode too.
    SecondaryId = MainSecondaryId;
    // The status callback is empty, so nothing waits for the SDK to report that it is ready; the
    // loads below are issued straight after this call.
    engine::ads::initialize([](const engine::ads::InitializationStatus&) {});
    // With EnableAds false the handles stay empty after start-up. The show calls do not reach
    // them, because suppressed() is then true.
    if (EnableAds) LoadAllAds();
}

// Starts one request for each Req_ flag that is set, and one for the interstitial, which has no
// flag. With just Req_TopRightBanner and Req_RewardedVideo set, that makes three requests. The
// stored remove-ads value is not read here: ads are still fetched when it is 1, and suppressed()
// holds them back at show time. A second call replaces the ads of the first.
void AdsScript::LoadAllAds() {
    if (Req_TopAdaptiveBanner) RequestTopAdaptiveBanner();
    if (Req_SmartBanner) RequestSmartBanner();
    if (Req_TopLeftBanner) RequestTopLeftBanner();
    if (Req_TopRightBanner) RequestTopRightBanner();
    if (Req_TopCenterBanner) RequestTopCenterBanner();
    if (Req_BottomLeftBanner) RequestBottomLeftBanner();
    if (Req_BottomRightBanner) RequestBottomRightBanner();
    if (Req_BottomCenterBanner) RequestBottomCenterBanner();
    if (Req_TopLeftLargeBanner) RequestTopLeftLargeBanner();
    if (Req_TopRightLargeBanner) RequestTopRightLargeBanner();
    if (Req_BottomLeftLargeBanner) RequestBottomLeftLargeBanner();
    if (Req_BottomRightLargeBanner) RequestBottomRightLargeBanner();
    if (Req_RewardedVideo) RequestRewardedVideo();
    RequestInterstitial();
}

// Asked anew on each show or hide and not kept in a field, so a change of the saved value or of
// EnableAds counts from the next call on. A saved value of 0 with EnableAds true lets ads through.
bool AdsScript::suppressed() const { return SavedProgress::remove_ads() == 1 || !EnableAds; }

// ---- interstitial ------------------------------------------------------------

void AdsScript::RequestInterstitial() {
    // Replacing the handle releases the earlier interstitial: it raises no
    // more events here and is never shown (one on screen finishes first).
    Interstitial = engine::ads::InterstitialAd::create(InterstitialID);
    // One Ref serves all the handlers. They are attached before load_ad(), so no event of this
    // load can come ahead of them.
    auto self = self_ref();
    Interstitial.on_ad_loaded(bind(self, &AdsScript::HandleOnAdLoaded));
    Interstitial.on_ad_opening(bind(self, &AdsScript::HandleOnAdOpened));
    Interstitial.on_ad_closed(bind(self, &AdsScript::HandleOnAdClosed));
    // No handler listens for a failed load. The retry comes from show_interstitial_attempt(),
    // which makes a new request whether or not it had an ad to show.
    Interstitial.load_ad(engine::ads::build_request());
}

// If an ad is ready, shows it and fetches the next one. If not, nothing appears and the request is
// made anew, so a second call made while the first call's request is still loading shows nothing
// and replaces that request. When ads are suppressed neither step happens.
void AdsScript::show_interstitial_attempt() {
    if (suppressed()) return;
    if (Interstitial.is_loaded()) Interstitial.show();
    // Has to follow show(): the request overwrites the handle, and the loaded ad could no longer
    // be shown through it.
    RequestInterstitial();
}

// The six names behave alike but are registered separately in describe(). Dropping or renaming one
// also means changing its t.op line and whatever calls it by that name.
void AdsScript::ShowInterstitial() { show_interstitial_attempt(); }
void AdsScript::LevelComplete() { show_interstitial_attempt(); }
void AdsScript::LevelPause() { show_interstitial_attempt(); }
void AdsScript::LevelFail() { show_interstitial_attempt(); }
void AdsScript::PrimaryThenSecondary() { show_interstitial_attempt(); }
void AdsScript::SecondaryThenPrimary() { show_interstitial_attempt(); }

void AdsScript::DestroyInterstitial() {
    if (SavedProgress::remove_ad() == 0 && Interstitial) Interstitial.destroy();
}

// The interstitial handlers only log. The next ad is fetched by the show attempt and not by the
// closed event, unlike the rewarded video. The logged text differs from the method name: it says
// HandleAdLoaded, without the On, which matters when searching a log.
void AdsScript::HandleOnAdLoaded(const AdInfo&, const AdEventArgs&) {
    engine::log::info("HandleAdLoaded event received");
}
void AdsScript::HandleOnAdOpened(const AdInfo&, const AdEventArgs&) {
    engine::log::info("HandleAdOpened event received");
}
void AdsScript::HandleOnAdClosed(const AdInfo&, const AdEventArgs&) {
    engine::log::info("HandleAdClosed event received");
}
void AdsScript::HandleOnAdLeavingApplication(const AdInfo&, const AdEventArgs&) {
    engine::log::info("HandleAdLeavingApplication event received");
}

// ---- banners -----------------------------------------------------------------

void AdsScript::request_banner(BannerView& view, AdSize size, AdPosition position) {
    // All banners share BannerId and differ in size and position. The view is the caller's field,
    // passed by reference, so a repeated request replaces the banner that the field held.
    view = BannerView::create(BannerId, size, position);
    view.load_ad(engine::ads::build_request());
    // Hidden right after the load is started, so that a banner stays off the screen until
    // show_banner() asks for it. Without this line, requesting a banner and showing it would no
    // longer be separate steps.
    view.hide();
}

// A banner that was never requested, for instance because its Req_ flag is off, has an empty
// handle. The test makes showing it a quiet no-op, so callers need not know which banners are in
// use.
void AdsScript::show_banner(BannerView& view) {
    if (suppressed()) return;
    if (view) view.show();
}

// Hides without destroying: the handle stays in its field, and a later show_banner() can bring the
// banner back without a new request.
void AdsScript::hide_banner(BannerView& view) {
    if (suppressed()) return;
    if (view) view.hide();
}

// The size is worked out for the orientation at the moment of the request. After a rotation the
// banner keeps it until this is called again.
void AdsScript::RequestTopAdaptiveBanner() {
    request_banner(TopAdaptiveBanner,
                   AdSize::anchored_adaptive_for_current_orientation(engine::ads::kFullWidth),
                   AdPosition::Top);
}
// The adaptive, smart and top-centre banners all sit at Top, and each corner is shared by a
// standard and a large one. Every banner has its own handle and nothing here keeps two at one
// place from being shown together; that is up to the flags and the callers.
void AdsScript::RequestSmartBanner() { request_banner(SmartBanner, AdSize::smart_banner(), AdPosition::Top); }
void AdsScript::RequestTopLeftBanner() { request_banner(TopLeftBanner, standard(), AdPosition::TopLeft); }
void AdsScript::RequestTopRightBanner() { request_banner(TopRightBanner, standard(), AdPosition::TopRight); }
void AdsScript::RequestTopCenterBanner() { request_banner(TopCenterBanner, standard(), AdPosition::Top); }
void AdsScript::RequestBottomLeftBanner() {
    request_banner(BottomLeftBanner, standard(), AdPosition::BottomLeft);
}
void AdsScript::RequestBottomRightBanner() {
    request_banner(BottomRightBanner, standard(), AdPosition::BottomRight);
}
void AdsScript::RequestBottomCenterBanner() {
    request_banner(BottomCenterBanner, standard(), AdPosition::Bottom);
}
void AdsScript::RequestTopLeftLargeBanner() {
    request_banner(TopLeftLargeBanner, large(), AdPosition::TopLeft);
}
void AdsScript::RequestTopRightLargeBanner() {
    request_banner(TopRightLargeBanner, large(), AdPosition::TopRight);
}
void AdsScript::RequestBottomLeftLargeBanner() {
    request_banner(BottomLeftLargeBanner, large(), AdPosition::BottomLeft);
}
void AdsScript::RequestBottomRightLargeBanner() {
    request_banner(BottomRightLargeBanner, large(), AdPosition::BottomRight);
}

void AdsScript::ShowTopAdaptiveBanner() { show_banner(TopAdaptiveBanner); }
void AdsScript::ShowSmartBanner() { show_banner(SmartBanner); }
void AdsScript::ShowTopLeftBanner() { show_banner(TopLeftBanner); }
// The doubled t in four of the Show names is part of the registered name, so callers by name must
// spell it that way. The matching Hide and Request names have a single t: ShowTopRighttBanner
// pairs with HideTopRightBanner.
void AdsScript::ShowTopRighttBanner() { show_banner(TopRightBanner); }
void AdsScript::ShowTopCentertBanner() { show_banner(TopCenterBanner); }
void AdsScript::ShowBottomLeftBanner() { show_banner(BottomLeftBanner); }
void AdsScript::ShowBottomRighttBanner() { show_banner(BottomRightBanner); }
void AdsScript::ShowBottomCentertBanner() { show_banner(BottomCenterBanner); }
void AdsScript::ShowTopLeftLargeBanner() { show_banner(TopLeftLargeBanner); }
void AdsScript::ShowTopRightLargeBanner() { show_banner(TopRightLargeBanner); }
void AdsScript::ShowBottomLeftLargeBanner() { show_banner(BottomLeftLargeBanner); }
void AdsScript::ShowBottomRightLargeBanner() { show_banner(BottomRightLargeBanner); }

void AdsScript::HideTopAdaptiveBanner() { hide_banner(TopAdaptiveBanner); }
void AdsScript::HideSmartBanner() { hide_banner(SmartBanner); }
void AdsScript::HideTopLeftBanner() { hide_banner(TopLeftBanner); }
void AdsScript::HideTopRightBanner() { hide_banner(TopRightBanner); }
void AdsScript::HideTopCenterBanner() { hide_banner(TopCenterBanner); }
void AdsScript::HideBottomLeftBanner() { hide_banner(BottomLeftBanner); }
void AdsScript::HideBottomRightBanner() { hide_banner(BottomRightBanner); }
void AdsScript::HideBottomCenterBanner() { hide_banner(BottomCenterBanner); }
void AdsScript::HideTopLeftLargeBanner() { hide_banner(TopLeftLargeBanner); }
void AdsScript::HideTopRightLargeBanner() { hide_banner(TopRightLargeBanner); }
void AdsScript::HideBottomLeftLargeBanner() { hide_banner(BottomLeftLargeBanner); }
void AdsScript::HideBottomRightLargeBanner() { hide_banner(BottomRightLargeBanner); }

// Works through the same Req_ flags as LoadAllAds(), so a banner requested on its own with its
// flag off is left alone. Banners alone are touched; the interstitial and the rewarded video keep
// their handles.
void AdsScript::RemoveAllAds() {
    if (!EnableAds) return;
    if (Req_TopAdaptiveBanner) HideTopAdaptiveBanner();
    if (Req_SmartBanner) HideSmartBanner();
    if (Req_TopLeftBanner) HideTopLeftBanner();
    if (Req_TopRightBanner) HideTopRightBanner();
    if (Req_TopCenterBanner) HideTopCenterBanner();
    if (Req_BottomLeftBanner) HideBottomLeftBanner();
    if (Req_BottomRightBanner) HideBottomRightBanner();
    if (Req_BottomCenterBanner) HideBottomCenterBanner();
    if (Req_TopLeftLargeBanner) HideTopLeftLargeBanner();
    if (Req_TopRightLargeBanner) HideTopRightLargeBanner();
    if (Req_BottomLeftLargeBanner) HideBottomLeftLargeBanner();
    if (Req_BottomRightLargeBanner) HideBottomRightLargeBanner();
}

// ---- rewarded video ----------------------------------------------------------

void AdsScript::RequestRewardedVideo() {
    // Replaces the handle first, so the handlers below belong to the new ad. As with the
    // interstitial, they are attached before the load starts.
    rewardedAd = engine::ads::RewardedAd::create(RewardedId);
    auto self = self_ref();
    rewardedAd.on_ad_loaded(bind(self, &AdsScript::HandleRewardedAdLoaded));
    rewardedAd.on_ad_opening(bind(self, &AdsScript::HandleRewardedAdOpening));
    rewardedAd.on_ad_failed_to_show(bind(self, &AdsScript::HandleRewardedAdFailedToShow));
    rewardedAd.on_user_earned_reward(bind(self, &AdsScript::HandleUserEarnedReward));
    rewardedAd.on_ad_closed(bind(self, &AdsScript::HandleRewardedAdClosed));
    rewardedAd.load_ad(engine::ads::build_request());
}

// Unlike the interstitial attempt, a successful show makes no request here; the next ad is fetched
// by the earned and closed handlers.
void AdsScript::ShowRewardedVideo() {
    if (suppressed()) return;
    if (rewardedAd.is_loaded()) {
        rewardedAd.show();
        return;
    }
    // No ad was ready: this call shows nothing and only starts a load. The player has to ask again
    // once it has finished.
    RequestRewardedVideo();
}

void AdsScript::HandleRewardedAdLoaded(const AdInfo&, const AdEventArgs&) {
    engine::log::info("HandleRewardedAdLoaded event received");
}
void AdsScript::HandleRewardedAdFailedToLoad(const AdInfo&, const AdErrorEventArgs& args) {
    engine::log::info("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}
void AdsScript::HandleRewardedAdOpening(const AdInfo&, const AdEventArgs&) {
    engine::log::info("HandleRewardedAdOpening event received");
}
// Logs and makes no request. Another ad is fetched by the next ShowRewardedVideo() that finds this
// one not loaded.
void AdsScript::HandleRewardedAdFailedToShow(const AdInfo&, const AdErrorEventArgs& args) {
    engine::log::info("HandleRewardedAdFailedToShow event received with message: " + args.message);
}
// Fetches the next video as soon as this one is closed, also when the player left without earning
// the reward.
void AdsScript::HandleRewardedAdClosed(const AdInfo&, const AdEventArgs&) {
    engine::log::info("HandleRewardedAdClosed event received");
    RequestRewardedVideo();
}
// Grants nothing itself: it logs the reward and fetches the next video. An amount of 10 with type
// "coins" ends the log line with "for 10 coins".
void AdsScript::HandleUserEarnedReward(const AdInfo&, const Reward& args) {
    engine::log::info("HandleRewardedAdRewarded event received for " + format_amount(args.amount) + " " +
                      args.type);
    RequestRewardedVideo();
}

// ---- registration ------------------------------------------------------------

void AdsScript::describe(engine::TypeBuilder<AdsScript>& t) {
    // The strings are the names by which other code finds the members, so renaming a member in C++
    // alone leaves the outside name as it was. The fields follow the order of the header; a new
    // one goes in at the same place in both.
    t.static_field("instance", &AdsScript::instance);
    t.field("isTest", &AdsScript::isTest);
    t.field("EnableAds", &AdsScript::EnableAds);
    t.field("Req_TopAdaptiveBanner", &AdsScript::Req_TopAdaptiveBanner);
    t.field("Req_SmartBanner", &AdsScript::Req_SmartBanner);
    t.field("Req_TopLeftBanner", &AdsScript::Req_TopLeftBanner);
    t.field("Req_TopRightBanner", &AdsScript::Req_TopRightBanner);
    t.field("Req_TopRightLargeBanner", &AdsScript::Req_TopRightLargeBanner);
    t.field("Req_TopCenterBanner", &AdsScript::Req_TopCenterBanner);
    t.field("Req_BottomLeftBanner", &AdsScript::Req_BottomLeftBanner);
    t.field("Req_BottomLeftLargeBanner", &AdsScript::Req_BottomLeftLargeBanner);
    t.field("Req_BottomRightBanner", &AdsScript::Req_BottomRightBanner);
    t.field("Req_BottomRightLargeBanner", &AdsScript::Req_BottomRightLargeBanner);
    t.field("Req_BottomCenterBanner", &AdsScript::Req_BottomCenterBanner);
    t.field("Req_TopLeftLargeBanner", &AdsScript::Req_TopLeftLargeBanner);
    t.field("Req_RewardedVideo", &AdsScript::Req_RewardedVideo);
    t.field("Req_Secondary_Inter", &AdsScript::Req_Secondary_Inter);
    t.field("AppId", &AdsScript::AppId);
    t.field("BannerId", &AdsScript::BannerId);
    t.field("InterstitialID", &AdsScript::InterstitialID);
    t.field("RewardedId", &AdsScript::RewardedId);
    t.field("SecondaryId", &AdsScript::SecondaryId);
    t.field("MainAppId", &AdsScript::MainAppId);
    t.field("MainBannerId", &AdsScript::MainBannerId);
    t.field("MainInterstitialID", &AdsScript::MainInterstitialID);
    t.field("MainSecondaryId", &AdsScript::MainSecondaryId);
    t.field("MainRewardedId", &AdsScript::MainRewardedId);
    // The ad handles are registered although most are private, which lets a script read one by
    // name: expect-ad banner TopRightBanner looks up AdsScript.TopRightBanner.
    t.field("SmartBanner", &AdsScript::SmartBanner);
    t.field("TopLeftBanner", &AdsScript::TopLeftBanner);
    t.field("TopRightBanner", &AdsScript::TopRightBanner);
    t.field("TopRightLargeBanner", &AdsScript::TopRightLargeBanner);
    t.field("TopCenterBanner", &AdsScript::TopCenterBanner);
    t.field("BottomLeftBanner", &AdsScript::BottomLeftBanner);
    t.field("BottomLeftLargeBanner", &AdsScript::BottomLeftLargeBanner);
    t.field("BottomRightBanner", &AdsScript::BottomRightBanner);
    t.field("BottomRightLargeBanner", &AdsScript::BottomRightLargeBanner);
    t.field("BottomCenterBanner", &AdsScript::BottomCenterBanner);
    t.field("TopLeftLargeBanner", &AdsScript::TopLeftLargeBanner);
    t.field("TopAdaptiveBanner", &AdsScript::TopAdaptiveBanner);
    t.field("Interstitial", &AdsScript::Interstitial);
    t.field("rewardedAd", &AdsScript::rewardedAd);
    t.field("Secondary_Inter_Loaded", &AdsScript::Secondary_Inter_Loaded);
    t.field("_gameId", &AdsScript::_gameId);
    t.field("_androidAdUnitId", &AdsScript::_androidAdUnitId);
    t.field("_adUnitId", &AdsScript::_adUnitId);

    // Operations that can be called by name. wake() and the Handle methods are left out, since the
    // engine and the SDK events call those.
    t.op("LoadAllAds", &AdsScript::LoadAllAds);
    t.op("RequestInterstitial", &AdsScript::RequestInterstitial);
    t.op("ShowInterstitial", &AdsScript::ShowInterstitial);
    t.op("LevelComplete", &AdsScript::LevelComplete);
    t.op("LevelPause", &AdsScript::LevelPause);
    t.op("LevelFail", &AdsScript::LevelFail);
    t.op("PrimaryThenSecondary", &AdsScript::PrimaryThenSecondary);
    t.op("SecondaryThenPrimary", &AdsScript::SecondaryThenPrimary);
    t.op("DestroyInterstitial", &AdsScript::DestroyInterstitial);
    t.op("RequestTopAdaptiveBanner", &AdsScript::RequestTopAdaptiveBanner);
    t.op("RequestSmartBanner", &AdsScript::RequestSmartBanner);
    t.op("RequestTopLeftBanner", &AdsScript::RequestTopLeftBanner);
    t.op("RequestTopRightBanner", &AdsScript::RequestTopRightBanner);
    t.op("RequestTopCenterBanner", &AdsScript::RequestTopCenterBanner);
    t.op("RequestBottomLeftBanner", &AdsScript::RequestBottomLeftBanner);
    t.op("RequestBottomRightBanner", &AdsScript::RequestBottomRightBanner);
    t.op("RequestBottomCenterBanner", &AdsScript::RequestBottomCenterBanner);
    t.op("RequestTopLeftLargeBanner", &AdsScript::RequestTopLeftLargeBanner);
    t.op("RequestTopRightLargeBanner", &AdsScript::RequestTopRightLargeBanner);
    t.op("RequestBottomLeftLargeBanner", &AdsScript::RequestBottomLeftLargeBanner);
    t.op("RequestBottomRightLargeBanner", &AdsScript::RequestBottomRightLargeBanner);
    t.op("ShowTopAdaptiveBanner", &AdsScript::ShowTopAdaptiveBanner);
    t.op("ShowSmartBanner", &AdsScript::ShowSmartBanner);
    t.op("ShowTopLeftBanner", &AdsScript::ShowTopLeftBanner);
    t.op("ShowTopRighttBanner", &AdsScript::ShowTopRighttBanner);
    t.op("ShowTopCentertBanner", &AdsScript::ShowTopCentertBanner);
    t.op("ShowBottomLeftBanner", &AdsScript::ShowBottomLeftBanner);
    t.op("ShowBottomRighttBanner", &AdsScript::ShowBottomRighttBanner);
    t.op("ShowBottomCentertBanner", &AdsScript::ShowBottomCentertBanner);
    t.op("ShowTopLeftLargeBanner", &AdsScript::ShowTopLeftLargeBanner);
    t.op("ShowTopRightLargeBanner", &AdsScript::ShowTopRightLargeBanner);
    t.op("ShowBottomLeftLargeBanner", &AdsScript::ShowBottomLeftLargeBanner);
    t.op("ShowBottomRightLargeBanner", &AdsScript::ShowBottomRightLargeBanner);
    t.op("HideTopAdaptiveBanner", &AdsScript::HideTopAdaptiveBanner);
    t.op("HideSmartBanner", &AdsScript::HideSmartBanner);
    t.op("HideTopLeftBanner", &AdsScript::HideTopLeftBanner);
    t.op("HideTopRightBanner", &AdsScript::HideTopRightBanner);
    t.op("HideTopCenterBanner", &AdsScript::HideTopCenterBanner);
    t.op("HideBottomLeftBanner", &AdsScript::HideBottomLeftBanner);
    t.op("HideBottomRightBanner", &AdsScript::HideBottomRightBanner);
    t.op("HideBottomCenterBanner", &AdsScript::HideBottomCenterBanner);
    t.op("HideTopLeftLargeBanner", &AdsScript::HideTopLeftLargeBanner);
    t.op("HideTopRightLargeBanner", &AdsScript::HideTopRightLargeBanner);
    t.op("HideBottomLeftLargeBanner", &AdsScript::HideBottomLeftLargeBanner);
    t.op("HideBottomRightLargeBanner", &AdsScript::HideBottomRightLargeBanner);
    t.op("RemoveAllAds", &AdsScript::RemoveAllAds);
    t.op("RequestRewardedVideo", &AdsScript::RequestRewardedVideo);
    t.op("ShowRewardedVideo", &AdsScript::ShowRewardedVideo);
}

// The body just forwards to describe(), because a static member may name the private fields and
// code outside the class may not.
REGISTER_COMPONENT(AdsScript) { AdsScript::describe(t); }
