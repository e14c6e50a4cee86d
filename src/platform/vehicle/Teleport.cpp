/*
 * Finds what the player moves now and places it at a new point together with what it tows and
 * carries. The towed and resting bodies are first recorded as offsets in the mover's level heading
 * frame; then the mover is set and the others are rebuilt around it. That order matters, because
 * the offsets come from the poses before the move.
 */
#include "platform/vehicle/Teleport.h"

#include <cmath>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "platform/vehicle/TowLink.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Walker.h"

namespace engine::vehicle {

namespace {

constexpr float kMaxCoordinate = 1.0e5f;
constexpr float kCarryHeight = 3.0f;  // cargo up to this high above a body rides along

// Heading only: the pose a teleported object takes.
Quat heading_of(Quat q) {
    Vec3 f = q * kForward;
    f.y = 0;
    // Pointing straight up or down leaves nothing to normalize once y is dropped, so the identity
    // stands in.
    if (glm::length(f) < 1e-4f) return Quat(1, 0, 0, 0);
    return look_rotation(glm::normalize(f), kUp);
}

struct Carried {
    GameObject* obj;
    Vec3 local_pos;  // in the mover's heading frame
    Quat local_rot;
};

// Loose bodies resting on top of `base`, within its footprint.
void riders_of(GameObject& base, const std::vector<GameObject*>& skip, std::vector<GameObject*>& out) {
    // Half extents in the base's own frame: a body at local (1.4, 1, -2.4) rides along, one at
    // (1.6, 1, 0) does not.
    Vec3 half(1.5f, 0, 2.5f);
    for (RigidBody* rb : World::current().active_components<RigidBody>()) {
        GameObject* o = &rb->object();
        bool skipped = false;
        for (GameObject* s : skip) skipped = skipped || s == o;
        // The list is shared by the calls for the mover and its trailers, so a body over two
        // footprints is carried once.
        for (GameObject* s : out) skipped = skipped || s == o;
        if (skipped || rb->is_kinematic) continue;
        Vec3 l = base.inverse_transform_point(o->position());
        if (std::fabs(l.x) <= half.x && std::fabs(l.z) <= half.z && l.y > 0.2f && l.y < kCarryHeight)
            out.push_back(o);
    }
}

}  // namespace

GameObject* player_vehicle() {
    if (!World::has_current()) return nullptr;
    for (VehicleController* vc : World::current().active_components<VehicleController>())
        if (vc->player) return &vc->object();
    return nullptr;
}

GameObject* player_walker() {
    if (!World::has_current()) return nullptr;
    for (Walker* w : World::current().active_components<Walker>()) {
        auto* rb = w->object().get_component<RigidBody>();
        // A walker without a RigidBody counts as on foot; only a frozen body rules it out.
        if (!rb || !rb->frozen()) return &w->object();
    }
    return nullptr;
}

GameObject* player_object() {
    GameObject* w = player_walker();
    return w ? w : player_vehicle();
}

bool teleport_player(const GameObject& marker, std::string& err) {
    return teleport_player_to(marker.position(), err);
}

bool teleport_player_to(Vec3 p, std::string& err) {
    GameObject* mover = player_object();
    if (!mover) {
        err = "teleport: there is no player vehicle or walker";
        log::error(err);
        return false;
    }
    // NaN passes the range comparisons, so finiteness is tested too. Nothing has moved yet, so a
    // refusal leaves the scene as it was.
    if (!is_finite(p) || std::fabs(p.x) > kMaxCoordinate || std::fabs(p.y) > kMaxCoordinate ||
        std::fabs(p.z) > kMaxCoordinate) {
        err = "teleport: position (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
              std::to_string(p.z) + ") refused";
        log::error(err);
        return false;
    }
    Quat old_heading = heading_of(mover->rotation());
    Vec3 old_pos = mover->position();
    Quat inv = glm::inverse(old_heading);
    // Towed bodies and their cargo, as offsets in the mover's heading frame.
    std::vector<GameObject*> group{mover};
    // A link whose tractor is set to the mover counts even before its joint exists.
    for (TowLink* link : World::current().active_components<TowLink>())
        if (link->towing() == mover || (link->tractor && link->tractor.get() == mover))
            group.push_back(&link->object());
    std::vector<GameObject*> riders;
    for (GameObject* g : group) riders_of(*g, group, riders);
    std::vector<Carried> carried;
    // Starts at 1 because the mover is group[0] and gets its pose directly.
    for (size_t i = 1; i < group.size(); ++i)
        carried.push_back({group[i], inv * (group[i]->position() - old_pos), inv * group[i]->rotation()});
    for (GameObject* r : riders) carried.push_back({r, inv * (r->position() - old_pos), inv * r->rotation()});
    // The heading is pure yaw, so a trailer stored at (0, 0, -4.5) lands level with p and 4.5
    // behind it.
    mover->set_pose(p, old_heading);
    for (const Carried& c : carried)
        c.obj->set_pose(p + old_heading * c.local_pos, old_heading * c.local_rot);
    return true;
}

}  // namespace engine::vehicle
