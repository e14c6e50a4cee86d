/*
 * Gives callers handles for banners, interstitials and rewarded ads, each owning a share of one
 * AdState. Creating a handle makes the state and registers it with the running service; loads and
 * shows are then passed on to that service, while handlers are stored in the state itself.
 * Destroying, resetting or dropping a handle marks the state as released, which blocks further
 * loads and shows but lets an ad on screen finish. Without a service, loads and shows do nothing
 * beyond one log line for the whole process.
 */
#include "platform/ads/Ads.h"

#include <atomic>

#include "platform/ads/AdState.h"
#include "platform/ads/AdsService.h"
#include "platform/log/Log.h"

namespace engine::ads {

namespace {

// Ids start at 1, and the atomic keeps them unique even when handles are made on several threads.
uint64_t next_id() {
    static std::atomic<uint64_t> id{0};
    return ++id;
}

std::shared_ptr<detail::AdState> make_state(detail::Kind kind, const char* kind_name,
                                            const std::string& unit) {
    auto s = std::make_shared<detail::AdState>();
    s->kind = kind;
    s->info = {next_id(), kind_name, unit};
    // The state is made even with no service running, so a new handle has one either way.
    if (AdsService* svc = current_service()) svc->track(s);
    return s;
}

AdsService* service_or_report() {
    AdsService* svc = current_service();
    if (!svc) {
        // Static, so that repeated calls without a service do not flood the log.
        static bool reported = false;
        if (!reported) engine::log::error("ads: no ad service is running; ads never load");
        reported = true;
    }
    return svc;
}

void load(detail::AdState* s) {
    // Null is a handle that was moved from or reset; released is one that was destroyed but still
    // holds its state.
    if (!s || s->released) return;
    if (AdsService* svc = service_or_report()) svc->start_load(*s);
}

// Leaves on_screen alone on purpose: a presentation under way still needs its handlers, and
// drop_handlers_if_done keeps them until the ad is closed and no event is queued.
void release(detail::AdState& s) {
    s.released = true;
    s.loading = false;
    s.loaded = false;
    s.visible = false;
    s.drop_handlers_if_done();
}

// The member pointer names the list to fill, so one check serves all events. An empty handler is
// dropped here and never reaches a list.
template <class H>
void subscribe(detail::AdState* s, std::vector<H> detail::AdState::*list, H h) {
    if (s && !s->released && h) (s->*list).push_back(std::move(h));
}

std::string full_screen_state(const detail::AdState* s) {
    if (!s) return "none";
    // Tested before released, because an ad destroyed while showing is still in front of the
    // player. Below, loading wins over loaded when both are set.
    if (s->on_screen) return "shown";
    if (s->released) return "none";
    if (s->loading) return "loading";
    if (s->loaded) return "loaded";
    return "none";
}

}  // namespace

void initialize(std::function<void(const InitializationStatus&)> on_complete) {
    // With no service running, on_complete is not called.
    if (AdsService* svc = service_or_report()) svc->complete_initialization(std::move(on_complete));
}

bool initialized() {
    // Asks current_service directly, so a mere query does not log the missing service.
    AdsService* svc = current_service();
    return svc && svc->initialized();
}

AdRequest build_request() { return {}; }

AdSize AdSize::anchored_adaptive_for_current_orientation(int width) {
    // The height is settled against the screen when drawn (resolve_size).
    return {Kind::AnchoredAdaptive, width, 0};
}

// Full-width adaptive on a 1280 by 720 screen: w is 1280, h starts at 32 for landscape and becomes
// 50 because w reaches 728. On 720 by 1280, w is 720, just short of 728, and h stays at 50.
void resolve_size(const AdSize& size, int screen_w, int screen_h, int& w, int& h) {
    w = size.width == kFullWidth ? screen_w : size.width;
    h = size.height;
    if (size.kind == AdSize::Kind::AnchoredAdaptive) {
        // Landscape screens get a lower strip than portrait ones.
        bool landscape = screen_w > screen_h;
        h = landscape ? 32 : 50;
        if (w >= 728) h = landscape ? 50 : 90;
    }
}

const char* position_name(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
    }
    // Reached by a value that matches no case.
    return "top";
}

// ---- handles ---------------------------------------------------------------

AdHandle::AdHandle(std::shared_ptr<detail::AdState> s) : state_(std::move(s)) {}
AdHandle::AdHandle(AdHandle&& o) noexcept : state_(std::move(o.state_)) {}
AdHandle& AdHandle::operator=(AdHandle&& o) noexcept {
    // Self-assignment has to be skipped, since reset would empty the very state about to be moved.
    // Otherwise the ad held so far is released first, as no handle would be left to do it.
    if (this != &o) {
        reset();
        state_ = std::move(o.state_);
    }
    return *this;
}
AdHandle::~AdHandle() { reset(); }

