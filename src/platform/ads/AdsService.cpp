/*
 * Runs the simulated network: loads, full-screen presentations and the delivery of their events.
 * Each begin_frame() finishes the loads that are due, closes the presentations its presenter is
 * done with, then calls the handlers, so what falls due in a frame is also delivered in it. Calls
 * from the handles run no handlers themselves; their events wait in the queue. The network tracks
 * its ads weakly, while the on-screen list and queued events hold them strongly, which keeps a
 * released ad alive until its last event is out.
 */
#include "platform/ads/AdsService.h"

#include <algorithm>
#include <utility>

#include "platform/ads/AdsOverlay.h"
#include "platform/log/Log.h"
#include "platform/render/Window.h"
#include "platform/time/Time.h"

namespace engine::ads {

using detail::AdState;
using detail::Event;
using detail::Kind;

namespace {

constexpr const char* kRewardType = "coins";
constexpr double kRewardAmount = 10;

// FailedToShow counts as a presentation event too, so it still reaches the handlers of an ad
// released after the failed show. queue(), raise() and deliver_one() must agree on this test or
// pending_presentation drifts.
bool is_presentation(Event ev) { return ev != Event::Loaded && ev != Event::FailedToLoad; }

template <class Args>
void call_all(const std::vector<AdHandler<Args>>& handlers, const AdInfo& sender, const Args& args) {
    // A handler may replace the ad it listens to; call a copy of the list.
    auto copy = handlers;
    // A handler added during these calls waits for the next event; one cleared during them still
    // runs this time.
    for (auto& h : copy) h(sender, args);
}

struct EventName {
    const char* name;
    EventKind kind;
};
constexpr EventName kEventNames[] = {
    {"interstitial-loaded", EventKind::InterstitialLoaded},
    {"interstitial-opened", EventKind::InterstitialOpened},
    {"interstitial-closed", EventKind::InterstitialClosed},
    {"rewarded-loaded", EventKind::RewardedLoaded},
    {"rewarded-opening", EventKind::RewardedOpening},
    {"rewarded-failed-to-show", EventKind::RewardedFailedToShow},
    {"rewarded-earned", EventKind::RewardedEarned},
    {"rewarded-closed", EventKind::RewardedClosed},
};

std::pair<Kind, Event> split(EventKind k) {
    switch (k) {
        case EventKind::InterstitialLoaded:
            return {Kind::Interstitial, Event::Loaded};
        // "Opened" and the rewarded "Opening" are the same event inside the network.
        case EventKind::InterstitialOpened:
            return {Kind::Interstitial, Event::Opening};
        case EventKind::InterstitialClosed:
            return {Kind::Interstitial, Event::Closed};
        case EventKind::RewardedLoaded:
            return {Kind::Rewarded, Event::Loaded};
        case EventKind::RewardedOpening:
            return {Kind::Rewarded, Event::Opening};
        case EventKind::RewardedFailedToShow:
            return {Kind::Rewarded, Event::FailedToShow};
        case EventKind::RewardedEarned:
            return {Kind::Rewarded, Event::Earned};
        case EventKind::RewardedClosed:
            return {Kind::Rewarded, Event::Closed};
    }
    return {Kind::Interstitial, Event::Loaded};
}

}  // namespace

bool parse_event_kind(const std::string& name, EventKind& out) {
    for (auto& e : kEventNames)
        if (name == e.name) {
            out = e.kind;
            return true;
        }
    return false;
}

// The strong pointer keeps the ad and its handlers alive until delivery, even if the handle is
// gone by then.
struct AdsService::Pending {
    std::shared_ptr<AdState> state;
    Event ev;
    std::string message;
};

AdsService::AdsService(AdsConfig config, std::unique_ptr<AdPresenter> presenter)
    : config_(config), presenter_(std::move(presenter)), rng_(config.seed) {
    // Attached in the body, once the members are initialized, because the presenter is handed this
    // service.
    presenter_->attach(*this);
}

// Defined here because destroying queue_ needs the full Pending type, which the header only
// declares.
AdsService::~AdsService() = default;

void AdsService::begin_frame() {
    double now = time::real_time();
    advance_loads(now);
    advance_presentations(now);
    deliver();
}

void AdsService::complete_initialization(std::function<void(const InitializationStatus&)> cb) {
    if (!cb) cb = [](const InitializationStatus&) {};
    init_callbacks_.push_back(std::move(cb));
}

void AdsService::track(const std::shared_ptr<AdState>& s) { ads_.push_back(s); }

// A repeated call restarts the delay and gives up an ad that was already loaded: with a delay of
// 0.5, calls at 1.0 and 1.3 complete at 1.8.
void AdsService::start_load(AdState& s) {
    s.loading = true;
    s.loaded = false;
    s.load_done_at = time::real_time() + config_.delay;
}

void AdsService::show_full_screen(const std::shared_ptr<AdState>& s) {
    if (!s->loaded) {
        queue(s, Event::FailedToShow, "The ad is not ready to be shown.");
        return;
    }
    // The load is used up from here on, even when the show is refused below; another show needs a
    // new load.
    s->loaded = false;
    if (!on_screen_.empty()) {
        queue(s, Event::FailedToShow, "Another full-screen ad is already showing.");
        return;
    }
    s->on_screen = true;
    s->shown_at = time::real_time();
    // Only an empty list gets here, so at most one ad is on screen. The strong pointer lets it
    // finish after its handle is dropped.
    on_screen_.push_back(s);
    queue(s, Event::Opening);
}

void AdsService::advance_loads(double now) {
    std::erase_if(ads_, [](const std::weak_ptr<AdState>& w) { return w.expired(); });
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    for (auto& w : ads_) {
        auto s = w.lock();
        if (!s || s->released || !s->loading || now < s->load_done_at) continue;
        s->loading = false;
        // The draw lies in [0, 1), so a fill of 1 always succeeds and 0 never does. One number is
        // drawn per finished load, which makes results repeat for the same seed and order of
        // loads.
        if (draw(rng_) < config_.fill) {
            s->loaded = true;
            queue(s, Event::Loaded);
        } else {
            queue(s, Event::FailedToLoad, "No fill.");
        }
    }
}

void AdsService::advance_presentations(double now) {
    // A copy, because close() erases from on_screen_.
    auto showing = on_screen_;
    for (auto& s : showing) {
        if (presenter_->closes(*s, now - s->shown_at, config_)) close(s, s->kind == Kind::Rewarded);
    }
}

// s must not refer into on_screen_, since the erase would change or destroy it while it is still
// needed; both callers pass their own copy.
void AdsService::close(const std::shared_ptr<AdState>& s, bool rewarded_earned) {
    s->on_screen = false;
    std::erase(on_screen_, s);
    // Queued before Closed, so the reward handlers run first.
    if (rewarded_earned) queue(s, Event::Earned);
    queue(s, Event::Closed);
}

void AdsService::press_close() {
    if (on_screen_.empty()) return;
    auto top = on_screen_.back();
    // Leaving a rewarded video before its countdown ends earns nothing.
    close(top, false);
}

void AdsService::press_at(float x, float y) {
    if (!on_screen_.empty() && close_button_rect(screen_w_, screen_h_).contains(x, y)) press_close();
}

bool AdsService::covers(float x, float y) const {
    if (!on_screen_.empty()) return true;
    // The same condition as in the overlay pass: a banner takes presses only where it is drawn.
    for (auto& b : banners())
        if (b.state == "shown" && b.loaded &&
            banner_rect(b.size, b.position, screen_w_, screen_h_).contains(x, y))
            return true;
    return false;
}

const AdState* AdsService::top_full_screen() const {
    return on_screen_.empty() ? nullptr : on_screen_.back().get();
}

void AdsService::queue(std::shared_ptr<AdState> s, Event ev, std::string message) {
    // Counted before s is moved into the queue; deliver_one() takes it back.
    if (is_presentation(ev)) ++s->pending_presentation;
    queue_.push_back({std::move(s), ev, std::move(message)});
}

void AdsService::deliver() {
    if (!init_callbacks_.empty()) {
        // Set before the callbacks run, so they already see initialized() as true. They also run
        // ahead of this frame's ad events.
        initialized_ = true;
        auto callbacks = std::exchange(init_callbacks_, {});
        for (auto& cb : callbacks) cb(InitializationStatus{true});
    }
    // Events raised by the handlers wait for the next frame.
    auto batch = std::exchange(queue_, {});
    for (auto& p : batch) deliver_one(p);
}

void AdsService::deliver_one(const Pending& p) {
    AdState& s = *p.state;
    bool presentation = is_presentation(p.ev);
    // For a released ad with Opening and Closed queued, the count goes 2, 1, 0, and its handlers
    // are dropped after Closed.
    if (presentation) --s.pending_presentation;
    if (!s.released || presentation) {
        const AdInfo info = s.info;
        switch (p.ev) {
            case Event::Loaded:
                call_all(s.on_loaded, info, AdEventArgs{});
                break;
            case Event::FailedToLoad:
                call_all(s.on_failed_to_load, info, AdErrorEventArgs{p.message});
                break;
            case Event::Opening:
                call_all(s.on_opening, info, AdEventArgs{});
                break;
            case Event::FailedToShow:
                call_all(s.on_failed_to_show, info, AdErrorEventArgs{p.message});
                break;
            case Event::Earned:
                call_all(s.on_reward, info, Reward{kRewardType, kRewardAmount});
                break;
            case Event::Closed:
                call_all(s.on_closed, info, AdEventArgs{});
                break;
        }
    }
    // Runs for skipped events as well, and after the handlers, which may themselves have released
    // the ad.
    s.drop_handlers_if_done();
}

std::shared_ptr<AdState> AdsService::newest(Kind kind) const {
    // ads_ keeps the order of track(), so the first match from the back is the newest.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        auto s = it->lock();
        if (s && s->kind == kind && !s->released) return s;
    }
    return nullptr;
}

