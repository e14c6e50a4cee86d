#include "missions/LevelGuard.h"

#include "missions/SavedProgress.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

void LevelGuard::wake() {
    const int level = SavedProgress::level();
    if (level >= 0 && level <= SavedProgress::kLastLevel) return;
    engine::log::error("saved Level " + std::to_string(level) + " is not a level of the game: level 0 is played");
    SavedProgress::set_level(0);
}

REGISTER_COMPONENT(LevelGuard) {}
