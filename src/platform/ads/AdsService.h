#pragma once
// The simulated ad network's engine service: completes loads after a delay of
// unscaled time (failing by a seeded fill rate), closes full-screen ads when
// its presenter says (ads/AdPresenter.h; headless: after auto_close seconds;
// in a window: the close button, or the rewarded countdown), and delivers
// queued events to their handlers at the start of each frame, on the main
// thread. It never touches game state.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdState.h"
#include "platform/ads/Ads.h"
#include "platform/core/Service.h"

namespace engine::ads {

struct AdsConfig {
    double delay = 0.5;          // seconds (unscaled) before a load completes
    double fill = 1.0;           // share of loads that get an ad, 0..1
    double auto_close = 1.0;     // headless: seconds until a shown full-screen ad closes
    double video_seconds = 5.0;  // window: length of a rewarded video
    uint64_t seed = 1;
};

// Events a script or test can raise by hand on the current ad of a kind.
enum class EventKind {
    InterstitialLoaded,
    InterstitialOpened,
    InterstitialClosed,
    RewardedLoaded,
    RewardedOpening,
    RewardedFailedToShow,
    RewardedEarned,
    RewardedClosed,
};
// "interstitial-loaded", ..., "rewarded-closed"; false when unknown.
bool parse_event_kind(const std::string& name, EventKind& out);

struct BannerReport {
    AdInfo info;
    AdSize size;
    AdPosition position;
    std::string state;  // "hidden", "shown"
    bool loaded = false;
};

class AdsService : public Service {
public:
    AdsService(AdsConfig config, std::unique_ptr<AdPresenter> presenter);
    ~AdsService() override;
    const AdsConfig& config() const { return config_; }

    void begin_frame() override;

    // Queries.
    // Banners at a position ("top-right"): "shown" when any is shown, else
    // "hidden" when any exists, else "none".
    std::string banner_state(const std::string& position_name) const;
    std::vector<BannerReport> banners() const;
    // "shown" while one is on screen, else the newest live one's state:
    // "loading", "loaded", or "none" (none requested, failed or destroyed).
    std::string interstitial_state() const;
    std::string rewarded_state() const;
    // Ads alive in the network (handles, presentations, queued events).
    size_t live_ads() const;
    size_t on_screen_count() const { return on_screen_.size(); }

    // Raises an event on the on-screen ad of its kind, else on the newest live
    // one, and delivers it at once. False when there is no such ad.
    bool raise(EventKind kind);
    bool initialized() const { return initialized_; }
    // The close button of the full-screen ad on top.
    void press_close();
    // A press on the window at (x, y) pixels: the close button closes the ad
    // on top. Presses that an ad covers come here from the input path
    // (input/InputPath.h).
    void press_at(float x, float y);
    // Whether an ad covers (x, y): a full-screen ad covers everything, a shown
    // banner its own rectangle. The input path gives such presses to the ad.
    bool covers(float x, float y) const;
    // The window's drawable size, kept by the overlay pass.
    void set_screen_size(int w, int h) {
        screen_w_ = w;
        screen_h_ = h;
    }
    // Top of the full-screen ads, null when none (for drawing).
    const detail::AdState* top_full_screen() const;

    // Used by the handles.
    void track(const std::shared_ptr<detail::AdState>& s);
    void start_load(detail::AdState& s);
    void show_full_screen(const std::shared_ptr<detail::AdState>& s);
    void complete_initialization(std::function<void(const InitializationStatus&)> cb);

private:
    struct Pending;
    void advance_loads(double now);
    void advance_presentations(double now);
    void close(const std::shared_ptr<detail::AdState>& s, bool rewarded_earned);
    void queue(std::shared_ptr<detail::AdState> s, detail::Event ev, std::string message = {});
    void deliver();
    void deliver_one(const Pending& p);
    std::shared_ptr<detail::AdState> newest(detail::Kind kind) const;
    std::shared_ptr<detail::AdState> current_for_event(detail::Kind kind) const;
    std::string full_screen_state(detail::Kind kind) const;

    AdsConfig config_;
    std::unique_ptr<AdPresenter> presenter_;
    std::mt19937_64 rng_;
    std::vector<std::weak_ptr<detail::AdState>> ads_;
    std::vector<std::shared_ptr<detail::AdState>> on_screen_;
    std::vector<Pending> queue_;
    std::vector<std::function<void(const InitializationStatus&)>> init_callbacks_;
    bool initialized_ = false;
    int screen_w_ = 0, screen_h_ = 0;
};

// Headless unless a presenter is given.
std::unique_ptr<AdsService> make_ads_service(AdsConfig config, std::unique_ptr<AdPresenter> presenter = {});

// The running engine's ad service, null when it has none.
AdsService* current_service();

}  // namespace engine::ads
