/*
 * Runs a body as a Bullet raycast vehicle: the wheel components under an object are collected, a
 * Bullet wheel is hung at the place of each, and their rays are cast against a short list of
 * nearby bodies. Building ends with the vehicle added to the physics world as an action. Controls
 * then go in by wheel index, and after a step the forward speed and the wheels' ground contact
 * come back out. Bullet's wheels and the collected components share one index, so their order must
 * stay the same. When the body goes, the vehicle is dropped and later calls do nothing or give a
 * fallback.
 */
#include "platform/vehicle/VehicleRig.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace engine::vehicle {

namespace {

// Shortest spring length in metres, so a wheel with no suspension distance still has some travel.
constexpr float kMinRest = 0.05f;
constexpr float kGravity = 9.81f;
constexpr float kWheelReach = 3.0f;  // wheel rays end within this of the body's bounds

struct SkipSelf : btCollisionWorld::ClosestRayResultCallback {
    SkipSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Without this test a ray that starts inside the chassis could report the chassis itself
        // as the ground.
        if (proxy->m_clientObject == self) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
};

// What a wheel ray meets: solid bodies and scenery, not the vehicle itself.
SkipSelf wheel_ray(const btVector3& from, const btVector3& to, const btCollisionObject* self) {
    SkipSelf cb(from, to, self);
    cb.m_collisionFilterGroup = physics::kDynamic;
    cb.m_collisionFilterMask = physics::kDynamic | physics::kStatic | physics::kKinematic;
    return cb;
}

// Goes depth first, an object's own wheels before its children's, and that order becomes the wheel
// index. An inactive child cuts off its whole subtree. The pointers are weak, so the rig does not
// keep a destroyed wheel alive.
void collect_wheels(GameObject& o, std::vector<std::weak_ptr<WheelCollider>>& out) {
    for (auto* w : o.get_components<WheelCollider>())
        if (w->is_active_and_enabled())
            out.push_back(std::static_pointer_cast<WheelCollider>(w->shared_from_this()));
    for (auto& ch : o.children())
        if (ch->active_self()) collect_wheels(*ch, out);
}

}  // namespace

// Fills the candidate list with whatever passes the ray filter and overlaps the chassis bounds
// grown by kWheelReach: bounds of -1..1 on an axis become -4..4. The list holds raw pointers, so
// it must be forgotten after each step.
void WheelRaycaster::gather_near() {
    struct Gather : btBroadphaseAabbCallback {
        const SkipSelf& filter;
        std::vector<const btCollisionObject*>& out;
        Gather(const SkipSelf& f, std::vector<const btCollisionObject*>& o) : filter(f), out(o) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            // True keeps the broadphase query going to the next overlap.
            return true;
        }
    };
    self_->getCollisionShape()->getAabb(self_->getWorldTransform(), near_lo_, near_hi_);
    near_lo_ -= btVector3(kWheelReach, kWheelReach, kWheelReach);
    near_hi_ += btVector3(kWheelReach, kWheelReach, kWheelReach);
    near_.clear();
    // The end points don't matter here; the callback serves just for its collision filter.
    SkipSelf filter = wheel_ray(btVector3(0, 0, 0), btVector3(0, 0, 0), self_);
    Gather g(filter, near_);
    world_.getBroadphase()->aabbTest(near_lo_, near_hi_, g);
    near_valid_ = true;
}

