/*
 * Adds up what the held on-screen controls ask for and passes the total on as the touch source of
 * the drive input. Each control's latest share sits in a map keyed by its address, which serves
 * only as an identity and is not dereferenced. Changing the map republishes the whole sum, so no
 * running total can drift.
 */
#include "platform/ui/TouchInput.h"

#include <algorithm>
#include <map>

#include "platform/core/EngineContext.h"

namespace engine::ui {

namespace {

struct Shares {
    std::map<const void*, vehicle::DriveInput> by_control;
};
std::map<const void*, vehicle::DriveInput>& shares() {
    return EngineContext::current().state<Shares>().by_control;
}

void publish() {
    auto& all = shares();
    // With no shares left the source is cleared, not set to a neutral input.
    if (all.empty()) {
        vehicle::clear_input(vehicle::InputSource::Touch);
        return;
    }
    vehicle::DriveInput sum;
    for (auto& [key, s] : all) {
        sum.throttle += s.throttle;
        sum.steer += s.steer;
        sum.brake += s.brake;
        sum.hard_pedal = sum.hard_pedal || s.hard_pedal;
        sum.walk += s.walk;
    }
    // Clamped after adding, so opposite shares cancel: gas 1 and brake -1 give throttle 0, while
    // steering of -0.6 and -1 gives -1.6, held to -1.
    sum.throttle = std::clamp(sum.throttle, -1.0f, 1.0f);
    sum.steer = std::clamp(sum.steer, -1.0f, 1.0f);
    sum.brake = std::clamp(sum.brake, 0.0f, 1.0f);
    sum.walk = glm::clamp(sum.walk, Vec2(-1), Vec2(1));
    vehicle::set_input(vehicle::InputSource::Touch, sum);
}

}  // namespace

bool is_touch_action(const std::string& a) {
    return a == "left" || a == "right" || a == "gas" || a == "brake" || a == "handbrake";
}

// An unknown action returns the default input unchanged.
vehicle::DriveInput touch_action_input(const std::string& a) {
    vehicle::DriveInput in;
    if (a == "left")
        in.steer = -1;
    else if (a == "right")
        in.steer = 1;
    else if (a == "gas")
        in.throttle = 1;
    else if (a == "brake")
        in.throttle = -1, in.hard_pedal = true;
    else if (a == "handbrake")
        in.brake = 1;
    return in;
}

void set_touch_share(const void* control, const vehicle::DriveInput& share) {
    shares()[control] = share;
    publish();
}

void clear_touch_share(const void* control) {
    // Clearing a control that has no share publishes nothing, so repeated calls are harmless.
    if (shares().erase(control)) publish();
}

void clear_touch_shares() {
    shares().clear();
    publish();
}

}  // namespace engine::ui
