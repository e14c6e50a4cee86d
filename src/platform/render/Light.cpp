#include "platform/render/Light.h"

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Light) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
}

}  // namespace engine
