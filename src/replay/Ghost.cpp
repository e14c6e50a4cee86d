/*
 * Replays the kept best run beside the player by setting the poses of a tractor and a towed body
 * from a recorded track. The track is loaded once at start for the current level and mission kind,
 * then sampled each frame by the time since the run began. The saved on/off setting and the load
 * result together decide what is shown.
 */
#include "replay/Ghost.h"

#include "missions/RunOutcome.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "progress/SavedProgress.h"
#include "replay/KeptRuns.h"

namespace {

void set_shown(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->set_active(on);
}

}  // namespace

void Ghost::start() {
    const std::string& dir =
        engine::Engine::has_current() ? engine::Engine::current().options().data_dir : "";
    if (!dir.empty()) {
        // Car 0 means a checkpoint mission, any other number a cargo one.
        const auto kind = SavedProgress::car_no() == 0 ? replay::Kind::Checkpoint : replay::Kind::Cargo;
        const std::string path = replay::kept_path(dir, kind, SavedProgress::level(), ".ghost");
        std::string line;
        loaded_ = replay::load_ghost(path, track_, line);
        // No kept run yet is the usual case, not a fault.
        if (!loaded_ && line.find("no such file") == std::string::npos) engine::log::error(line);
    }
    // Runs even when nothing was loaded, so that the objects are hidden then.
    show();
}

void Ghost::frame() {
    if (!loaded_ || !SavedProgress::ghost_on()) return;
    // It waits at its start for the player's START, as its run did.
    const double from = RunOutcome::started_at();
    // A run started at 12.0 s is sampled at 3.5 s when the game time is 15.5.
    const double t = from < 0 ? 0 : engine::time::game_time() - from;
    if (auto* tractor = Tractor.get()) {
        const replay::BodyPose p = track_.at(0, t);
        tractor->set_pose(p.position, p.rotation);
    }
    if (auto* towed = Towed.get(); towed && track_.bodies > 1) {
        const replay::BodyPose p = track_.at(1, t);
        towed->set_pose(p.position, p.rotation);
    }
}

void Ghost::Toggle() {
    SavedProgress::set_ghost_on(!SavedProgress::ghost_on());
    show();
}

void Ghost::show() {
    const bool on = SavedProgress::ghost_on();
    if (auto* label = Label.get()) label->text = on ? "GHOST: ON" : "GHOST: OFF";
    set_shown(Tractor, on && loaded_);
    set_shown(Towed, on && loaded_ && track_.bodies > 1);
    // Poses the objects at once, so they don't appear for a frame where they were last left.
    if (on && loaded_) frame();
}

REGISTER_COMPONENT(Ghost) {
    t.field("Tractor", &Ghost::Tractor);
    t.field("Towed", &Ghost::Towed);
    t.field("Label", &Ghost::Label);
    t.op("Toggle", &Ghost::Toggle);
}
