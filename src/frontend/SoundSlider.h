#pragma once
// Puts the volume slider at the saved "Sound" each time its panel opens, so
// it shows the volume in use rather than where the scene left it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

class SoundSlider : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> Slider;

    void on_enable() override;
};
