#pragma once
// Where the simulated network's ads appear and how a full-screen one leaves
// the screen by itself. The ad service is given one (ads/AdsService.h):
// HeadlessAdPresenter for a run with nobody to press (the default), the
// window's overlay (ads/AdsOverlay.h) otherwise. Either way the player's
// close button closes an ad (AdsService::press_close).
#include "platform/ads/AdState.h"

namespace engine::ads {

class AdsService;
struct AdsConfig;

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Once, when the service starts.
    virtual void attach(AdsService&) {}
    // Whether the full-screen ad, shown for shown_for seconds, closes now
    // (a rewarded one then earns its reward).
    virtual bool closes(const detail::AdState& ad, double shown_for, const AdsConfig& config) const = 0;
};

// Nothing is drawn; every full-screen ad closes after config.auto_close seconds.
class HeadlessAdPresenter : public AdPresenter {
public:
    bool closes(const detail::AdState& ad, double shown_for, const AdsConfig& config) const override;
};

}  // namespace engine::ads
