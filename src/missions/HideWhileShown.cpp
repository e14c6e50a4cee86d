#include "missions/HideWhileShown.h"

#include "platform/scene/Registry.h"

// The target may already be gone while the scene is torn down.
void HideWhileShown::on_enable() {
    if (auto* t = target.get()) t->set_active(false);
}

void HideWhileShown::on_disable() {
    if (auto* t = target.get()) t->set_active(true);
}

REGISTER_COMPONENT(HideWhileShown) { t.field("target", &HideWhileShown::target); }
