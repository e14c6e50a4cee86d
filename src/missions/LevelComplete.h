#pragma once
// Finish trigger: a "CubeFinish" marker entering it completes the mission.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class LevelComplete : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> CompletePanel;
    engine::Ref<engine::GameObject> NextBtn;

    void trigger_enter(engine::GameObject& other) override;
    engine::Routine Complete();
};
