#pragma once
// Headings for the cameras that trail a vehicle: radians about +y, 0 along +z.
#include "platform/math/Math.h"

namespace engine {
class GameObject;
}

namespace engine::vehicle {

// The heading `o` faces, or `otherwise` while it points straight up or down.
float heading_of(const GameObject& o, float otherwise);
// `current` turned toward `target` the short way round, by the share that
// smoothing `per_second` gives over `dt` seconds.
float trail_heading(float current, float target, float per_second, float dt);
// The level unit vector along `heading`.
Vec3 heading_direction(float heading);

}  // namespace engine::vehicle
