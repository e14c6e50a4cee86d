#pragma once
// Bullet's raycast vehicle with a tractor's front axle (platform code only):
// the axle swings on a pin in its middle, so its two wheels always share the
// load and only the rear tyres hold the body up against a roll. The body
// leans out of a turn on the rear tyres, and a bump under one front wheel
// tips the axle, not the tractor.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace engine::vehicle {

class PivotAxleVehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    // The two wheels on the pin, by index; without them each wheel has its own spring.
    void set_pivot_axle(int left, int right) { left_ = left, right_ = right; }
    void updateFriction(btScalar step) override;

private:
    void share_axle_load(btScalar step);
    int left_ = -1, right_ = -1;
};

}  // namespace engine::vehicle
