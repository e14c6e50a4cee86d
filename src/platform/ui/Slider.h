#pragma once
// A slider: value kept within [min, max]; press and release events.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace engine {

class Slider : public Component {
public:
    float min_value = 0;
    float max_value = 1;
    std::vector<Binding> on_press;
    std::vector<Binding> on_release;

    float value() const { return value_; }
    void set_value(float v);  // clamped to the range
    void press();
    void release();
    bool pressed() const { return pressed_; }

protected:
    float value_ = 0;
    bool pressed_ = false;
};

}  // namespace engine
