#pragma once
// Keeps another object hidden while this one is shown, and shows it again
// when this one goes: the driving screen's timer behind a result panel.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class HideWhileShown : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;

    void on_enable() override;
    void on_disable() override;
};
