#pragma once
// The vehicle panel's turntable: 1 degree about the world's vertical axis
// each frame, so its speed follows the frame rate.
#include "platform/scene/Component.h"

class RotateCar : public engine::Behaviour {
public:
    void frame() override;
};