std::shared_ptr<AdState> AdsService::current_for_event(Kind kind) const {
    // An ad on screen is chosen even if released, since its presentation events still count.
    for (auto it = on_screen_.rbegin(); it != on_screen_.rend(); ++it)
        if ((*it)->kind == kind) return *it;
    return newest(kind);
}

bool AdsService::raise(EventKind kind) {
    auto [ad_kind, ev] = split(kind);
    auto s = current_for_event(ad_kind);
    if (!s) return false;
    // Balances the decrement in deliver_one(), which is called directly here. Only handlers run:
    // raising Closed does not take the ad off the screen.
    if (is_presentation(ev)) ++s->pending_presentation;
    deliver_one({s, ev, ev == Event::FailedToShow ? "Raised by hand." : ""});
    return true;
}

std::string AdsService::full_screen_state(Kind kind) const {
    for (auto& s : on_screen_)
        if (s->kind == kind) return "shown";
    auto s = newest(kind);
    if (!s) return "none";
    // A failed load leaves both flags false and ends as "none".
    if (s->loading) return "loading";
    if (s->loaded) return "loaded";
    return "none";
}

std::string AdsService::interstitial_state() const { return full_screen_state(Kind::Interstitial); }
std::string AdsService::rewarded_state() const { return full_screen_state(Kind::Rewarded); }

