#pragma once
// Brings its slider back to the centre value 0 in steps of 5 every 0.1 s
// after it is released; pressing it again stops the return where it is.
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

class TractorUpDown : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> SliderGame;

    // Bound to the slider's press.
    void Down();
    // Bound to the slider's release.
    void DecIncSlider();

private:
    engine::Routine DecreseSlider(engine::Ref<engine::Slider> slider);
    engine::Routine IncreseSlider(engine::Ref<engine::Slider> slider);
};
