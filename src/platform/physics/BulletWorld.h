#pragma once
// The Bullet world behind the physics service, for the other platform packages
// (the vehicle package). Game code reaches physics through the components.
#include <btBulletDynamicsCommon.h>

#include "platform/math/Math.h"

namespace engine {
class GameObject;
class RigidBody;
}  // namespace engine

namespace engine::physics {

// Something built on a body (a vehicle, a joint). The service calls body_gone
// before it deletes that body; the attachment then removes its own Bullet
// objects from the world and forgets the body.
class Attachment {
public:
    virtual ~Attachment();
    virtual void body_gone(btRigidBody* body) = 0;
};

// Called after every physics step, before the contact reports.
class StepListener {
public:
    virtual ~StepListener();
    virtual void after_physics_step(double dt) = 0;
};

class BulletWorld {
public:
    virtual ~BulletWorld() = default;
    virtual btDiscreteDynamicsWorld& dynamics() = 0;
    // The body of an enabled RigidBody on an active object, built now if it is
    // still pending; null when there is none.
    virtual btRigidBody* body_of(const RigidBody& rb) = 0;
    // The scene object behind a Bullet object (every Bullet object carries one).
    virtual GameObject* object_of(const btCollisionObject* co) const = 0;
    virtual void attach(btRigidBody* body, Attachment* a) = 0;
    virtual void detach(Attachment* a) = 0;
    virtual void add_listener(StepListener* l) = 0;
    virtual void remove_listener(StepListener* l) = 0;
    // Turns a body (and, after the step, its object) without the teleport
    // rule, so its velocity stays.
    virtual void turn_body(const RigidBody& rb, Quat rotation) = 0;
    // A loose load that rests on a carrier rides with it: its shape and mass
    // join the carrier's body at the pose it has now, it meets trigger volumes
    // only, and its object follows the carrier, until it is freed (or code
    // moves it, or either body changes). False when either is no free body.
    virtual bool start_riding(const RigidBody& load, const RigidBody& carrier) = 0;
    // The riding load as a free body again, with the carrier's velocity at its point.
    virtual void stop_riding(const RigidBody& load) = 0;
    virtual bool riding(const RigidBody& load) const = 0;
};

// The running physics service's world; null when there is none.
BulletWorld* bullet_world();

// Collision groups: static scenery, dynamic bodies, kinematic bodies, fixed
// triggers, triggers carried by a moving body (which also meet scenery), and
// loads riding a carrier (which meet triggers only).
enum Group : int {
    kDynamic = 1,
    kStatic = 2,
    kKinematic = 4,
    kTrigger = 16,
    kCarriedTrigger = 32,
    kRider = 64
};

}  // namespace engine::physics
