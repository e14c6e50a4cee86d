/*
 * Scales two emitters each frame by shares worked out from the controller's speed and throttle and
 * from wheel contact. The full rates are read once at start and multiplied afresh each frame, so
 * the scaling does not build up; a rate set on an emitter later is overwritten.
 */
#include "platform/vehicle/DriveEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/vehicle/VehicleController.h"

namespace engine {

// At start, not at wake: code that adds the component sets the emitters
// after adding it.
void DriveEffects::start() {
    if (!dust || !exhaust) log::error("DriveEffects on " + object().path() + ": dust or exhaust is not set");
    if (dust) dust_rate_ = dust->rate;
    if (exhaust) exhaust_rate_ = exhaust->rate;
}

float DriveEffects::dust_share(float speed_kmh, bool grounded) const {
    if (!grounded) return 0;
    // The upper edge is kept above the lower one because smoothstep needs distinct edges; with 6
    // and 18, 12 km/h gives half the dust.
    return glm::smoothstep(dust_from_kmh, std::max(dust_full_kmh, dust_from_kmh + 0.1f),
                           std::fabs(speed_kmh));
}

float DriveEffects::exhaust_share(float throttle) const {
    // Half throttle at an idle share of 0.15 gives 0.15 + 0.85 * 0.5 = 0.575, in reverse too.
    return std::clamp(idle_share + (1 - idle_share) * std::fabs(throttle), 0.0f, 1.0f);
}

void DriveEffects::frame() {
    auto* car = object().get_component<VehicleController>();
    if (!car) return;
    bool grounded = false;
    // Looks at direct children only; one wheel in contact is enough.
    for (auto& child : object().children())
        if (auto* w = child->get_component<WheelCollider>(); w && w->is_grounded()) grounded = true;
    if (dust) dust->rate = dust_rate_ * dust_share(car->speed_kmh(), grounded);
    if (exhaust) exhaust->rate = exhaust_rate_ * exhaust_share(car->throttle());
}

REGISTER_COMPONENT(DriveEffects) {
    t.field("dust", &DriveEffects::dust);
    t.field("exhaust", &DriveEffects::exhaust);
    t.field("dust_from_kmh", &DriveEffects::dust_from_kmh);
    t.field("dust_full_kmh", &DriveEffects::dust_full_kmh);
    t.field("idle_share", &DriveEffects::idle_share);
}

}  // namespace engine
