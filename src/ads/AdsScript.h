/*
 * Declares one component that holds every ad handle of the game, together with the flags and ids
 * that decide what is requested. Flags and Main ids must hold their values before wake(), which
 * turns them into working ids and first requests. After that each kind of ad follows the same
 * path: a Request method fills a handle, a Show method uses it, and the private helpers at the end
 * do the shared work.
 */
#pragma once
// The ad manager: the only game code that talks to the ads SDK. It lives on
// an object of the loading scene that survives every scene load; the rest of
// the game reaches it through AdsScript::instance.
#include <string>

#include "platform/ads/Ads.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
// A forward declaration is enough because describe() takes the builder by reference. The registry
// header is then needed only where describe() is defined.
template <class C>
class TypeBuilder;
}

class AdsScript : public engine::Behaviour {
public:
    // Set by wake(), so until then get() gives null and a caller has to test it, as ad_call()
    // does. If a second AdsScript wakes, it takes the place of the first here.
    inline static engine::Ref<AdsScript> instance;

    bool isTest = false;
    // Read by wake() and again at each show or hide. Switching it on later lets shows through but
    // loads nothing; LoadAllAds() has to be called for that.
    bool EnableAds = false;
    // The Req_ flags of the banners and the rewarded video say what LoadAllAds() requests. The
    // Show methods do not read them; they go by whether the handle is filled.
    bool Req_TopAdaptiveBanner = false;
    bool Req_SmartBanner = false;
    bool Req_TopLeftBanner = false;
    bool Req_TopRightBanner = false;
    bool Req_TopRightLargeBanner = false;
    bool Req_TopCenterBanner = false;
    bool Req_BottomLeftBanner = false;
    bool Req_BottomLeftLargeBanner = false;
    bool Req_BottomRightBanner = false;
    bool Req_BottomRightLargeBanner = false;
    bool Req_BottomCenterBanner = false;
    bool Req_TopLeftLargeBanner = false;
    bool Req_RewardedVideo = false;
    bool Req_Secondary_Inter = true;

private:
    // Working ids, empty until wake() fills them from the test constants or from the Main fields
    // below. A value set here before wake() is overwritten.
    std::string AppId;
    std::string BannerId;
    std::string InterstitialID;
    std::string RewardedId;
    std::string SecondaryId;

public:
    // The game's own ids. In test mode wake() passes over them, apart from MainSecondaryId.
    std::string MainAppId;
    std::string MainBannerId;
    std::string MainInterstitialID;
    std::string MainSecondaryId;
    std::string MainRewardedId;

private:
    // One handle for each banner place and size, empty until its Request method has run. Code that
    // uses one tests it first.
    engine::ads::BannerView SmartBanner;
    engine::ads::BannerView TopLeftBanner;
    engine::ads::BannerView TopRightBanner;
    engine::ads::BannerView TopRightLargeBanner;
    engine::ads::BannerView TopCenterBanner;
    engine::ads::BannerView BottomLeftBanner;
    engine::ads::BannerView BottomLeftLargeBanner;
    engine::ads::BannerView BottomRightBanner;
    engine::ads::BannerView BottomRightLargeBanner;
    engine::ads::BannerView BottomCenterBanner;
    engine::ads::BannerView TopLeftLargeBanner;
    engine::ads::BannerView TopAdaptiveBanner;
    engine::ads::InterstitialAd Interstitial;

public:
    // Each request puts a new ad in here, so a handler attached from outside belongs to the ad
    // held at that moment and has to be attached again after the next request.
    engine::ads::RewardedAd rewardedAd;
    bool Secondary_Inter_Loaded = false;

private:
    std::string _gameId;
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _adUnitId;

public:
    // Start-up: runs when the object is created, before any start of the scene.
    void wake() override;

