#pragma once
// Cargo-fall trigger: a collision with the cargo ends a cargo mission once,
// through the running cargo controller's outcome latch.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class LevelFail : public engine::Behaviour {
public:
    void collision_enter(engine::GameObject& other) override;
};
