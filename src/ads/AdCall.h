#pragma once
// Every call the game makes on the ad manager. It is made in the loading scene
// and lives for the whole run; a scene started on its own (a tool, a test)
// has none, and the call is then skipped with one error line.
#include <string>

#include "ads/AdsScript.h"
#include "platform/log/Log.h"

inline void ad_call(void (AdsScript::*op)(), const char* name) {
    if (AdsScript* ads = AdsScript::instance.get())
        (ads->*op)();
    else
        engine::log::error(std::string("no ad manager: ") + name + " skipped");
}
