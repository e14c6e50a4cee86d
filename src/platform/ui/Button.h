#pragma once
// A button: reacts to a tap while enabled, interactable and active. A pointer
// that goes down on it and comes up over it taps it; while held it shows its
// pressed look (the Image on its object drawn darker).
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public ui::PointerHandler {
public:
    bool interactable = true;
    std::vector<Binding> on_click;

    // Whether a tap would reach the bindings now.
    bool reacts() const { return interactable && is_active_and_enabled(); }
    // A player's tap: runs the bindings when the button reacts.
    bool tap();
    bool pressed() const { return pressed_; }

    bool accepts_pointer() const override { return reacts(); }
    void pointer_down(Vec2 pos, const ui::Rect& rect) override;
    void pointer_move(Vec2 pos, const ui::Rect& rect) override;
    void pointer_up(Vec2 pos, const ui::Rect& rect, bool inside) override;
    void pointer_cancel() override { pressed_ = false; }
    void on_disable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
