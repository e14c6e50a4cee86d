#pragma once
// Orbits its object around a target, 0.5 degrees about the world up axis each
// frame, so the orbit speed follows the frame rate.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class Rotate : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;

    void frame() override;
};
