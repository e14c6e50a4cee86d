/*
 * Scales each step by the frame's time, so the speed does not follow the frame rate: 100 over 0.02
 * s turns 2 degrees.
 */
#include "controls/WheelRotation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

void WheelRotation::frame() {
    if (!Flag) return;
    object().rotate(engine::kRight, rotspeed * static_cast<float>(engine::time::delta()));
}

REGISTER_COMPONENT(WheelRotation) {
    t.field("rotspeed", &WheelRotation::rotspeed);
    t.static_field("Flag", &WheelRotation::Flag);
}
