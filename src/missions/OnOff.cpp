#include "missions/OnOff.h"

#include "platform/scene/Registry.h"

void OnOff::on_enable() {
    // The vehicle may already be gone while its scene is torn down.
    if (auto* t = tractor.get()) t->set_active(true);
}

void OnOff::on_disable() {
    if (auto* t = tractor.get()) t->set_active(false);
}

REGISTER_COMPONENT(OnOff) { t.field("tractor", &OnOff::tractor).required(); }
