#pragma once
// A slider: value kept within [min, max]; press and release events. Dragging
// it moves the value with the pointer along its track (left to right, or
// bottom to top when vertical). Every change of the value, by drag or by
// code, runs on_value_changed with the new value as the operation's argument
// (a scene file still gives each such binding an "arg", which the value
// replaces).
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class Slider : public Component, public ui::PointerHandler {
public:
    float min_value = 0;
    float max_value = 1;
    std::vector<Binding> on_press;
    std::vector<Binding> on_release;
    bool interactable = true;
    bool vertical = false;
    std::vector<Binding> on_value_changed;
    Color track_color{0.08f, 0.1f, 0.14f, 0.75f};
    Color fill_color{1.0f, 0.72f, 0.1f, 1};
    Color handle_color{1, 1, 1, 1};

    float value() const { return value_; }
    void set_value(float v);  // clamped to the range
    void press();
    void release();
    bool pressed() const { return pressed_; }
    // Where the value sits in the range, 0..1.
    float normalized() const;
    bool reacts() const { return interactable && is_active_and_enabled(); }

    bool accepts_pointer() const override { return reacts(); }
    void pointer_down(Vec2 pos, const ui::Rect& rect) override;
    void pointer_move(Vec2 pos, const ui::Rect& rect) override;
    void pointer_up(Vec2 pos, const ui::Rect& rect, bool inside) override;
    void pointer_cancel() override;
    void wake() override;
    void on_disable() override { pressed_ = false; }

    // For the type registry: the stored value is a field of the scene files.
    static float Slider::*value_field() { return &Slider::value_; }

protected:
    float value_ = 0;
    bool pressed_ = false;

private:
    void drag_to(Vec2 pos, const ui::Rect& rect);
    bool notifying_ = false;
};

}  // namespace engine
