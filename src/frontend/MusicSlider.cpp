/*
 * Carries the music level from the store to the slider, and from the slider to the engine and the
 * store.
 */
#include "frontend/MusicSlider.h"

#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "progress/SavedProgress.h"

void MusicSlider::on_enable() {
    if (!Slider) {
        engine::log::error("MusicSlider: Slider is not set");
        return;
    }
    Slider->set_value(SavedProgress::music());
}

void MusicSlider::Music(float volume) {
    engine::audio::set_music_volume(volume);
    // Stores what the engine reports back, not the raw argument.
    SavedProgress::set_music(engine::audio::music_volume());
}

REGISTER_COMPONENT(MusicSlider) {
    t.field("Slider", &MusicSlider::Slider);
    t.op("Music", &MusicSlider::Music);
}
