#pragma once
// Bullet's raycast vehicle with a tractor's front axle (platform code only):
// the axle swings on a pin in its middle, so its two wheels share the load
// and only the rear tyres hold the body up against a roll, until the axle
// reaches its stops and its springs take a share again. The body leans out
// of a turn on the rear tyres, and a bump under one front wheel tips the
// axle, not the tractor.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace engine::vehicle {

class PivotAxleVehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    // The two wheels on the pin, by index, and how far (metres of spring,
    // one against the other) the axle swings before its stops; without them
    // each wheel has its own spring.
    void set_pivot_axle(int left, int right, btScalar swing) { left_ = left, right_ = right, swing_ = swing; }
    void updateFriction(btScalar step) override;

private:
    void share_axle_load(btScalar step);
    int left_ = -1, right_ = -1;
    btScalar swing_ = 0;
};

}  // namespace engine::vehicle
