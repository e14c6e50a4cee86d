/*
 * Reads the target's position afresh each frame as the orbit's centre; while none is set, every
 * frame logs an error.
 */
#include "controls/Rotate.h"

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

void Rotate::frame() {
    engine::GameObject* centre = target.get();
    if (!centre) {
        engine::log::error("Rotate: target is not set");
        return;
    }
    object().rotate_around(centre->position(), engine::kUp, 0.5f);
}

REGISTER_COMPONENT(Rotate) { t.field("target", &Rotate::target); }
