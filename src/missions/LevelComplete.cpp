/*
 * Ends a mission when the tagged marker enters the trigger. trigger_enter claims the outcome and
 * starts Complete, which mutes, applies the unlock rule and hands the panel and the ad over to
 * play_ending.
 */
#include "missions/LevelComplete.h"

#include <utility>

#include "content/Content.h"
#include "content/ObjectNames.h"
#include "missions/GamePlay.h"
#include "missions/MissionEnding.h"
#include "missions/RunOutcome.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "progress/SavedProgress.h"

void LevelComplete::trigger_enter(engine::GameObject& other) {
    engine::log::info("in trigger check");
    // The tag is tested first, so an object without it never reaches decide. When decide returns
    // false the marker stays and no routine starts.
    if (!other.compare_tag(Tags::kCubeFinish) || !RunOutcome::decide(RunOutcome::Result::Completed)) return;
    other.destroy();
    start_routine("Complete", Complete());
}

engine::Routine LevelComplete::Complete() {
    RunOutcome::mute();
    GamePlay::StopCo = true;
    // After the last level there is nothing to go on to, so the button is hidden before the panel
    // comes up.
    if (SavedProgress::level() == content::last_level()) NextBtn->set_active(false);
    // The three seconds pass only when the unlock rule returns true; otherwise the ending follows
    // at once.
    if (SavedProgress::apply_unlock_rule_logged()) co_await engine::wait_seconds(3);
    missions::MissionEnding ending{.panel = CompletePanel, .before_ad = missions::kAdWait};
    engine::Routine close = missions::play_ending(ending);
    co_await std::move(close);
}

REGISTER_COMPONENT(LevelComplete) {
    t.field("CompletePanel", &LevelComplete::CompletePanel).required();
    t.field("NextBtn", &LevelComplete::NextBtn);
}
