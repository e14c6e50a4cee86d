#pragma once
// Bullet's raycast vehicle on a VehicleController's body and wheels (platform
// code only). The physics service tells it when the body goes away.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

#include "platform/physics/BulletWorld.h"
#include "platform/vehicle/PivotAxleVehicle.h"

namespace engine {
class RigidBody;
class VehicleController;
class WheelCollider;
}  // namespace engine

namespace engine::vehicle {

// Wheel rays that pass through trigger volumes and the vehicle's own body.
// They test only the solid bodies around the vehicle (the ground among them),
// found with one box query at the first ray of a step.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    // After a step: bodies move, come and go; the next ray looks again.
    void forget_near() { near_valid_ = false; }

private:
    void gather_near();
    btDynamicsWorld& world_;
    const btCollisionObject* self_;
    std::vector<const btCollisionObject*> near_;
    btVector3 near_lo_{0, 0, 0}, near_hi_{0, 0, 0};
    bool near_valid_ = false;
};

class VehicleRig : public physics::Attachment, public physics::StepListener {
public:
    // Null when the body or the wheels are missing.
    static std::unique_ptr<VehicleRig> build(VehicleController& owner, RigidBody& body, btRigidBody* chassis);
    ~VehicleRig() override;

    btRigidBody* chassis() const { return chassis_; }
    RigidBody* body_component() const { return body_; }
    btRaycastVehicle* raycast_vehicle() const { return vehicle_.get(); }
    bool alive() const { return vehicle_ != nullptr; }
    size_t wheel_count() const { return wheels_.size(); }
    // While the body is kinematic the vehicle is taken out of the simulation.
    void set_running(bool on);
    // Per-step controls: steering in degrees per wheel, engine force and brake per wheel.
    void apply(const std::vector<float>& steer_degrees, const std::vector<float>& force,
               const std::vector<float>& brake_impulse);
    const std::vector<std::weak_ptr<WheelCollider>>& wheels() const { return wheels_; }
    float wheel_radius(size_t i) const;

    void body_gone(btRigidBody* body) override;
    void after_physics_step(double dt) override;

private:
    VehicleRig() = default;
    void add_wheels(const VehicleController& owner, btRaycastVehicle::btVehicleTuning tuning);
    void fit_pivot_axle(const VehicleController& owner, const std::vector<int>& steering);
    void release();
    VehicleController* owner_ = nullptr;
    btRigidBody* chassis_ = nullptr;
    RigidBody* body_ = nullptr;
    btDynamicsWorld* world_ = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<PivotAxleVehicle> vehicle_;
    std::vector<std::weak_ptr<WheelCollider>> wheels_;
    bool running_ = false;
};

}  // namespace engine::vehicle
