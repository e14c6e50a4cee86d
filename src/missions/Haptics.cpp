/*
 * Turns run events into phone vibrations of set lengths. Each one goes through pulse, which does
 * nothing while the saved sound value is zero or less.
 */
#include "missions/Haptics.h"

#include "platform/app/Lifecycle.h"
#include "progress/SavedProgress.h"

namespace Haptics {

namespace {

void pulse(int ms) {
    if (SavedProgress::sound() > 0) engine::app::vibrate(ms);
}

}  // namespace

void checkpoint() { pulse(30); }

void outcome(RunOutcome::Result result, RunOutcome::Reason reason) {
    using RunOutcome::Reason;
    // Completed is tested first, so the reason counts only for other results. A reason not listed
    // here gives no pulse.
    if (result == RunOutcome::Result::Completed)
        pulse(120);
    else if (reason == Reason::Water)
        pulse(200);
    else if (reason == Reason::CargoFell || reason == Reason::CargoDropped)
        pulse(80);
}

}  // namespace Haptics
