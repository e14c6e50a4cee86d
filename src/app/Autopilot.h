#pragma once
// The bot: drives the player's tractor through the real physics toward the
// mission's next point, slows for turns, backs out when stuck, waits in
// parking zones and walks to the on-foot marker. It feeds the same driving
// input as a player (its own input source), so it wins or loses like one.
#include "app/MissionGoal.h"
#include "platform/engine/Engine.h"
#include "platform/math/Math.h"

namespace tractor {

class Autopilot : public engine::Service {
public:
    bool enabled = false;
    void begin_frame() override;
    void after_scene_change() override;

private:
    void drive(engine::GameObject& vehicle, engine::GameObject& target, engine::GameObject* after, double dt);
    void walk(engine::GameObject& walker, engine::GameObject& target);
    double reverse_left_ = 0;
    float reverse_steer_ = 0;
    double stuck_time_ = 0;
    MissionGoal goals_;
};

// The running engine's autopilot, added on first use.
Autopilot& autopilot(engine::Engine& engine);

}  // namespace tractor
