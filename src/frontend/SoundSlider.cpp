/*
 * Copies the saved volume into the slider on enabling; with no slider set it logs an error and
 * stops.
 */
#include "frontend/SoundSlider.h"

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "progress/SavedProgress.h"

void SoundSlider::on_enable() {
    if (!Slider) {
        engine::log::error("SoundSlider: Slider is not set");
        return;
    }
    Slider->set_value(SavedProgress::sound());
}

REGISTER_COMPONENT(SoundSlider) { t.field("Slider", &SoundSlider::Slider); }
