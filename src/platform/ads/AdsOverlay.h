#pragma once
// Where the simulated network draws its creatives in a window, and the
// window's presenter that draws them in an overlay pass: banners at their
// corners and sizes, full-screen ads over everything with a close button.
#include "platform/ads/AdPresenter.h"
#include "platform/ads/Ads.h"

namespace engine::ads {

class AdsService;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Density scale of a screen: sizes are in points, 720 points on the shorter side or more.
float density(int screen_w, int screen_h);
Rect banner_rect(const AdSize& size, AdPosition position, int screen_w, int screen_h);
Rect close_button_rect(int screen_w, int screen_h);

// The window's presenter: the ads are drawn over the game; an interstitial
// waits for its close button, a rewarded video closes (earned) after
// config.video_seconds.
class AdsOverlay : public AdPresenter {
public:
    ~AdsOverlay() override;
    void attach(AdsService& service) override;
    bool closes(const detail::AdState& ad, double shown_for, const AdsConfig& config) const override;

private:
    int overlay_id_ = -1;
};

}  // namespace engine::ads