void AdHandle::reset() {
    // The service can share the state, so dropping the pointer alone would leave the ad loading or
    // visible.
    if (state_) release(*state_);
    state_.reset();
}

const AdInfo& AdHandle::info() const {
    // Gives an emptied handle something to refer to. A reference into a real state is good only as
    // long as that state lives.
    static const AdInfo empty;
    return state_ ? state_->info : empty;
}

BannerView BannerView::create(const std::string& ad_unit_id, AdSize size, AdPosition position) {
    auto s = make_state(detail::Kind::Banner, "banner", ad_unit_id);
    s->size = size;
    s->position = position;
    // A new view is visible; it shows its ad as soon as one has loaded.
    s->visible = true;
    return BannerView(std::move(s));
}
void BannerView::load_ad(const AdRequest&) { load(state_.get()); }
void BannerView::show() {
    if (state_ && !state_->released) state_->visible = true;
}
void BannerView::hide() {
    // Needs no released test: release has already cleared visible.
    if (state_) state_->visible = false;
}
// Unlike reset, this keeps state_, so info, size and position can still be read while load_ad and
// show do nothing.
void BannerView::destroy() {
    if (state_) release(*state_);
}
bool BannerView::is_visible() const { return state_ && !state_->released && state_->visible; }
bool BannerView::is_loaded() const { return state_ && !state_->released && state_->loaded; }
AdSize BannerView::size() const { return state_ ? state_->size : AdSize{}; }
AdPosition BannerView::position() const { return state_ ? state_->position : AdPosition::Top; }

InterstitialAd InterstitialAd::create(const std::string& ad_unit_id) {
    return InterstitialAd(make_state(detail::Kind::Interstitial, "interstitial", ad_unit_id));
}
// Handlers add up instead of replacing one another, so the same one given twice is stored twice.
void InterstitialAd::on_ad_loaded(AdHandler<AdEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_loaded, std::move(h));
}
void InterstitialAd::on_ad_failed_to_load(AdHandler<AdErrorEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_failed_to_load, std::move(h));
}
void InterstitialAd::on_ad_opening(AdHandler<AdEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_opening, std::move(h));
}
void InterstitialAd::on_ad_closed(AdHandler<AdEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_closed, std::move(h));
}
void InterstitialAd::on_ad_failed_to_show(AdHandler<AdErrorEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_failed_to_show, std::move(h));
}
void InterstitialAd::load_ad(const AdRequest&) { load(state_.get()); }
bool InterstitialAd::is_loaded() const { return state_ && !state_->released && state_->loaded; }
void InterstitialAd::show() {
    if (!state_ || state_->released) return;
    // Whether the ad has loaded is not tested here; that is left to the service.
    if (AdsService* svc = service_or_report()) svc->show_full_screen(state_);
}
void InterstitialAd::destroy() {
    if (state_) release(*state_);
}

RewardedAd RewardedAd::create(const std::string& ad_unit_id) {
    return RewardedAd(make_state(detail::Kind::Rewarded, "rewarded", ad_unit_id));
}
void RewardedAd::on_ad_loaded(AdHandler<AdEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_loaded, std::move(h));
}
void RewardedAd::on_ad_failed_to_load(AdHandler<AdErrorEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_failed_to_load, std::move(h));
}
void RewardedAd::on_ad_opening(AdHandler<AdEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_opening, std::move(h));
}
void RewardedAd::on_ad_closed(AdHandler<AdEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_closed, std::move(h));
}
void RewardedAd::on_ad_failed_to_show(AdHandler<AdErrorEventArgs> h) {
    subscribe(state_.get(), &detail::AdState::on_failed_to_show, std::move(h));
}
void RewardedAd::on_user_earned_reward(AdHandler<Reward> h) {
    subscribe(state_.get(), &detail::AdState::on_reward, std::move(h));
}
void RewardedAd::load_ad(const AdRequest&) { load(state_.get()); }
bool RewardedAd::is_loaded() const { return state_ && !state_->released && state_->loaded; }
void RewardedAd::show() {
    if (!state_ || state_->released) return;
    // The same call as for an interstitial: the kind stored by make_state tells the two apart.
    if (AdsService* svc = service_or_report()) svc->show_full_screen(state_);
}
void RewardedAd::destroy() {
    if (state_) release(*state_);
}

std::string state_name(const BannerView& b) {
    // Tested first because release clears visible, and a destroyed banner would otherwise read as
    // hidden. A visible banner that has not loaded yet also counts as shown.
    if (!b || b.state_ptr()->released) return "none";
    return b.is_visible() ? "shown" : "hidden";
}
std::string state_name(const InterstitialAd& a) { return full_screen_state(a.state_ptr()); }
std::string state_name(const RewardedAd& a) { return full_screen_state(a.state_ptr()); }

}  // namespace engine::ads
