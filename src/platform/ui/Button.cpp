#include "platform/ui/Button.h"

namespace engine {

REGISTER_COMPONENT(Button) {
    t.field("interactable", &Button::interactable);
    t.field("on_click", &Button::on_click);
}

bool Button::tap() {
    if (!reacts()) return false;
    // A binding may change the button's own list (a scene load, a rebind),
    // so the taps run from a copy.
    const std::vector<Binding> bindings = on_click;
    for (const Binding& b : bindings) b.invoke();
    return true;
}

void Button::pointer_down(Vec2, const ui::Rect&) { pressed_ = true; }

void Button::pointer_move(Vec2 pos, const ui::Rect& rect) { pressed_ = rect.contains(pos); }

void Button::pointer_up(Vec2, const ui::Rect&, bool inside) {
    pressed_ = false;
    if (inside) tap();
}

}  // namespace engine
