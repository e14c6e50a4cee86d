#pragma once
// Keeps a vehicle's active state equal to this object's.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class OnOff : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tractor;

    void on_enable() override;
    void on_disable() override;
};
