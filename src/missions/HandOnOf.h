#pragma once
// Moves the hand hint from the first button to the second.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class HandOnOf : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ButtonHand;
    engine::Ref<engine::GameObject> Button1Hand;

    void ButtonDown();
};
