/*
 * Remembers the value at the last tick and compares the slider with it each frame.
 */
#include "frontend/SliderTick.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

namespace {
constexpr float kSteps = 20;
}

void SliderTick::on_enable() {
    if (!Slider || !Source) {
        engine::log::error("SliderTick on " + object().path() + ": Slider or Source is not set");
        return;
    }
    ticked_at_ = Slider->value();
}

void SliderTick::frame() {
    if (!Slider || !Source) return;
    // Only the player's hand ticks: a value set by the game moves silently.
    if (!Slider->pressed()) {
        // Following the value while nothing is pressed makes a drag count from where it began.
        ticked_at_ = Slider->value();
        return;
    }
    const float step = (Slider->max_value - Slider->min_value) / kSteps;
    // Over a range of 0 to 1 a step is 0.05; a jump of 0.3 in one frame still ticks once. A range
    // of zero never ticks.
    if (!(step > 0) || std::fabs(Slider->value() - ticked_at_) < step) return;
    ticked_at_ = Slider->value();
    Source->play_one_shot(Source->clip);
}

REGISTER_COMPONENT(SliderTick) {
    t.field("Slider", &SliderTick::Slider);
    t.field("Source", &SliderTick::Source);
}