    void LoadAllAds();
    void RequestInterstitial();
    // Six names of one interstitial show attempt.
    void ShowInterstitial();
    void LevelComplete();
    void LevelPause();
    void LevelFail();
    void PrimaryThenSecondary();
    void SecondaryThenPrimary();
    void DestroyInterstitial();

    // The second parameter ties a handler to its kind of event: AdEventArgs for plain events,
    // AdErrorEventArgs for failures, Reward for an earned reward.
    void HandleOnAdLoaded(const engine::ads::AdInfo& sender, const engine::ads::AdEventArgs& args);
    void HandleOnAdOpened(const engine::ads::AdInfo& sender, const engine::ads::AdEventArgs& args);
    void HandleOnAdClosed(const engine::ads::AdInfo& sender, const engine::ads::AdEventArgs& args);
    void HandleOnAdLeavingApplication(const engine::ads::AdInfo& sender,
                                      const engine::ads::AdEventArgs& args);

    void RequestTopAdaptiveBanner();
    void RequestSmartBanner();
    void RequestTopLeftBanner();
    void RequestTopRightBanner();
    void RequestTopCenterBanner();
    void RequestBottomLeftBanner();
    void RequestBottomRightBanner();
    void RequestBottomCenterBanner();
    void RequestTopLeftLargeBanner();
    void RequestTopRightLargeBanner();
    void RequestBottomLeftLargeBanner();
    void RequestBottomRightLargeBanner();

    void ShowTopAdaptiveBanner();
    void ShowSmartBanner();
    void ShowTopLeftBanner();
    void ShowTopRighttBanner();
    void ShowTopCentertBanner();
    void ShowBottomLeftBanner();
    void ShowBottomRighttBanner();
    void ShowBottomCentertBanner();
    void ShowTopLeftLargeBanner();
    void ShowTopRightLargeBanner();
    void ShowBottomLeftLargeBanner();
    void ShowBottomRightLargeBanner();

    void HideTopAdaptiveBanner();
    void HideSmartBanner();
    void HideTopLeftBanner();
    void HideTopRightBanner();
    void HideTopCenterBanner();
    void HideBottomLeftBanner();
    void HideBottomRightBanner();
    void HideBottomCenterBanner();
    void HideTopLeftLargeBanner();
    void HideTopRightLargeBanner();
    void HideBottomLeftLargeBanner();
    void HideBottomRightLargeBanner();

    void RemoveAllAds();

    void RequestRewardedVideo();
    void ShowRewardedVideo();
    void HandleRewardedAdLoaded(const engine::ads::AdInfo& sender, const engine::ads::AdEventArgs& args);
    void HandleRewardedAdFailedToLoad(const engine::ads::AdInfo& sender,
                                      const engine::ads::AdErrorEventArgs& args);
    void HandleRewardedAdOpening(const engine::ads::AdInfo& sender, const engine::ads::AdEventArgs& args);
    void HandleRewardedAdFailedToShow(const engine::ads::AdInfo& sender,
                                      const engine::ads::AdErrorEventArgs& args);
    void HandleRewardedAdClosed(const engine::ads::AdInfo& sender, const engine::ads::AdEventArgs& args);
    void HandleUserEarnedReward(const engine::ads::AdInfo& sender, const engine::ads::Reward& args);

    // Registers the fields, in declaration order, and the bindable operations.
    static void describe(engine::TypeBuilder<AdsScript>& t);

private:
    // "RemoveAds" 1 or EnableAds false: shows and hides do nothing.
    bool suppressed() const;
    // Works only once the object is owned by a shared pointer, so it cannot be used in a
    // constructor; wake() is the earliest place that calls it.
    engine::Ref<AdsScript> self_ref();
    // Takes the handle field by reference and assigns to it; passing a copy would lose the new
    // banner.
    void request_banner(engine::ads::BannerView& view, engine::ads::AdSize size,
                        engine::ads::AdPosition position);
    void show_banner(engine::ads::BannerView& view);
    void hide_banner(engine::ads::BannerView& view);
    void show_interstitial_attempt();
};
