/*
 * Plays the end of a run as one routine: the panel, the interstitial between two optional waits,
 * then the banner. The settle step, which sets the time scale, runs once, either right after the
 * panel or last of all.
 */
#include "missions/MissionEnding.h"

#include "ads/AdCall.h"
#include "missions/RunOutcome.h"

namespace missions {
namespace {

void settle(const MissionEnding& ending) {
    if (ending.mute_with_scale) RunOutcome::mute();
    RunOutcome::set_ending_scale(ending.scale);
}

}  // namespace

engine::Routine play_ending(MissionEnding ending) {
    // Comes before the panel is activated, since an OutcomeText on it reads RunOutcome as it is
    // enabled.
    RunOutcome::keep_record();
    ending.panel->set_active(true);
    if (ending.settle_first) settle(ending);
    if (ending.ad_load) ending.ad_load->set_active(true);
    // A zero wait is skipped entirely, so the ad call then follows the panel without giving up the
    // routine's turn.
    if (ending.before_ad > 0) co_await engine::wait_seconds(ending.before_ad);
    ad_call("ShowInterstitial");
    if (ending.after_ad > 0) co_await engine::wait_seconds(ending.after_ad);
    if (ending.ad_load) ending.ad_load->set_active(false);
    if (ending.banner) ad_call("ShowBottomRightLargeBanner");
    if (!ending.settle_first) settle(ending);
}

}  // namespace missions
