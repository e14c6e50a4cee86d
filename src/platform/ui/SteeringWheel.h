#pragma once
// An on-screen steering wheel: a finger turns it about its centre, up to
// max_angle degrees either way (clockwise steers right); let go, it turns
// back to the centre at return_speed degrees per real second. Its angle feeds
// the touch source's steering (see ui/TouchInput.h).
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class SteeringWheel : public Component, public ui::PointerHandler {
public:
    ~SteeringWheel() override;
    float max_angle = 135;
    float return_speed = 360;
    Color color{0.95f, 0.95f, 0.97f, 0.9f};

    float angle() const { return angle_; }
    // -1 (full left) .. 1 (full right).
    float steer() const;
    bool held() const { return held_; }

    bool accepts_pointer() const override { return is_active_and_enabled(); }
    void pointer_down(Vec2 pos, const ui::Rect& rect) override;
    void pointer_move(Vec2 pos, const ui::Rect& rect) override;
    void pointer_up(Vec2 pos, const ui::Rect& rect, bool inside) override;
    void pointer_cancel() override;
    void frame() override;
    void on_disable() override;

private:
    void publish();
    float angle_ = 0;
    float grip_ = 0;  // the pointer's angle about the centre at the last event
    bool held_ = false;
};

}  // namespace engine
