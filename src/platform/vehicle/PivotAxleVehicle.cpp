#include "platform/vehicle/PivotAxleVehicle.h"

#include <algorithm>

namespace engine::vehicle {

// Bullet has pushed each wheel's spring into the body by now; within the
// axle's swing the pin takes out the two springs' difference, and the tyres
// grip with the loads that are left.
void PivotAxleVehicle::share_axle_load(btScalar step) {
    const int n = getNumWheels();
    if (left_ < 0 || right_ < 0 || left_ >= n || right_ >= n || left_ == right_) return;
    btWheelInfo* pair[2] = {&m_wheelInfo[left_], &m_wheelInfo[right_]};
    // A wheel in the air has swung the axle against its stop: each spring holds on its own.
    if (!pair[0]->m_raycastInfo.m_isInContact || !pair[1]->m_raycastInfo.m_isInContact) return;
    btRigidBody* body = getRigidBody();
    const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
    // How much more the left spring is pressed than the right one, up to the stops.
    const btScalar tilt =
        std::clamp(pair[1]->m_raycastInfo.m_suspensionLength - pair[0]->m_raycastInfo.m_suspensionLength,
                   -swing_, swing_);
    const btScalar pin[2] = {-tilt / 2, tilt / 2};
    for (int i = 0; i < 2; ++i) {
        btWheelInfo& w = *pair[i];
        const btScalar pushed = std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce);
        const btScalar now = std::max(pushed + pin[i] * w.m_suspensionStiffness * mass, btScalar(0));
        body->applyImpulse(w.m_raycastInfo.m_contactNormalWS * (now - pushed) * step,
                           w.m_raycastInfo.m_contactPointWS - body->getCenterOfMassPosition());
        w.m_wheelsSuspensionForce = now;
    }
}

void PivotAxleVehicle::updateFriction(btScalar step) {
    share_axle_load(step);
    btRaycastVehicle::updateFriction(step);
}

}  // namespace engine::vehicle
