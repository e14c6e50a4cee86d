#pragma once
// Rigid body of a scene object (contract shared with game code).
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class RigidBody : public Component {
public:
    float mass = 1.0f;
    bool is_kinematic = false;
    bool use_gravity = true;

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
};

}  // namespace engine
