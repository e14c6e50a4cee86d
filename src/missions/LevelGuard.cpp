/*
 * Checks the two saved indexes against the content's limits as the object wakes, and writes 0 back
 * to the store for one out of range, so later readers find a usable number.
 */
#include "missions/LevelGuard.h"

#include "content/Content.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "progress/SavedProgress.h"

void LevelGuard::wake() {
    const int level = SavedProgress::level();
    // last_level() is itself playable, so only a number above it is refused.
    if (level < 0 || level > content::last_level()) {
        engine::log::error("saved Level " + std::to_string(level) +
                           " is not a level of the game: level 0 is played");
        SavedProgress::set_level(0);
    }
    const int car = SavedProgress::car_no();
    if (car < 0 || car > content::last_car()) {
        engine::log::error("saved CarNo " + std::to_string(car) +
                           " is not a tractor of the game: tractor 0 is played");
        SavedProgress::set_car_no(0);
    }
}

REGISTER_COMPONENT(LevelGuard) {}
