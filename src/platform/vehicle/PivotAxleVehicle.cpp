#include "platform/vehicle/PivotAxleVehicle.h"

#include <algorithm>

namespace engine::vehicle {

// Bullet has pushed each wheel's spring into the body by now; the pin evens
// the two pushes out, and the tyres grip with the shared load.
void PivotAxleVehicle::share_axle_load(btScalar step) {
    const int n = getNumWheels();
    if (left_ < 0 || right_ < 0 || left_ >= n || right_ >= n || left_ == right_) return;
    btWheelInfo* pair[2] = {&m_wheelInfo[left_], &m_wheelInfo[right_]};
    // A wheel in the air has swung the axle against its stop: each spring holds on its own.
    if (!pair[0]->m_raycastInfo.m_isInContact || !pair[1]->m_raycastInfo.m_isInContact) return;
    btScalar pushed[2];
    for (int i = 0; i < 2; ++i)
        pushed[i] = std::min(pair[i]->m_wheelsSuspensionForce, pair[i]->m_maxSuspensionForce);
    const btScalar shared = (pushed[0] + pushed[1]) / 2;
    btRigidBody* body = getRigidBody();
    for (int i = 0; i < 2; ++i) {
        const btWheelInfo::RaycastInfo& ray = pair[i]->m_raycastInfo;
        body->applyImpulse(ray.m_contactNormalWS * (shared - pushed[i]) * step,
                           ray.m_contactPointWS - body->getCenterOfMassPosition());
        pair[i]->m_wheelsSuspensionForce = shared;
    }
}

void PivotAxleVehicle::updateFriction(btScalar step) {
    share_axle_load(step);
    btRaycastVehicle::updateFriction(step);
}

}  // namespace engine::vehicle
