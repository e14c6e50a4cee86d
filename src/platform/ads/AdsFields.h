#pragma once
// Ad handles as component fields: scripts and tests read them as their state
// ("none", "hidden", "shown", "loading", "loaded"); scene files cannot set them.
#include "platform/ads/Ads.h"
#include "platform/scene/Registry.h"

namespace engine {

template <class H>
struct AdHandleConvert {
    static ValueType type() { return ValueType::of(ValueKind::String); }
    static std::string from(const Value&, H&) { return "an ad handle is set when its ad is requested"; }
    static Value to(const H& h) { return Value(ads::state_name(h)); }
};

template <>
struct Convert<ads::BannerView> : AdHandleConvert<ads::BannerView> {};
template <>
struct Convert<ads::InterstitialAd> : AdHandleConvert<ads::InterstitialAd> {};
template <>
struct Convert<ads::RewardedAd> : AdHandleConvert<ads::RewardedAd> {};

}  // namespace engine
