// Script commands of the simulated ad network:
//   expect-ad banner NAME shown|hidden|none     NAME: a banner handle of the ad
//                                               manager (TopRightBanner) or a
//                                               screen position (top-right)
//   expect-ad interstitial loading|loaded|shown|none
//   expect-ad rewarded loading|loaded|shown|none
//   ads-event KIND       raises an SDK event by hand (interstitial-loaded, ...)
//   ads-close            presses the close button of the full-screen ad on top
#include <string>

#include "app/ScriptCommands.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsService.h"

namespace tractor {
namespace {

// Compares with the SDK layer's own position names, so the spelling accepted here cannot drift
// from the one banner_state() is given.
bool is_position(const std::string& name) {
    using engine::ads::AdPosition;
    for (auto p : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                   AdPosition::BottomLeft, AdPosition::BottomRight})
        if (name == engine::ads::position_name(p)) return true;
    return false;
}

// The state of a banner by handle name or position, or an error text.
bool banner_state(ScriptContext& ctx, engine::ads::AdsService& ads, const std::string& name,
                  std::string& out) {
    // Positions are tried first, so a position name is never looked up as a field. Anything else
    // is taken as a field of the ad manager.
    if (is_position(name)) {
        out = ads.banner_state(name);
        return true;
    }
    engine::Value v;
    std::string err;
    if (!ctx.read_field("AdsScript." + name, v, err)) {
        out = err;
        return false;
    }
    // A banner handle reads as its state in text form. A field of another type, such as the flag
    // isTest, ends here with "isTest is not a banner".
    if (!v.is<std::string>()) {
        out = name + " is not a banner";
        return false;
    }
    out = v.as<std::string>();
    return true;
}

// Compares the wanted state with the present one. r.ok is assigned only in the two branches that
// make a comparison; the usage and no-network exits fill in just the two texts.
CheckResult check_ad(ScriptContext& ctx, const ScriptArgs& a) {
    CheckResult r;
    auto* ads = ctx.engine.service<engine::ads::AdsService>();
    // Comes before the first use of a[0] and a[1], which need not exist.
    if (a.size() < 2) {
        r.expected = "expect-ad banner NAME STATE | interstitial STATE | rewarded STATE";
        r.got = "too few arguments";
        return r;
    }
    if (!ads) {
        r.expected = "an ad network";
        r.got = "none in this run";
        return r;
    }
    const std::string& kind = a[0];
    if (kind == "banner" && a.size() == 3) {
        r.expected = "banner " + a[1] + " " + a[2];
        std::string state;
        bool found = banner_state(ctx, *ads, a[1], state);
        // If the lookup failed, state holds the error text, which is reported as it is. Otherwise
        // both texts have one form: wanting TopRightBanner shown while it is hidden gives "banner
        // TopRightBanner hidden" as the result.
        r.got = found ? "banner " + a[1] + " " + state : state;
        r.ok = found && state == a[2];
    } else if ((kind == "interstitial" || kind == "rewarded") && a.size() == 2) {
        r.expected = kind + " " + a[1];
        r.got = kind + " " + (kind == "interstitial" ? ads->interstitial_state() : ads->rewarded_state());
        // Both texts begin with the kind, so comparing them whole compares the states.
        r.ok = r.got == r.expected;
    } else {
        r.expected = "expect-ad banner NAME STATE | interstitial STATE | rewarded STATE";
        // The kind itself is not counted: "banner top-right" without a state reports 1 argument.
        r.got = "expect-ad " + kind + " with " + std::to_string(a.size() - 1) + " argument(s)";
    }
    return r;
}

void ads_event(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 1, 1, "ads-event KIND")) return;
    engine::ads::EventKind kind;
    // kind has no value until the parse succeeds, so it may be used only past this return.
    if (!engine::ads::parse_event_kind(a[0], kind)) {
        ctx.fail("unknown ad event \"" + a[0] +
                 "\" (interstitial-loaded, interstitial-opened, interstitial-closed, rewarded-loaded, "
                 "rewarded-opening, rewarded-failed-to-show, rewarded-earned, rewarded-closed)");
        return;
    }
    auto* ads = ctx.engine.service<engine::ads::AdsService>();
    if (!ads) {
        ctx.fail("ads-event: no ad network in this run");
        return;
    }
    // raise() returns false when there is no ad for the event to belong to, so a script has to
    // request one first.
    if (!ads->raise(kind)) ctx.fail("ads-event " + a[0] + ": no such ad has been requested");
}

void ads_close(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 0, 0, "ads-close")) return;
    auto* ads = ctx.engine.service<engine::ads::AdsService>();
    // The null test comes first, so a run without an ad network gives the same message as one with
    // nothing on screen.
    if (!ads || ads->on_screen_count() == 0) {
        ctx.fail("ads-close: no full-screen ad is showing");
        return;
    }
    ads->press_close();
}

// Registers during static initialisation; the constant exists only to make the lambda run. The
// check is registered as "ad" and scripts write it expect-ad.
const bool registered = [] {
    register_script_check("ad", check_ad);
    register_script_command("ads-event", ads_event);
    register_script_command("ads-close", ads_close);
    return true;
}();

}  // namespace
}  // namespace tractor
