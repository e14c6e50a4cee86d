#pragma once
// An on-screen driving pedal or steering button, held while a finger is on
// it. `action`: "left", "right" (steer), "gas" (throttle forward), "brake"
// (throttle backward: the vehicle brakes while rolling forward, then
// reverses), "handbrake" (brakes). The held buttons feed the touch source of
// the drive input (see ui/TouchInput.h). `label` empty: an arrow or word that
// fits the action.
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class TouchButton : public Component, public ui::PointerHandler {
public:
    ~TouchButton() override;
    std::string action = "gas";
    std::string label;
    Color color{0.12f, 0.14f, 0.18f, 0.7f};
    Color pressed_color{1.0f, 0.72f, 0.1f, 0.9f};

    bool held() const { return held_; }
    // Set by the input path while a key of the same action is held: the
    // button lights as if pressed, and drives nothing of its own.
    bool key_held = false;
    bool lit() const { return held_ || key_held; }
    // The label drawn: `label`, or the action's own sign.
    std::string shown_label() const;

    bool accepts_pointer() const override { return is_active_and_enabled(); }
    void pointer_down(Vec2 pos, const ui::Rect& rect) override;
    void pointer_up(Vec2 pos, const ui::Rect& rect, bool inside) override;
    void pointer_cancel() override;
    void wake() override;
    void on_disable() override;

private:
    void let_go();
    bool held_ = false;
};

}  // namespace engine
