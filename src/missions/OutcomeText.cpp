#include "missions/OutcomeText.h"

#include "missions/RunOutcome.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Text.h"

void OutcomeText::on_enable() {
    auto* label = object().get_component<engine::Text>();
    if (!label) {
        engine::log::error(object().path() + " has an OutcomeText but no Text");
        return;
    }
    if (RunOutcome::result() == RunOutcome::Result::Completed)
        label->text = RunOutcome::completion_text();
    else if (RunOutcome::result() == RunOutcome::Result::Failed)
        label->text = RunOutcome::failure_text();
}

REGISTER_COMPONENT(OutcomeText) {}
