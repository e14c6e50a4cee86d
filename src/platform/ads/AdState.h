#pragma once
// Inside the simulated network: one ad's state, shared by its handle, the
// service's timers and the events still waiting for delivery.
#include <memory>
#include <vector>

#include "platform/ads/Ads.h"

namespace engine::ads::detail {

enum class Kind { Banner, Interstitial, Rewarded };
// Load events stop at a released ad; presentation events (the rest) still
// reach the handlers of an ad that was released while on screen.
enum class Event { Loaded, FailedToLoad, Opening, FailedToShow, Earned, Closed };

struct AdState {
    Kind kind = Kind::Banner;
    AdInfo info;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool visible = false;  // banners: the view is shown

    bool loading = false;
    bool loaded = false;
    double load_done_at = 0;  // unscaled seconds
    // Full-screen ads on screen; released keeps presenting until closed.
    bool on_screen = false;
    double shown_at = 0;
    // The handle was dropped, replaced or destroyed: nothing loads or shows
    // any more, and only a presentation under way still raises events.
    bool released = false;
    int pending_presentation = 0;  // presentation events queued, not yet delivered

    std::vector<AdHandler<AdEventArgs>> on_loaded, on_opening, on_closed;
    std::vector<AdHandler<AdErrorEventArgs>> on_failed_to_load, on_failed_to_show;
    std::vector<AdHandler<Reward>> on_reward;

    // Once released, handlers go as soon as no presentation can still use them.
    void drop_handlers_if_done() {
        if (released && !on_screen && pending_presentation == 0) clear_handlers();
    }
    void clear_handlers() {
        on_loaded.clear();
        on_opening.clear();
        on_closed.clear();
        on_failed_to_load.clear();
        on_failed_to_show.clear();
        on_reward.clear();
    }
};

}  // namespace engine::ads::detail
