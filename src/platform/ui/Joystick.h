#pragma once
// The on-foot joystick: a knob dragged inside a round base. Its offset, -1..1
// on each axis (x right, y forward = up the screen), feeds the touch source's
// walk input (see ui/TouchInput.h); let go, it springs back to the centre.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class Joystick : public Component, public ui::PointerHandler {
public:
    ~Joystick() override;
    Color color{0.95f, 0.95f, 0.97f, 0.85f};

    Vec2 walk() const { return walk_; }
    bool held() const { return held_; }

    bool accepts_pointer() const override { return is_active_and_enabled(); }
    void pointer_down(Vec2 pos, const ui::Rect& rect) override;
    void pointer_move(Vec2 pos, const ui::Rect& rect) override;
    void pointer_up(Vec2 pos, const ui::Rect& rect, bool inside) override;
    void pointer_cancel() override;
    void on_disable() override;

private:
    void release();
    Vec2 walk_{0, 0};
    bool held_ = false;
};

}  // namespace engine
