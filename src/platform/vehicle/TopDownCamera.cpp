/*
 * Works out the camera's place from the target's position and a stored yaw, then aims it at the
 * target. That yaw snaps on the first placement after enabling and is eased afterwards.
 */
#include "platform/vehicle/TopDownCamera.h"

#include <cmath>

#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "platform/vehicle/Heading.h"

namespace engine {

void TopDownCamera::on_enable() { placed_ = false; }

void TopDownCamera::late_frame() {
    GameObject* t = target ? target.get() : object().parent();
    if (!t) return;
    float yaw = follow_heading ? vehicle::heading_of(*t, 0.0f) : 0.0f;
    // Smoothing would carry a non-finite yaw on forever, so such a value is replaced outright.
    if (!placed_ || !follow_heading || !std::isfinite(yaw_))
        yaw_ = yaw;
    else
        yaw_ = vehicle::trail_heading(yaw_, yaw, heading_smoothing, float(time::delta()));
    Vec3 at = t->position();
    Vec3 pos = at - vehicle::heading_direction(yaw_) * back + kUp * height;
    // Leaving before the move keeps the last good pose.
    if (!is_finite(pos)) return;
    object().set_position(pos);
    object().look_at(at);
    placed_ = true;
}

REGISTER_COMPONENT(TopDownCamera) {
    t.field("target", &TopDownCamera::target);
    t.field("height", &TopDownCamera::height);
    t.field("back", &TopDownCamera::back);
    t.field("follow_heading", &TopDownCamera::follow_heading);
    t.field("heading_smoothing", &TopDownCamera::heading_smoothing);
}

}  // namespace engine
