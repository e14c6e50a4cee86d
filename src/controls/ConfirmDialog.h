#pragma once
// A question that stands between a tap and what cannot be undone (quitting
// the game, leaving a level): Open shows the dialog over everything, its NO
// closes it again and its YES calls the act itself, bound in the scene.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class ConfirmDialog : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Dialog;

    void Open();
    void Close();
};
