/*
 * Keeps one class-wide request flag: a tap sets it, and reading it clears it.
 */
#include "replay/WatchRun.h"

#include "platform/scene/Registry.h"

void WatchRun::Watch() { requested_ = true; }

// Repeated taps before the read give a single true; the next read gives false.
bool WatchRun::take_request() {
    const bool was = requested_;
    requested_ = false;
    return was;
}

REGISTER_COMPONENT(WatchRun) { t.op("Watch", &WatchRun::Watch); }
