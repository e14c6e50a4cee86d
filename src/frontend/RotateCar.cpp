/*
 * Turns the object in place: the pivot is its own position, so only its orientation changes.
 */
#include "frontend/RotateCar.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

void RotateCar::frame() {
    engine::GameObject& self = object();
    self.rotate_around(self.position(), engine::kUp, 1.0f);
}

REGISTER_COMPONENT(RotateCar) {}
