/*
 * Places the camera from the target's pose and three eased values: heading, distance and height.
 * Both the late frame hook and the snap run through place, which picks the settings, eases or
 * cuts, lifts the result off the terrain and only then moves the object. The eased values carry
 * over from frame to frame, and a cut overwrites all three.
 */
#include "platform/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Terrain.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/Heading.h"
#include "platform/vehicle/Teleport.h"
#include "platform/vehicle/TowLink.h"

namespace engine {

namespace {

constexpr float kCutDistance = 60.0f;

// Stays at -1e9 where no terrain covers the point, so the max in place leaves the camera's height
// alone there.
float ground_under(Vec3 p) {
    float g = -1e9f;
    for (Terrain* t : World::current().active_components<Terrain>())
        if (t->contains(p.x, p.z)) g = std::max(g, t->height_at(p.x, p.z));
    return g;
}

}  // namespace

// Cuts until one placement has succeeded, since the eased values start at zero.
void ChaseCamera::late_frame() { place(placed_); }

void ChaseCamera::snap() { place(false); }

bool ChaseCamera::place(bool smooth) {
    GameObject* t = target ? target.get() : vehicle::player_object();
    if (!t) return false;
    DriveCamera defaults;
    const DriveCamera* cfg = t->get_component<DriveCamera>();
    if (!cfg) cfg = &defaults;
    float want_distance = cfg->distance, want_height = cfg->height;
    if (towed_by(*t)) {
        want_distance = std::max(want_distance, cfg->towing_distance);
        want_height = std::max(want_height, cfg->towing_height);
    }
    float yaw = vehicle::heading_of(*t, yaw_);
    // Where the old eased values would put the camera around the target's present position; a
    // large gap to its real position means the target jumped.
    Vec3 was = t->position() - vehicle::heading_direction(yaw_) * distance_ + kUp * height_;
    // After a teleport or a change of vehicle the camera cuts instead of flying there.
    if (!smooth || glm::distance(object().position(), was) > kCutDistance || !std::isfinite(yaw_)) {
        yaw_ = yaw, distance_ = want_distance, height_ = want_height;
    } else {
        float dt = float(time::delta());
        // A share of the remaining gap that does not depend on frame rate: smoothing 4 at 1/60 s
        // closes about 6.4% per frame.
        float k = 1.0f - std::exp(-std::max(smoothing, 0.0f) * dt);
        yaw_ = vehicle::trail_heading(yaw_, yaw, heading_smoothing, dt);
        distance_ += (want_distance - distance_) * k;
        height_ += (want_height - height_) * k;
    }
    Vec3 pos = t->position() - vehicle::heading_direction(yaw_) * distance_ + kUp * height_;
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
    t.field("heading_smoothing", &ChaseCamera::heading_smoothing);
    t.field("look_height", &ChaseCamera::look_height);
    t.field("clearance", &ChaseCamera::clearance);
    t.op("snap", &ChaseCamera::snap);
}

}  // namespace engine
