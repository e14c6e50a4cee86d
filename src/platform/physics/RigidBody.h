#pragma once
// Rigid body of a scene object (contract shared with game code).
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

namespace physics {
class PhysicsService;
}

class RigidBody : public Component {
public:
    float mass = 1.0f;
    bool is_kinematic = false;
    bool use_gravity = true;
    bool freeze_rotation = false;  // keeps the body upright (characters)
    float drag = 0.0f;             // linear damping, 0..1
    float angular_drag = 0.05f;    // angular damping, 0..1
    Vec3 center_of_mass{0, 0, 0};  // in the object's frame

    void set_kinematic(bool on);
    // Freezes all three positions and all three rotations.
    void freeze_all();
    void set_freeze_all(bool on);
    bool frozen() const { return frozen_; }
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 v);
    void add_force(Vec3 f);

protected:
    bool frozen_ = false;
    // Velocities asked for before the body exists; applied when it is built.
    Vec3 pending_velocity_{0, 0, 0};
    Vec3 pending_angular_velocity_{0, 0, 0};
    friend class physics::PhysicsService;
};

}  // namespace engine
