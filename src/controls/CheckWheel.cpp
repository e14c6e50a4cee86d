#include "controls/CheckWheel.h"

#include "platform/scene/Registry.h"

// With one wheel down, or both up but not above pos, the camera keeps its state.
void CheckWheel::fixed_step() {
    isGroundedLF = WheelLF->is_grounded();
    isGroundedRF = WheelRf->is_grounded();
    if (!isGroundedLF && !isGroundedRF && object().position().y > pos)
        Camera->set_active(true);
    else if (isGroundedLF && isGroundedRF)
        Camera->set_active(false);
}

REGISTER_COMPONENT(CheckWheel) {
    t.field("WheelLF", &CheckWheel::WheelLF).required();
    t.field("WheelRf", &CheckWheel::WheelRf).required();
    t.field("isGroundedLF", &CheckWheel::isGroundedLF);
    t.field("isGroundedRF", &CheckWheel::isGroundedRF);
    t.field("Camera", &CheckWheel::Camera);
    t.field("pos", &CheckWheel::pos);
}
