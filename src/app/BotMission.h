#pragma once
// The mission the bot plays in the gameplay scene, as the bot test and the
// game benchmark follow it: its controller, its time limit and its outcome.
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"

namespace tractor {

struct BotMission {
    engine::Component* controller = nullptr;  // the active GamePlay or GamePlay1
    int limit = 0;                            // the level's time limit in seconds
    bool won() const;                         // the complete panel is shown
    bool lost() const;                        // the fail panel is shown
    int seconds_left() const;                 // the countdown's LevelTime
};

// The saved choice a run starts from: level, tractor, sound on.
void store_level_choice(int level, int car);
// The active mission controller after the gameplay scene's first frame; a
// checkpoint mission's instruction panel is closed as a player does (Return,
// in the next frame), which starts its countdown.
BotMission start_bot_mission(int level);
// The bot's run from a fresh engine: the saved choice, the loading and the
// gameplay scene, the bot switched on (unless `bot` is false: someone else
// drives), one frame, then start_bot_mission. No controller when a scene does
// not load.
BotMission start_bot_run(engine::Engine& engine, int level, int car, bool bot = true);

}  // namespace tractor
