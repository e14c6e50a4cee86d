/*
 * Registers the image's colour, texture, corner radius, shadow and tap-blocking flag as named
 * fields of the component.
 */
#include "platform/ui/Image.h"

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Image) {
    t.field("color", &Image::color);
    t.field("texture", &Image::texture);
    t.field("radius", &Image::radius);
    t.field("shadow", &Image::shadow);
    t.field("raycast_target", &Image::raycast_target);
}

}  // namespace engine
