#include "app/MissionGoal.h"

#include <algorithm>
#include <cmath>

#include "content/ObjectNames.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/CargoBed.h"
#include "platform/vehicle/TowLink.h"
#include "platform/vehicle/Walker.h"

namespace tractor {

float route_bend(engine::Vec3 from, engine::Vec3 at, engine::Vec3 next) {
    engine::Vec2 a(at.x - from.x, at.z - from.z), b(next.x - at.x, next.z - at.z);
    if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) return 0;
    float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

bool load_swung_aside(const engine::GameObject& tractor, float degrees) {
    const engine::TowLink* link = engine::towed_by(tractor);
    const auto* bed = link ? link->object().get_component<engine::CargoBed>() : nullptr;
    return bed && bed->loads() > 0 && link->swing_degrees() > degrees;
}

namespace {

using engine::Component;
using engine::GameObject;

// Tags of what a driver heads for when the controller has no point left.
const char* const kGoalTags[] = {Tags::kEndPoint,   Tags::kBusPark,     Tags::kComleting,
                                 Tags::kCubeFinish, Tags::kCheckPoints, Tags::kCheckPoint2};

bool usable(GameObject* o) { return o && o->active_in_hierarchy() && !o->is_destroyed(); }

// Point i of the chain; `waiting`: one not yet switched on counts too (the
// mission shows a point only once the one before it is reached).
GameObject* point(const std::vector<engine::Ref<GameObject>>& points, int i, bool waiting = false) {
    if (i < 0 || i >= int(points.size())) return nullptr;
    GameObject* p = points[size_t(i)].get();
    return p && !p->is_destroyed() && (waiting || p->active_in_hierarchy()) ? p : nullptr;
}

// The controller's current point and the one after it, else its arrow target.
template <class Controller>
void controller_goal(Controller& c, GoalNow& now) {
    now.controller = &c;
    if ((now.goal = point(c.CheckPoint, c.i))) {
        now.after = point(c.CheckPoint, c.i + 1, true);
        return;
    }
    now.goal = usable(c.target.get()) ? c.target.get() : nullptr;
}

GameObject* nearest_goal(engine::Vec3 from) {
    GameObject* best = nullptr;
    float best_d = 1e9f;
    for (const char* tag : kGoalTags)
        for (GameObject* o : engine::World::current().find_all_with_tag(tag)) {
            float d = glm::length(o->position() - from);
            if (d < best_d) best_d = d, best = o;
        }
    return best;
}

GameObject* walk_goal() {
    auto marks = engine::World::current().find_all_with_tag(Tags::kThirdCheck);
    if (!marks.empty()) return marks.front();
    GameObject* c = engine::find_object(ObjectNames::kCylinder);
    return usable(c) ? c : nullptr;
}

}  // namespace

GoalNow MissionGoal::find() {
    GoalNow now;
    if ((now.walker = engine::World::current().first_active<engine::Walker>())) {
        now.goal = walk_goal();
        return now;
    }
    if (auto* g = engine::World::current().first_active<GamePlay>())
        controller_goal(*g, now);
    else if (auto* g1 = engine::World::current().first_active<GamePlay1>())
        controller_goal(*g1, now);
    if (now.controller && !now.goal) {
        // The search over tags is costly: keep its answer while it stays valid.
        if (!usable(fallback_.get()) && engine::time::game_time() >= next_scan_) {
            GameObject* g = nearest_goal(now.controller->object().position());
            fallback_ = g ? g->ref() : engine::Ref<GameObject>();
            if (!g) next_scan_ = engine::time::game_time() + 0.5;
        }
        now.goal = fallback_.get();
    }
    return now;
}

}  // namespace tractor