// Bullet calls this for a wheel's ray and takes null as no ground. The callback keeps the closest
// hit over all the candidates tested, so their order has no effect.
void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SkipSelf cb = wheel_ray(from, to, self_);
    if (!near_valid_) gather_near();
    btVector3 lo = from, hi = from;
    lo.setMin(to), hi.setMax(to);
    // A point passed as both corners makes this a containment test. With both corners of the ray's
    // box inside the gathered box, no body the ray could meet is absent from the list.
    if (TestAabbAgainstAabb2(lo, lo, near_lo_, near_hi_) &&
        TestAabbAgainstAabb2(hi, hi, near_lo_, near_hi_)) {
        btTransform a(btMatrix3x3::getIdentity(), from), b(btMatrix3x3::getIdentity(), to);
        for (const btCollisionObject* co : near_) {
            const btBroadphaseProxy* p = co->getBroadphaseHandle();
            // A cheap box test first, so the exact shape test runs just for bodies near the ray.
            if (!p || !TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax)) continue;
            btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(co), co->getCollisionShape(),
                                            co->getWorldTransform(), cb);
        }
    } else {
        world_.rayTest(from, to, cb);  // a wheel out beyond the box: the whole world
    }
    if (!cb.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    // Share of the ray at which it hit. Bullet gets the spring length from it: a 0.8 m ray (rest
    // 0.3, radius 0.5) hit at 0.75 gives 0.6 - 0.5 = 0.1 m.
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

// The raycaster is made before the vehicle that points to it, and the wheels are added before the
// suspension is reset and the action starts.
std::unique_ptr<VehicleRig> VehicleRig::build(VehicleController& owner, RigidBody& body,
                                              btRigidBody* chassis) {
    physics::BulletWorld* bw = physics::bullet_world();
    if (!bw || !chassis) return nullptr;
    std::unique_ptr<VehicleRig> rig(new VehicleRig());
    collect_wheels(owner.object(), rig->wheels_);
    if (rig->wheels_.empty()) return nullptr;
    rig->owner_ = &owner;
    rig->chassis_ = chassis;
    rig->body_ = &body;
    rig->world_ = &bw->dynamics();
    rig->raycaster_ = std::make_unique<WheelRaycaster>(bw->dynamics(), chassis);

    // A body with no inverse mass (static or kinematic) has no mass to read, so 1000 kg stands in
    // for the force limit below.
    float mass = chassis->getInvMass() > 0 ? 1.0f / float(chassis->getInvMass()) : 1000.0f;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = std::max(owner.suspension_stiffness, 1.0f);
    // One wheel may push with up to four times the vehicle's weight: 1500 kg gives 58860 N.
    tuning.m_maxSuspensionForce = mass * kGravity * 4.0f;
    rig->vehicle_ = std::make_unique<PivotAxleVehicle>(tuning, chassis, rig->raycaster_.get());
    // Axis indices for right, up and forward: x, y and z.
    rig->vehicle_->setCoordinateSystem(0, 1, 2);
    // A sleeping body would not answer to the engine, so the chassis is kept awake.
    chassis->setActivationState(DISABLE_DEACTIVATION);

    rig->add_wheels(owner, tuning);
    rig->vehicle_->resetSuspension();
    bw->attach(chassis, rig.get());
    bw->add_listener(rig.get());
    rig->set_running(true);
    return rig;
}

// Each wheel hangs from its mount on its spring; a tyre's grip and spring are its shares of the vehicle's.
void VehicleRig::add_wheels(const VehicleController& owner, btRaycastVehicle::btVehicleTuning tuning) {
    // Kept apart because the loop overwrites the tuning. With a base of 20 and springs of 1.5 and
    // 1, the wheels get 30 and 20; read back from the tuning, the second would get 30.
    const float stiffness = tuning.m_suspensionStiffness;
    btTransform to_chassis = chassis_->getWorldTransform().inverse();
    btVector3 up = chassis_->getWorldTransform().getBasis() * btVector3(0, 1, 0);
    std::vector<int> steering;
    for (auto& w : wheels_) {
        auto wc = w.lock();
        float rest = std::max(wc->suspension_distance, kMinRest);
        float radius = std::max(wc->radius, 0.05f);
        // Bullet takes the travel in centimetres: a rest of 0.3 m gives 30.
        tuning.m_maxSuspensionTravelCm = rest * 100.0f;
        tuning.m_frictionSlip = std::max(owner.wheel_friction * wc->grip, 0.0f);
        tuning.m_suspensionStiffness = stiffness * std::max(wc->spring, 0.01f);
        // Damping follows the root of the stiffness, so a stiffer spring keeps the same damping
        // ratio. A stiffness of 16 gives 2 for compression and 2.8 for rebound.
        tuning.m_suspensionCompression = 0.5f * std::sqrt(tuning.m_suspensionStiffness);
        tuning.m_suspensionDamping = 0.7f * std::sqrt(tuning.m_suspensionStiffness);
        // Read before addWheel, the wheel count is the index this wheel is about to get.
        if (wc->steer) steering.push_back(vehicle_->getNumWheels());
        // The mount sits one rest length above the wheel's object, so a spring at rest puts the
        // wheel's centre where the object is. An object at height 0.5 with a rest of 0.3 is
        // mounted at 0.8.
        btVector3 mount = to_chassis * (physics::to_bt(wc->object().position()) + up * rest);
        btWheelInfo& info = vehicle_->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest, radius,
                                               tuning, wc->steer);
        info.m_rollInfluence = std::clamp(owner.roll_influence, 0.0f, 1.0f);
    }
    if (owner.pivot_front_axle) fit_pivot_axle(owner, steering);
}

