/*
 * Turns a drag into a walk vector and publishes it as this joystick's touch share, which is
 * withdrawn on release, disabling and destruction.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/scene/Registry.h"
#include "platform/ui/TouchInput.h"

namespace engine {

REGISTER_COMPONENT(Joystick) { t.field("color", &Joystick::color); }

// The share is keyed by this object's address, so it must not outlive it.
Joystick::~Joystick() { ui::clear_touch_share(this); }

void Joystick::pointer_down(Vec2 pos, const ui::Rect& rect) {
    held_ = true;
    pointer_move(pos, rect);
}

void Joystick::pointer_move(Vec2 pos, const ui::Rect& rect) {
    if (!held_) return;
    float radius = std::min(rect.w, rect.h) * 0.5f;
    if (radius <= 0) return;
    Vec2 d = (pos - rect.center()) / radius;
    float len = glm::length(d);
    // Drags past the rim keep their direction at full length: (3, 4) becomes (0.6, 0.8).
    if (len > 1) d /= len;
    // Screen y grows downwards, while walking forward is positive.
    walk_ = {d.x, -d.y};
    vehicle::DriveInput share;
    share.walk = walk_;
    ui::set_touch_share(this, share);
}

void Joystick::release() {
    held_ = false;
    walk_ = {0, 0};
    ui::clear_touch_share(this);
}

void Joystick::pointer_up(Vec2, const ui::Rect&, bool) { release(); }
void Joystick::pointer_cancel() { release(); }

void Joystick::on_disable() {
    if (held_ || walk_ != Vec2(0, 0)) release();
}

}  // namespace engine
