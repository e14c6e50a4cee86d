#pragma once
// Where the simulated network draws its creatives in a window, and the
// overlay pass that draws them: banners at their corners and sizes,
// full-screen ads over everything with a close button.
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

// Adds the overlay pass; returns its id for render::remove_overlay.
int install_overlay(AdsService& service);

}  // namespace engine::ads
