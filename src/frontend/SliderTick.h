#pragma once
// A slider that ticks as the player drags it: its source's clip once for
// every step (a twentieth of its range) the value has moved since the last tick.
#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

class SliderTick : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> Slider;
    engine::Ref<engine::AudioSource> Source;

    void on_enable() override;
    void frame() override;

private:
    float ticked_at_ = 0;
};
