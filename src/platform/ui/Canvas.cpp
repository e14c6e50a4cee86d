/*
 * Registers the canvas's sort order and reference size as named fields of the component.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Canvas) {
    t.field("sort_order", &Canvas::sort_order);
    t.field("reference_width", &Canvas::reference_width);
    t.field("reference_height", &Canvas::reference_height);
}

}  // namespace engine
