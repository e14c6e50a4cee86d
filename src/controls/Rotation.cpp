/*
 * Turns its object towards the Ambulance, then moves it along the orbit by an angle scaled to the
 * frame time.
 */
#include "controls/Rotation.h"

#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

// Without an Ambulance the frame is skipped.
void Rotation::frame() {
    engine::GameObject* centre = Ambulance.get();
    if (!centre) return;
    engine::GameObject& self = object();
    self.look_at(centre->position());
    // A frame of 0.02 s gives 0.5 degrees.
    self.rotate_around(centre->position(), engine::kUp, 25.0f * static_cast<float>(engine::time::delta()));
}

REGISTER_COMPONENT(Rotation) { t.field("Ambulance", &Rotation::Ambulance); }
