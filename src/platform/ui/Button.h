#pragma once
// A button: reacts to a tap while enabled, interactable and active.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> on_click;

    // Whether a tap would reach the bindings now.
    bool reacts() const { return interactable && is_active_and_enabled(); }
    // A player's tap: runs the bindings when the button reacts.
    bool tap();
};

}  // namespace engine