std::vector<BannerReport> AdsService::banners() const {
    std::vector<BannerReport> out;
    for (auto& w : ads_) {
        auto s = w.lock();
        if (!s || s->kind != Kind::Banner || s->released) continue;
        out.push_back({s->info, s->size, s->position, s->visible ? "shown" : "hidden", s->loaded});
    }
    return out;
}

std::string AdsService::banner_state(const std::string& position) const {
    std::string state = "none";
    for (auto& b : banners()) {
        if (position_name(b.position) != position) continue;
        // Whether the banner has loaded plays no part here, unlike in covers(). A position name
        // that matches nothing gives "none".
        if (b.state == "shown") return "shown";
        state = "hidden";
    }
    return state;
}

size_t AdsService::live_ads() const {
    // Expired entries stay in ads_ until the next advance_loads(), so they are left out of the
    // count.
    return std::count_if(ads_.begin(), ads_.end(), [](auto& w) { return !w.expired(); });
}

std::unique_ptr<AdsService> make_ads_service(AdsConfig config, std::unique_ptr<AdPresenter> presenter) {
    if (!presenter) presenter = std::make_unique<HeadlessAdPresenter>();
    return std::make_unique<AdsService>(config, std::move(presenter));
}

AdsService* current_service() { return engine::current_service<AdsService>(); }

}  // namespace engine::ads
