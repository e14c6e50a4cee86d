/*
 * Carries velocity and force calls from the component to its Bullet body whenever one can be
 * found. The velocity setters also store the finite value they were given in the component, and
 * the getters return that stored value while there is no body. The kinematic and freeze setters
 * change only flags here.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/scene/Registry.h"

namespace engine {

namespace {
// Looked up afresh on each call, so no body pointer is kept that could outlive the world. Null
// without a running world, so callers must check.
btRigidBody* body(const RigidBody& rb) {
    physics::BulletWorld* w = physics::bullet_world();
    return w ? w->body_of(rb) : nullptr;
}
}  // namespace

void RigidBody::set_kinematic(bool on) { is_kinematic = on; }
void RigidBody::freeze_all() { frozen_ = true; }
void RigidBody::set_freeze_all(bool on) { frozen_ = on; }

Vec3 RigidBody::velocity() const {
    btRigidBody* b = body(*this);
    return b ? physics::from_bt(b->getLinearVelocity()) : pending_velocity_;
}

// A NaN or infinite component drops the whole call and leaves the earlier pending value. On a
// frozen, static or kinematic body only the pending value changes.
void RigidBody::set_velocity(Vec3 v) {
    if (!is_finite(v)) return;
    pending_velocity_ = v;
    if (btRigidBody* b = body(*this); b && !b->isStaticOrKinematicObject() && !frozen_) {
        b->setLinearVelocity(physics::to_bt(v));
        // Bullet skips sleeping bodies when it steps, so without the wake-up a resting body would
        // not start to move.
        b->activate(true);
    }
}

Vec3 RigidBody::angular_velocity() const {
    btRigidBody* b = body(*this);
    return b ? physics::from_bt(b->getAngularVelocity()) : pending_angular_velocity_;
}

void RigidBody::set_angular_velocity(Vec3 v) {
    if (!is_finite(v)) return;
    pending_angular_velocity_ = v;
    if (btRigidBody* b = body(*this); b && !b->isStaticOrKinematicObject() && !frozen_) {
        b->setAngularVelocity(physics::to_bt(v));
        b->activate(true);
    }
}

// Nothing is stored for later: a force given before the body exists is lost.
void RigidBody::add_force(Vec3 f) {
    if (!is_finite(f)) return;
    if (btRigidBody* b = body(*this); b && !b->isStaticOrKinematicObject()) {
        b->applyCentralForce(physics::to_bt(f));
        b->activate(true);
    }
}

REGISTER_COMPONENT(RigidBody) {
    t.field("mass", &RigidBody::mass).range(0.001, 1e6);
    t.field("is_kinematic", &RigidBody::is_kinematic);
    t.field("use_gravity", &RigidBody::use_gravity);
    t.field("freeze_rotation", &RigidBody::freeze_rotation);
    t.field("drag", &RigidBody::drag).range(0, 1);
    t.field("angular_drag", &RigidBody::angular_drag).range(0, 1);
    t.field("center_of_mass", &RigidBody::center_of_mass).range(-100, 100);
    t.op("freeze_all", &RigidBody::freeze_all);
}

}  // namespace engine
