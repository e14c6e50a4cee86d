#include "frontend/TurntableShowcase.h"

#include "platform/scene/Registry.h"
#include "progress/SavedProgress.h"

void TurntableShowcase::start() { show(turntable_free()); }

void TurntableShowcase::frame() {
    const bool free = turntable_free();
    if (free != shown_) show(free);
}

bool TurntableShowcase::turntable_free() const {
    if (picker && picker->active_in_hierarchy()) return false;
    for (const auto& c : picker_cars)
        if (c && c->active_self()) return false;
    return true;
}

// The choice changes only in the picker, so it is read as the copy comes back.
// A saved choice outside the list shows the first tractor.
void TurntableShowcase::show(bool on) {
    shown_ = on;
    int chosen = SavedProgress::car_no();
    if (chosen < 0 || chosen >= static_cast<int>(cars.size())) chosen = 0;
    for (size_t i = 0; i < cars.size(); ++i)
        if (cars[i]) cars[i]->set_active(on && static_cast<int>(i) == chosen);
}

REGISTER_COMPONENT(TurntableShowcase) {
    t.field("cars", &TurntableShowcase::cars);
    t.field("picker_cars", &TurntableShowcase::picker_cars);
    t.field("picker", &TurntableShowcase::picker);
}
