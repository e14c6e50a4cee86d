#pragma once
// Short vibrations on a phone at the run's moments: a checkpoint reached, a
// crash into the water, a load lost and a win. Off with the sound.
#include "missions/RunOutcome.h"

namespace Haptics {

void checkpoint();
// The pulse for a run just decided (none for a countdown run out).
void outcome(RunOutcome::Result result, RunOutcome::Reason reason);

}  // namespace Haptics
