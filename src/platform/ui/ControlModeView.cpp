/*
 * Works out from the walker and the control mode which widget groups should be active, remembering
 * nothing between calls.
 */
#include "platform/ui/ControlModeView.h"

#include "platform/scene/Registry.h"
#include "platform/vehicle/ControlMode.h"
#include "platform/vehicle/Teleport.h"

namespace engine {

REGISTER_COMPONENT(ControlModeView) {
    t.field("buttons", &ControlModeView::buttons);
    t.field("tilt", &ControlModeView::tilt);
    t.field("wheel", &ControlModeView::wheel);
    t.field("pedals", &ControlModeView::pedals);
}

namespace {

// An empty reference is skipped. Comparing with the current state first keeps set_active to real
// changes, although apply runs every frame.
void show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get(); o && o->active_self() != on) o->set_active(on);
}

}  // namespace

void ControlModeView::apply() {
    const bool driving = vehicle::player_walker() == nullptr;
    const int mode = vehicle::control_mode();
    show(buttons, driving && mode == vehicle::TouchButtons);
    show(tilt, driving && mode == vehicle::Tilt);
    show(wheel, driving && mode == vehicle::SteeringWheel);
    show(pedals, driving);
}

}  // namespace engine
