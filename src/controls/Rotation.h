#pragma once
// Keeps its object facing the Ambulance while orbiting it at 25 degrees per
// second about the world up axis.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class Rotation : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Ambulance;

    void frame() override;
};
