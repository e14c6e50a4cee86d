#pragma once
// Drop volume: cargo leaving it fails the mission by itself.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class drop : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> alllevels;
    engine::Ref<engine::GameObject> failpanel;
    engine::Ref<engine::GameObject> nextcarefull;

    void trigger_exit(engine::GameObject& other) override;
    engine::Routine loading();
};
