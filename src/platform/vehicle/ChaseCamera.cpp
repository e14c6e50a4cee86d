#include "platform/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Terrain.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/Teleport.h"

namespace engine {

namespace {

constexpr float kCutDistance = 60.0f;

float ground_under(Vec3 p) {
    float g = -1e9f;
    for (Terrain* t : World::current().active_components<Terrain>())
        if (t->contains(p.x, p.z)) g = std::max(g, t->height_at(p.x, p.z));
    return g;
}

}  // namespace

void ChaseCamera::late_frame() { place(placed_); }

void ChaseCamera::snap() { place(false); }

bool ChaseCamera::place(bool smooth) {
    GameObject* t = target ? target.get() : vehicle::player_object();
    if (!t) return false;
    DriveCamera defaults;
    const DriveCamera* cfg = t->get_component<DriveCamera>();
    if (!cfg) cfg = &defaults;
    Vec3 fwd = t->forward();
    fwd.y = 0;
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : kForward;
    Vec3 want = t->position() - fwd * cfg->distance + kUp * cfg->height;
    Vec3 pos = want;
    // After a teleport or a change of vehicle the camera cuts instead of flying there.
    if (smooth && glm::distance(object().position(), want) < kCutDistance) {
        float k = 1.0f - std::exp(-std::max(smoothing, 0.0f) * float(time::delta()));
        pos = glm::mix(object().position(), want, k);
    }
    pos.y = std::max(pos.y, ground_under(pos) + clearance);
    if (!is_finite(pos)) return false;
    object().set_position(pos);
    object().look_at(t->position() + kUp * look_height);
    placed_ = true;
    return true;
}

REGISTER_COMPONENT(ChaseCamera) {
    t.field("target", &ChaseCamera::target);
    t.field("smoothing", &ChaseCamera::smoothing);
    t.field("look_height", &ChaseCamera::look_height);
    t.field("clearance", &ChaseCamera::clearance);
    t.op("snap", &ChaseCamera::snap);
}

}  // namespace engine
