#include "platform/vehicle/TopDownCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

namespace engine {

void TopDownCamera::on_enable() { placed_ = false; }

void TopDownCamera::late_frame() {
    GameObject* t = target ? target.get() : object().parent();
    if (!t) return;
    Vec3 fwd = t->forward();
    float yaw = follow_heading && std::hypot(fwd.x, fwd.z) > 1e-4f ? std::atan2(fwd.x, fwd.z) : 0.0f;
    if (!placed_ || !follow_heading || !std::isfinite(yaw_)) {
        yaw_ = yaw;
    } else {
        float k = 1.0f - std::exp(-std::max(heading_smoothing, 0.0f) * float(time::delta()));
        yaw_ += std::remainder(yaw - yaw_, 2.0f * float(M_PI)) * k;
    }
    Vec3 at = t->position();
    Vec3 pos = at - Vec3(std::sin(yaw_), 0, std::cos(yaw_)) * back + kUp * height;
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
