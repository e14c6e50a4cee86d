#pragma once
// The ads SDK: a simulated ad network of our own. Banner views, interstitials
// and rewarded ads are move-only handles; dropping or replacing a handle
// releases its ad, which then raises no further events and is never shown
// (an ad already on screen finishes its presentation first). Events reach
// their handlers on the main thread between frames (see AdsService).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

// The network's published test identifiers.
inline constexpr const char* kTestAppId = "sim-test-app";
inline constexpr const char* kTestBannerId = "sim-test-banner";
inline constexpr const char* kTestInterstitialId = "sim-test-interstitial";
inline constexpr const char* kTestRewardedId = "sim-test-rewarded";

struct InitializationStatus {
    bool ready = true;
};
// Returns at once; the callback runs between frames. Requests may be made
// right after this call.
void initialize(std::function<void(const InitializationStatus&)> on_complete);
bool initialized();

// An ad request; the network adds nothing to it.
struct AdRequest {};
AdRequest build_request();

// Sizes: 320 x 50 standard, 300 x 250 medium rectangle, smart (full screen
// width, 50 high) and anchored adaptive (a width, or full width; its height
// follows the screen's orientation).
inline constexpr int kFullWidth = -1;
struct AdSize {
    enum class Kind { Standard, MediumRectangle, Smart, AnchoredAdaptive };
    Kind kind = Kind::Standard;
    int width = 320;  // kFullWidth: the screen's width
    int height = 50;
    static AdSize banner() { return {Kind::Standard, 320, 50}; }
    static AdSize medium_rectangle() { return {Kind::MediumRectangle, 300, 250}; }
    static AdSize smart_banner() { return {Kind::Smart, kFullWidth, 50}; }
    static AdSize anchored_adaptive_for_current_orientation(int width);
};
// Pixel size on a screen of the given size (full width and adaptive heights resolved).
void resolve_size(const AdSize& size, int screen_w, int screen_h, int& w, int& h);

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right".
const char* position_name(AdPosition p);

// The sender of an event: which ad raised it.
struct AdInfo {
    uint64_t id = 0;
    std::string kind;  // "banner", "interstitial", "rewarded"
    std::string ad_unit_id;
};
struct AdEventArgs {};
struct AdErrorEventArgs {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};

template <class Args>
using AdHandler = std::function<void(const AdInfo& sender, const Args& args)>;

namespace detail {
struct AdState;
}

// Common part of the three handles: ownership of one ad of the network.
class AdHandle {
public:
    AdHandle() = default;
    AdHandle(AdHandle&&) noexcept;
    AdHandle& operator=(AdHandle&&) noexcept;
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;
    ~AdHandle();
    explicit operator bool() const { return state_ != nullptr; }
    // Releases the ad; the handle is empty afterwards.
    void reset();
    const AdInfo& info() const;
    const detail::AdState* state_ptr() const { return state_.get(); }

protected:
    explicit AdHandle(std::shared_ptr<detail::AdState> s);
    std::shared_ptr<detail::AdState> state_;
};

class BannerView : public AdHandle {
public:
    BannerView() = default;
    static BannerView create(const std::string& ad_unit_id, AdSize size, AdPosition position);
    void load_ad(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    bool is_visible() const;
    bool is_loaded() const;
    AdSize size() const;
    AdPosition position() const;

private:
    using AdHandle::AdHandle;
};

class InterstitialAd : public AdHandle {
public:
    InterstitialAd() = default;
    static InterstitialAd create(const std::string& ad_unit_id);
    void on_ad_loaded(AdHandler<AdEventArgs> h);
    void on_ad_failed_to_load(AdHandler<AdErrorEventArgs> h);
    void on_ad_opening(AdHandler<AdEventArgs> h);
    void on_ad_closed(AdHandler<AdEventArgs> h);
    void on_ad_failed_to_show(AdHandler<AdErrorEventArgs> h);
    void load_ad(const AdRequest& request);
    // True once its load has completed, false again after a show or destroy.
    bool is_loaded() const;
    void show();
    // Releases the ad but keeps the handle: it no longer loads or shows.
    void destroy();

private:
    using AdHandle::AdHandle;
};

class RewardedAd : public AdHandle {
public:
    RewardedAd() = default;
    static RewardedAd create(const std::string& ad_unit_id);
    void on_ad_loaded(AdHandler<AdEventArgs> h);
    void on_ad_failed_to_load(AdHandler<AdErrorEventArgs> h);
    void on_ad_opening(AdHandler<AdEventArgs> h);
    void on_ad_closed(AdHandler<AdEventArgs> h);
    void on_ad_failed_to_show(AdHandler<AdErrorEventArgs> h);
    void on_user_earned_reward(AdHandler<Reward> h);
    void load_ad(const AdRequest& request);
    bool is_loaded() const;
    void show();
    void destroy();

private:
    using AdHandle::AdHandle;
};

// What a handle holds, for queries and messages: "none", "hidden", "shown"
// for banners; "none", "loading", "loaded", "shown" for full-screen ads.
std::string state_name(const BannerView& b);
std::string state_name(const InterstitialAd& a);
std::string state_name(const RewardedAd& a);

}  // namespace engine::ads
