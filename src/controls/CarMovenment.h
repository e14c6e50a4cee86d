#pragma once
// Slider steering: the slider's value, in degrees, goes into the drive input
// as the wheels' angle; the angle the drive input gives steers both front
// wheel colliders and turns the visual front wheels in the same frame.
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

class CarMovenment : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> mainSlider;
    engine::Ref<engine::GameObject> WheelFL;
    engine::Ref<engine::GameObject> WheelFR;
    engine::Ref<engine::WheelCollider> FL;
    engine::Ref<engine::WheelCollider> FR;

    void frame() override;
    void on_disable() override;
};
