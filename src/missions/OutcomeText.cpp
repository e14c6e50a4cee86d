/*
 * Writes one of the run's result strings into the Text on the same object when that object is
 * enabled. The part field picks the string, and RunOutcome supplies it already formatted. It is
 * read only at that moment, so the outcome must be decided before the panel is shown.
 */
#include "missions/OutcomeText.h"

#include "missions/RunOutcome.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Text.h"

// An open run (a panel shown by hand) leaves the scene's text as it is.
void OutcomeText::on_enable() {
    // Looked up before the outcome is tested, so an object without a Text is logged even while the
    // run is open.
    auto* label = object().get_component<engine::Text>();
    if (!label) {
        engine::log::error(object().path() + ": OutcomeText has no Text beside it");
        return;
    }
    if (!RunOutcome::decided()) return;
    // The match is exact, including case: "Stars" falls through to the error line and the label
    // keeps its text.
    if (part == "stars")
        label->text = RunOutcome::stars_text();
    else if (part == "time")
        label->text = RunOutcome::time_text();
    else if (part == "best")
        label->text = RunOutcome::new_best_text();
    else if (part == "reason")
        label->text = RunOutcome::failure_text();
    else
        engine::log::error(object().path() + ": OutcomeText.part \"" + part +
                           "\" is not stars, time, best or reason");
}

REGISTER_COMPONENT(OutcomeText) { t.field("part", &OutcomeText::part); }
