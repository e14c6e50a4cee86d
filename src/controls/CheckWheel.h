#pragma once
// The airborne camera: on while both tracked wheels are off the ground above
// a height, off once both are on the ground again.
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class CheckWheel : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> WheelLF;
    engine::Ref<engine::WheelCollider> WheelRf;
    bool isGroundedLF = false;
    bool isGroundedRF = false;
    engine::Ref<engine::GameObject> Camera;
    float pos = 0;

    void fixed_step() override;
};
