#pragma once
// The close of a decided run, after each mission's own lead-in: the result
// panel, the interstitial and the ending's time scale. Await it from the
// mission's routine through a named routine (`auto r = play_ending(e);
// co_await std::move(r);`): GCC 12 breaks the frame of a routine awaited
// straight from a call whose argument is a temporary.
#include "missions/RunOutcome.h"
#include "platform/routines/Routine.h"
#include "platform/scene/GameObject.h"

namespace missions {

// The wait on each side of the interstitial, where an ending has one.
inline constexpr double kAdWait = 1;

struct MissionEnding {
    engine::Ref<engine::GameObject> panel;
    // The "loading ad" cover: shown with the panel, hidden once the
    // interstitial has had its time. Empty: none.
    engine::Ref<engine::GameObject> ad_load{};
    double before_ad = 0;          // seconds between the panel and the interstitial
    double after_ad = 0;           // seconds between the interstitial and the scale
    bool banner = false;           // the large banner once the cover is hidden
    bool mute_with_scale = false;  // mute again as the scale is set
    // The scale and the mute come straight after the panel, before the
    // interstitial (the cargo-drop failure).
    bool settle_first = false;
    double scale = RunOutcome::kEndingScale;
};

engine::Routine play_ending(MissionEnding ending);

}  // namespace missions
