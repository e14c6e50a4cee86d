#include "missions/LevelComplete.h"

#include "ads/AdsScript.h"
#include "missions/GamePlay.h"
#include "missions/RunOutcome.h"
#include "missions/SavedProgress.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

void LevelComplete::trigger_enter(engine::GameObject& other) {
    engine::log::info("in trigger check");
    if (!other.compare_tag("CubeFinish") || !RunOutcome::decide(RunOutcome::Result::Completed)) return;
    other.destroy();
    start_routine("Complete", Complete());
}

engine::Routine LevelComplete::Complete() {
    RunOutcome::mute();
    GamePlay::StopCo = true;
    if (SavedProgress::level() == SavedProgress::kLastLevel) NextBtn->set_active(false);
    if (SavedProgress::apply_unlock_rule_logged()) co_await engine::wait_seconds(3);
    CompletePanel->set_active(true);
    co_await engine::wait_seconds(1);
    if (auto* ads = AdsScript::instance.get()) ads->ShowInterstitial();
    RunOutcome::set_ending_scale(0.0001);
}

REGISTER_COMPONENT(LevelComplete) {
    t.field("CompletePanel", &LevelComplete::CompletePanel);
    t.field("NextBtn", &LevelComplete::NextBtn);
}
