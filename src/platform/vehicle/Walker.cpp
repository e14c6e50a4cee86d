/*
 * Steers a rigid body from the walking stick at each fixed step: it turns the body first, then
 * sets its velocity along the new heading. Without a RigidBody, wake logs an error and the steps
 * do nothing.
 */
#include "platform/vehicle/Walker.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "platform/vehicle/DriveInput.h"

namespace engine {

void Walker::wake() {
    if (!object().get_component<RigidBody>())
        log::error("Walker on " + object().path() + ": no RigidBody on the object");
}

void Walker::fixed_step() {
    RigidBody* rb = object().get_component<RigidBody>();
    physics::BulletWorld* bw = physics::bullet_world();
    btRigidBody* body = rb && bw ? bw->body_of(*rb) : nullptr;
    if (!body || rb->frozen() || rb->is_kinematic || !player) return;
    Vec2 stick = vehicle::combined_input().walk;
    float dt = float(time::fixed_delta());
    btTransform t = body->getWorldTransform();
    Quat q = physics::from_bt(t.getRotation());
    if (std::fabs(stick.x) > 0.01f) {
        // Multiplying on the left turns about the world's up axis. Full stick at 120 degrees/s
        // over a 0.02 s step gives 2.4 degrees.
        q = glm::normalize(angle_axis(stick.x * turn_speed * dt, kUp) * q);
        bw->turn_body(*rb, q);
    }
    Vec3 fwd = q * kForward;
    fwd.y = 0;
    if (glm::length(fwd) > 1e-4f) fwd = glm::normalize(fwd);
    btVector3 v = body->getLinearVelocity();
    Vec3 walk = fwd * (stick.y * speed);
    // Keeps the vertical speed, so gravity still acts; a centred stick stops the walk at once.
    body->setLinearVelocity(btVector3(walk.x, v.y(), walk.z));
    // Setting a velocity does not wake a sleeping body.
    if (std::fabs(stick.y) > 0.01f || std::fabs(stick.x) > 0.01f) body->activate(true);
}

REGISTER_COMPONENT(Walker) {
    t.field("speed", &Walker::speed);
    t.field("turn_speed", &Walker::turn_speed);
    t.field("player", &Walker::player);
}

}  // namespace engine
