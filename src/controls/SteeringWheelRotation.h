#pragma once
// Rolls the steering-wheel model by the steering amount and gives the front
// wheels a share of it as their yaw.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class SteeringWheelRotation : public engine::Behaviour {
public:
    float steeringWheelRotationAmount = 0;
    float wheelRotationDampening = 0.5f;
    engine::Ref<engine::GameObject> frontLeftWheel;
    engine::Ref<engine::GameObject> frontRightWheel;

    void frame() override;
    // Bound to a steering control's value: the scene supplies the amount.
    void SetAmount(float degrees);
};
