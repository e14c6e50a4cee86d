#pragma once
// Spins its object about its own x axis at rotspeed degrees per second while
// the class-wide Flag is on.
#include "platform/scene/Component.h"

class WheelRotation : public engine::Behaviour {
public:
    float rotspeed = 100;
    inline static bool Flag = true;

    void frame() override;
};
