#pragma once
// Where a driver of the mission heads now, as the bot and the tests' player
// model both look it up: on foot the walker's marker; driving, the mission
// controller's current point (and the one after it, where the next corner
// is), else its arrow's target, else the nearest object that ends or advances
// the mission.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace tractor {

struct GoalNow {
    engine::Component* walker = nullptr;      // the active Walker, when on foot
    engine::Component* controller = nullptr;  // the active GamePlay or GamePlay1
    engine::GameObject* goal = nullptr;       // where to go now
    engine::GameObject* after = nullptr;      // the controller's point after the goal, if any
};

// How sharply a route bends at `at` on the way from `from` to `next`, degrees.
float route_bend(engine::Vec3 from, engine::Vec3 at, engine::Vec3 next);

// Whether a load on what `tractor` tows is still swung further than
// `degrees` out of line behind it: the corner is not over for that load yet.
bool load_swung_aside(const engine::GameObject& tractor, float degrees);

class MissionGoal {
public:
    GoalNow find();
    void forget() { fallback_ = {}; }

private:
    engine::Ref<engine::GameObject> fallback_;
    double next_scan_ = 0;  // game time of the next search when none was found
};

}  // namespace tractor
