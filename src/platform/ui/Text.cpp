/*
 * Registers the text label's fields by name for the type registry; it does no layout or drawing
 * itself.
 */
#include "platform/ui/Text.h"

#include "platform/scene/Registry.h"
#include "platform/ui/Font.h"

namespace engine {

REGISTER_COMPONENT(Text) {
    t.field("text", &Text::text);
    t.field("font", &Text::font);
    t.field("size", &Text::size);
    t.field("color", &Text::color);
    t.field("align", &Text::align);
    t.field("shadow", &Text::shadow);
}

}  // namespace engine
