/*
 * Starts a mission and reads its outcome from the panels and countdown of whichever controller is
 * active. The saved choice is stored before any scene loads, then one frame runs before the
 * controller is looked up. BotMission holds a plain pointer to that controller and does not own
 * it, so its methods may be called only while the controller exists.
 */
#include "app/BotMission.h"

#include "app/Autopilot.h"
#include "app/Replays.h"
#include "content/SceneNames.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "platform/scene/World.h"
#include "progress/SavedProgress.h"

namespace tractor {

namespace {

bool shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->active_in_hierarchy(); }

// A level outside the list gives 0.
int limit_of(const std::vector<int>& limits, int level) {
    return level >= 0 && level < int(limits.size()) ? limits[size_t(level)] : 0;
}

}  // namespace

bool BotMission::won() const {
    // The cast of a null controller gives null, so a mission that did not start is neither won nor
    // lost.
    if (auto* g = dynamic_cast<GamePlay*>(controller)) return shown(g->LevelCompletePanel);
    if (auto* g = dynamic_cast<GamePlay1*>(controller)) return shown(g->LevelCompletePanel);
    return false;
}

bool BotMission::lost() const {
    if (auto* g = dynamic_cast<GamePlay*>(controller)) return shown(g->GameOverPanel);
    if (auto* g = dynamic_cast<GamePlay1*>(controller)) return shown(g->LevelFailPanel);
    return false;
}

int BotMission::seconds_left() const {
    if (auto* g = dynamic_cast<GamePlay*>(controller)) return g->LevelTime;
    if (auto* g = dynamic_cast<GamePlay1*>(controller)) return g->LevelTime;
    return 0;
}

void store_level_choice(int level, int car) {
    SavedProgress::set_level(level);
    SavedProgress::set_car_no(car);
    SavedProgress::set_sound(1);
    SavedProgress::set_s1(1);
}

BotMission start_bot_mission(int level) {
    BotMission m;
    if (auto* g = engine::World::current().first_active<GamePlay>()) {
        // Return taps the panel's start button in the next frame, and the run's tape keeps it.
        Replays* r = engine::Engine::has_current() ? replays(engine::Engine::current()) : nullptr;
        // The panel is closed directly only when there is no Replays service or it does not accept
        // the tap.
        if (!r || !r->tap_key("Return")) g->InstExit();
        m.controller = g;
        m.limit = limit_of(g->SetLevelTime, level);
    } else if (auto* g1 = engine::World::current().first_active<GamePlay1>()) {
        m.controller = g1;
        m.limit = limit_of(g1->SetLevelTime, level);
    }
    return m;
}

BotMission start_bot_run(engine::Engine& engine, int level, int car, bool bot) {
    store_level_choice(level, car);
    // The loading scene goes first because the ad manager is made there; if it fails, gameplay is
    // not tried.
    if (!engine.load_scene_now(SceneNames::kLoading) || !engine.load_scene_now(SceneNames::kGameplay))
        return {};
    // Assigned in both cases, so a bot left on by an earlier run is switched off when `bot` is
    // false.
    autopilot(engine).enabled = bot;
    engine.step_frame(1.0 / 60);
    return start_bot_mission(level);
}

}  // namespace tractor
