/*
 * A press publishes the action's fixed share of the drive input under the button's own address,
 * and release, cancel, disabling or destruction withdraws it. The held flag and the share change
 * together while the button lives.
 */
#include "platform/ui/TouchButton.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/TouchInput.h"

namespace engine {

REGISTER_COMPONENT(TouchButton) {
    t.field("action", &TouchButton::action);
    t.field("label", &TouchButton::label);
    t.field("color", &TouchButton::color);
    t.field("pressed_color", &TouchButton::pressed_color);
}

// A set label wins; an action without a sign of its own is shown as its own name.
std::string TouchButton::shown_label() const {
    if (!label.empty()) return label;
    if (action == "left") return "\u25C0";
    if (action == "right") return "\u25B6";
    if (action == "gas") return "GAS";
    if (action == "brake") return "BRAKE";
    if (action == "handbrake") return "STOP";
    return action;
}

void TouchButton::wake() {
    if (!ui::is_touch_action(action))
        log::error(object().path() + ": TouchButton action \"" + action +
                   "\" is not left, right, gas, brake or handbrake");
}

TouchButton::~TouchButton() { ui::clear_touch_share(this); }

void TouchButton::pointer_down(Vec2, const ui::Rect&) {
    held_ = true;
    ui::set_touch_share(this, ui::touch_action_input(action));
}

// Harmless when the button is not held, as on_disable may find it: clearing an absent share
// publishes nothing.
void TouchButton::let_go() {
    held_ = false;
    ui::clear_touch_share(this);
}

void TouchButton::pointer_up(Vec2, const ui::Rect&, bool) { let_go(); }
void TouchButton::pointer_cancel() { let_go(); }
void TouchButton::on_disable() { let_go(); }

}  // namespace engine
