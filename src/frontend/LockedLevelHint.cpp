/*
 * Show writes the line, raises the hint and starts a timed routine that lowers it; Hide lowers it
 * at once. Both stop a running routine first, so one timer at most is pending.
 */
#include "frontend/LockedLevelHint.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "progress/SavedProgress.h"

void LockedLevelHint::Show(int level) {
    if (!Hint || !HintText) {
        engine::log::error("LockedLevelHint: Hint or HintText is not set");
        return;
    }
    // The level to play next is the highest open one: finishing it opens the next.
    const int next = std::max(SavedProgress::mission_check(), 0);
    // Positions count from 0: level 4 with mission_check() at 2 gives "LEVEL 5" and "PLAY LEVEL
    // 3".
    HintText->text = "LEVEL " + std::to_string(level + 1) + " IS LOCKED: PLAY LEVEL " +
                     std::to_string(next + 1) + " FIRST";
    Hint->set_active(true);
    // Without this stop, an earlier tap's timer would take the new hint down early.
    stop_routines("HideLater");
    start_routine("HideLater", HideLater());
}

void LockedLevelHint::Hide() {
    stop_routines("HideLater");
    if (Hint) Hint->set_active(false);
}

engine::Routine LockedLevelHint::HideLater() {
    co_await engine::wait_seconds(Seconds);
    if (Hint) Hint->set_active(false);
}

REGISTER_COMPONENT(LockedLevelHint) {
    t.field("Hint", &LockedLevelHint::Hint);
    t.field("HintText", &LockedLevelHint::HintText);
    t.field("Seconds", &LockedLevelHint::Seconds);
    t.op("Show", &LockedLevelHint::Show);
    t.op("Hide", &LockedLevelHint::Hide);
}
