#pragma once
// The Bullet world behind the physics service, for the other platform packages
// (the vehicle package). Game code reaches physics through the components.
#include <btBulletDynamicsCommon.h>

#include <memory>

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

// A rule that welds loose loads into the bodies they rest on (the vehicle
// package's cargo riding). The service tells it of every step and of every
// change to a body; it acts on bodies through the world.
class RideRule {
public:
    virtual ~RideRule();
    // Before the step: a rider's weight turns its carrier.
    virtual void before_step() = 0;
    // Riders where their carriers are: all of them after code moved bodies,
    // those of `body` after the step wrote it back.
    virtual void place_all() = 0;
    virtual void placed(btRigidBody* body) = 0;
    // `body` rides no more (code moved or turned it); with `riders_too` its
    // own riders go free as well (its settings or its shape changed).
    virtual void release(btRigidBody* body, bool riders_too) = 0;
    // `body` is about to go: its shapes leave its carrier, its riders go free.
    virtual void body_leaving(btRigidBody* body) = 0;
    virtual bool carries(const btRigidBody* body) const = 0;
    // The body that child shape `child` of `body` belongs to: a rider's when
    // it rides `body`, else `body`.
    virtual btRigidBody* part_at(btRigidBody* body, int child) const = 0;
};

// What a rule built on a RigidBody's body needs to know of it.
struct BodyFacts {
    btRigidBody* body = nullptr;
    GameObject* object = nullptr;
    btCompoundShape* shape = nullptr;  // null when the body's shape is no compound
    float mass = 0;                    // as its settings ask, whatever it carries
    btVector3 inertia{0, 0, 0};        // of its own shape
    btTransform object_to_body = btTransform::getIdentity();
    bool free = false;  // dynamic, not frozen, not carried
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
    // The riding rule, owned by the world from now on; null while none is set.
    virtual void set_ride_rule(std::unique_ptr<RideRule> rule) = 0;
    virtual RideRule* ride_rule() const = 0;
    // The facts of a RigidBody's built body (none built yet: false), or of a body.
    virtual bool facts(const RigidBody& rb, BodyFacts& out) const = 0;
    virtual bool facts(const btRigidBody* body, BodyFacts& out) const = 0;
    // The body carried by another: kinematic, weightless, meeting trigger
    // volumes only, and left alone by the step and the write-back.
    virtual void carry(btRigidBody* body) = 0;
    // A carried body free again at `pose`, with its own settings; its
    // velocities are the rule's to give.
    virtual void set_free(btRigidBody* body, const btTransform& pose) = 0;
    // The body's object to where the body is at `pose`, as the step writes it back.
    virtual void pose_object(btRigidBody* body, const btTransform& pose) = 0;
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