// The steering wheels on the front axle's pin.
void VehicleRig::fit_pivot_axle(const VehicleController& owner, const std::vector<int>& steering) {
    // The pin joins exactly one pair. With another count the vehicle still runs, its wheels sprung
    // independently.
    if (steering.size() != 2) {
        log::error("VehicleController on " + owner.object().where() +
                   ": a pivoting front axle needs two steering wheels, not " +
                   std::to_string(steering.size()));
        return;
    }
    // The springs' difference at the stops: the track times the swing's sine.
    const btVector3 track = vehicle_->getWheelInfo(steering[0]).m_chassisConnectionPointCS -
                            vehicle_->getWheelInfo(steering[1]).m_chassisConnectionPointCS;
    // The stop is held to 0..45 degrees. A 1.5 m track with a 10 degree stop gives 1.5 * 0.174,
    // about 0.26 m between the two springs.
    const float swing = std::sin(std::clamp(owner.pivot_stop_degrees, 0.0f, 45.0f) * 3.14159265f / 180.0f);
    vehicle_->set_pivot_axle(steering[0], steering[1], btScalar(track.length() * swing));
}

VehicleRig::~VehicleRig() { release(); }

// The action leaves the world before the vehicle is destroyed, or the world would step a dead
// pointer. A second call finds no vehicle and changes nothing.
void VehicleRig::release() {
    set_running(false);
    vehicle_.reset();
    chassis_ = nullptr;
    body_ = nullptr;
}

void VehicleRig::set_running(bool on) {
    // Skipping an unchanged state keeps the action from being added twice.
    if (!vehicle_ || on == running_) return;
    running_ = on;
    if (on)
        world_->addAction(vehicle_.get());
    else
        world_->removeAction(vehicle_.get());
}

void VehicleRig::body_gone(btRigidBody* body) {
    if (body == chassis_) release();
}

// Gives 0.5 for an index out of range or once the vehicle is released.
float VehicleRig::wheel_radius(size_t i) const {
    return vehicle_ && int(i) < vehicle_->getNumWheels()
               ? float(vehicle_->getWheelInfo(int(i)).m_wheelsRadius)
               : 0.5f;
}

// The length of `force` bounds the loop, so the other two lists must be at least as long as the
// wheels it covers.
void VehicleRig::apply(const std::vector<float>& steer_degrees, const std::vector<float>& force,
                       const std::vector<float>& brake_impulse) {
    if (!vehicle_) return;
    for (int i = 0; i < vehicle_->getNumWheels() && size_t(i) < force.size(); ++i) {
        vehicle_->setSteeringValue(btScalar(steer_degrees[i] * 3.14159265f / 180.0f), i);
        vehicle_->applyEngineForce(force[i], i);
        vehicle_->setBrake(brake_impulse[i], i);
    }
}

void VehicleRig::after_physics_step(double) {
    // Comes before the early return, so the stale body list is dropped even while the vehicle is
    // out of the simulation.
    if (raycaster_) raycaster_->forget_near();
    if (!vehicle_ || !owner_ || !chassis_ || !running_) return;
    btVector3 fwd = chassis_->getWorldTransform().getBasis() * btVector3(0, 0, 1);
    // Just the part of the velocity along the body's nose counts: 10 m/s ahead reads 36, reversing
    // reads negative, a sideways slide adds nothing.
    owner_->speed_kmh_ = float(chassis_->getLinearVelocity().dot(fwd)) * 3.6f;
    for (int i = 0; i < vehicle_->getNumWheels() && size_t(i) < wheels_.size(); ++i)
        if (auto wc = wheels_[i].lock())
            wc->set_grounded(vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact);
}

}  // namespace engine::vehicle
