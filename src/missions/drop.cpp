/*
 * Fails the run when a tagged object leaves the volume, then plays the ending in a routine. The
 * claim on the run comes first, and what follows depends on it.
 */
#include "missions/drop.h"

#include <utility>

#include "content/ObjectNames.h"
#include "missions/GamePlay1.h"
#include "missions/MissionEnding.h"
#include "missions/RunOutcome.h"
#include "platform/scene/Registry.h"

void drop::trigger_exit(engine::GameObject& other) {
    if (!other.compare_tag(Tags::kDroping)) return;
    // Refused once the run is decided, so a second piece leaving, or a drop after completion,
    // changes no panels and starts no routine.
    if (!RunOutcome::decide(RunOutcome::Result::Failed, RunOutcome::Reason::CargoDropped)) return;
    // The drop is the run's failure: the cargo controller's own latch closes too.
    if (GamePlay1* controller = GamePlay1::ins.get()) controller->fail = false;
    nextcarefull->set_active(true);
    alllevels->set_active(false);
    start_routine("loading", loading());
}

engine::Routine drop::loading() {
    // Leaves nextcarefull up for two seconds before the ending with failpanel begins.
    co_await engine::wait_seconds(2);
    missions::MissionEnding ending{.panel = failpanel,
                                   .mute_with_scale = true,
                                   .settle_first = true,
                                   .scale = RunOutcome::kCargoDropScale};
    engine::Routine close = missions::play_ending(ending);
    co_await std::move(close);
}

REGISTER_COMPONENT(drop) {
    t.field("alllevels", &drop::alllevels);
    t.field("failpanel", &drop::failpanel).required();
    t.field("nextcarefull", &drop::nextcarefull);
}
