/*
 * Copies a wheel object's local rotation onto this part every frame; while no wheel is set, the
 * part stays put and one error is logged.
 */
#include "platform/vehicle/TurnWith.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

namespace engine {

void TurnWith::frame() {
    if (!wheel) {
        if (!warned_) log::error("TurnWith on " + object().path() + ": wheel is not set");
        warned_ = true;
        return;
    }
    object().set_local_rotation(wheel->local_rotation());
}

REGISTER_COMPONENT(TurnWith) { t.field("wheel", &TurnWith::wheel); }

}  // namespace engine
