#pragma once
// On-foot walk: the arrow tracks "Cylinder" until the walker reaches a
// "ThirdCheck" marker, then the walker freezes and the next buttons show.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class ThirdScript : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Buton1;
    engine::Ref<engine::GameObject> Buton2;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> CameraOn;
    engine::Ref<engine::GameObject> JoyStick;
    engine::Ref<engine::GameObject> ButonHand;

    void start() override;
    void frame() override;
    void trigger_enter(engine::GameObject& other) override;

    engine::Ref<engine::GameObject> target;
    bool flag = true;
};
