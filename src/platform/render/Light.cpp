/*
 * Registers the Light component, pairing a text name with each of its five public settings.
 */
#include "platform/render/Light.h"

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Light) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("spot", &Light::spot);
    t.field("range", &Light::range);
    t.field("spot_angle", &Light::spot_angle);
}

}  // namespace engine
