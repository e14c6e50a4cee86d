#pragma once
// The settings panel's music slider: shows the saved "Music" each time its
// panel opens; moving it stores the level and applies it at once.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

class MusicSlider : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> Slider;

    void on_enable() override;
    void Music(float volume);
};
