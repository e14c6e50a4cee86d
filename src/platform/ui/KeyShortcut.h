#pragma once
// A keyboard key that taps the button on the same object, named as the
// keyboard names it: "Escape", "Return", "Space", "P", "F1" (letter case
// ignored). The pause button of a scene carries "Escape".
#include <string>

#include "platform/scene/Component.h"

namespace engine {

class KeyShortcut : public Component {
public:
    std::string key = "Escape";
};

namespace ui {
// Taps the topmost button whose KeyShortcut names the key (the last one
// drawn: highest canvas sort order, latest in its canvas) that a finger at
// its centre would tap: active, interactable, nothing over it. False when no
// button took it. Player keys come through input/InputPath.h.
bool press_key_shortcut(const std::string& key);
}  // namespace ui

}  // namespace engine
