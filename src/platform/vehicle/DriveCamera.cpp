/*
 * Registers the camera distance and height by name as DriveCamera fields.
 */
#include "platform/vehicle/DriveCamera.h"

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(DriveCamera) {
    t.field("distance", &DriveCamera::distance);
    t.field("height", &DriveCamera::height);
}

}  // namespace engine
