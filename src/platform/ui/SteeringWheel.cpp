/*
 * Turns a pointer's motion around the wheel's centre into an angle and publishes it as a touch
 * share. Each move adds the change since the previous event, so grabbing the rim never makes the
 * wheel jump; once let go, frame() winds the angle back to zero.
 */
#include "platform/ui/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "platform/ui/TouchInput.h"

namespace engine {

REGISTER_COMPONENT(SteeringWheel) {
    t.field("max_angle", &SteeringWheel::max_angle);
    t.field("return_speed", &SteeringWheel::return_speed);
    t.field("color", &SteeringWheel::color);
}

namespace {

// Degrees clockwise on screen (y points down) from the centre to the pointer.
float pointer_angle(Vec2 pos, const ui::Rect& rect) {
    Vec2 d = pos - rect.center();
    return glm::degrees(std::atan2(d.y, d.x));
}

// Brings a difference of angles into -180..180, so crossing the atan2 seam stays a small turn:
// from 170 to -170 the raw -340 becomes 20.
float wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

SteeringWheel::~SteeringWheel() { ui::clear_touch_share(this); }

void SteeringWheel::publish() {
    // A wheel at rest withdraws its share instead of publishing zero, so it does not keep the
    // touch source alive.
    if (angle_ == 0 && !held_) {
        ui::clear_touch_share(this);
        return;
    }
    vehicle::DriveInput share;
    share.steer = steer();
    ui::set_touch_share(this, share);
}

float SteeringWheel::steer() const {
    if (!(max_angle > 0)) return 0;
    return std::clamp(angle_ / max_angle, -1.0f, 1.0f);
}

void SteeringWheel::pointer_down(Vec2 pos, const ui::Rect& rect) {
    held_ = true;
    grip_ = pointer_angle(pos, rect);
    publish();
}

void SteeringWheel::pointer_move(Vec2 pos, const ui::Rect& rect) {
    if (!held_) return;
    // A finger on the hub has no meaningful angle.
    Vec2 d = pos - rect.center();
    if (glm::length(d) < std::min(rect.w, rect.h) * 0.08f) return;
    float a = pointer_angle(pos, rect);
    float limit = std::max(max_angle, 0.0f);
    // The sum is clamped but grip_ still follows the pointer, so turning back from the limit acts
    // at once.
    angle_ = std::clamp(angle_ + wrap180(a - grip_), -limit, limit);
    grip_ = a;
    publish();
}

void SteeringWheel::pointer_up(Vec2, const ui::Rect&, bool) {
    held_ = false;
    publish();
}

void SteeringWheel::pointer_cancel() {
    held_ = false;
    publish();
}

void SteeringWheel::frame() {
    if (held_ || angle_ == 0) return;
    // Real seconds: the wheel springs back the same in slow motion.
    float step = std::max(return_speed, 0.0f) * float(time::unscaled_delta());
    // The last step lands on exactly zero, which publish() tests for: with a step of 6, 10 goes to
    // 4, then 0.
    angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
    publish();
}

void SteeringWheel::on_disable() {
    held_ = false;
    angle_ = 0;
    publish();
}

}  // namespace engine
