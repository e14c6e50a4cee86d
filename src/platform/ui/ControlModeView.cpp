#include "platform/ui/ControlModeView.h"

#include "platform/scene/Registry.h"
#include "platform/vehicle/ControlMode.h"

namespace engine {

REGISTER_COMPONENT(ControlModeView) {
    t.field("buttons", &ControlModeView::buttons);
    t.field("tilt", &ControlModeView::tilt);
    t.field("wheel", &ControlModeView::wheel);
}

namespace {

void show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get(); o && o->active_self() != on) o->set_active(on);
}

}  // namespace

void ControlModeView::apply() {
    int mode = vehicle::control_mode();
    show(buttons, mode == vehicle::TouchButtons);
    show(tilt, mode == vehicle::Tilt);
    show(wheel, mode == vehicle::SteeringWheel);
}

}  // namespace engine
