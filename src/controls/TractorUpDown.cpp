/*
 * Steps the slider's value back towards 0 in a named routine chosen by the value's sign; a press
 * stops it through that name.
 */
#include "controls/TractorUpDown.h"

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

namespace {
constexpr float kStep = 5.0f;
constexpr double kStepSeconds = 0.1;
}  // namespace

void TractorUpDown::Down() {
    // Either routine may be the one running, so both are stopped; the names must match those given
    // to start_routine.
    stop_routines("DecreseSlider");
    stop_routines("IncreseSlider");
}

void TractorUpDown::DecIncSlider() {
    if (!SliderGame) {
        engine::log::error("TractorUpDown: SliderGame is not set");
        return;
    }
    const float v = SliderGame->value();
    // A value of exactly 0 starts neither routine.
    if (v > 0)
        start_routine("DecreseSlider", DecreseSlider(SliderGame));
    else if (v < 0)
        start_routine("IncreseSlider", IncreseSlider(SliderGame));
}

// Ends at the first value at or past 0, not at 0 itself (7, 2, -3), unless
// the slider's range holds it.
engine::Routine TractorUpDown::DecreseSlider(engine::Ref<engine::Slider> slider) {
    while (slider) {
        slider->set_value(slider->value() - kStep);
        co_await engine::wait_seconds(kStepSeconds);
        // The slider can disappear during the wait, so the reference is tested again before its
        // value is read.
        if (!slider || slider->value() <= 0) co_return;
    }
}

// The mirror case: from -12 the values are -7, -2, 3, and it ends there if the range allows 3.
engine::Routine TractorUpDown::IncreseSlider(engine::Ref<engine::Slider> slider) {
    while (slider) {
        slider->set_value(slider->value() + kStep);
        co_await engine::wait_seconds(kStepSeconds);
        if (!slider || slider->value() >= 0) co_return;
    }
}

REGISTER_COMPONENT(TractorUpDown) {
    t.field("SliderGame", &TractorUpDown::SliderGame);
    t.op("Down", &TractorUpDown::Down);
    t.op("DecIncSlider", &TractorUpDown::DecIncSlider);
}
