/*
 * Registers the four follow distances and heights by name as component fields; no other logic runs
 * here.
 */
#include "platform/vehicle/DriveCamera.h"

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(DriveCamera) {
    t.field("distance", &DriveCamera::distance);
    t.field("height", &DriveCamera::height);
    t.field("towing_distance", &DriveCamera::towing_distance);
    t.field("towing_height", &DriveCamera::towing_height);
}

}  // namespace engine
