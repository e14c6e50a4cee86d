#pragma once
// What a control does with a pointer (mouse, finger, scripted press) that the
// pointer router (ui/Pointer.h) hands to it. Positions and rectangles are in
// window pixels; `rect` is the control's own rectangle at the time of the event.
#include "platform/math/Math.h"

namespace engine::ui {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Whether a pointer going down on the control reaches it now.
    virtual bool accepts_pointer() const = 0;
    virtual void pointer_down(Vec2 /*pos*/, const Rect& /*rect*/) {}
    virtual void pointer_move(Vec2 /*pos*/, const Rect& /*rect*/) {}
    // `inside`: the pointer was released over the control.
    virtual void pointer_up(Vec2 /*pos*/, const Rect& /*rect*/, bool /*inside*/) {}
    // The control went away (hidden, disabled) while a pointer held it.
    virtual void pointer_cancel() {}
};

}  // namespace engine::ui
