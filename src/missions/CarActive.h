#pragma once
// Gameplay scenery: draws day or night for the run, activates the tractor
// chosen in the menu and tunes its camera and engine for the level.
#include <memory>
#include <vector>

#include "platform/assets/Material.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class CarActive : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Car;
    int LevelCheck = 0;
    std::shared_ptr<engine::Material> Night1;
    std::shared_ptr<engine::Material> Day;
    engine::Color NightColor;
    engine::Color DayColor;
    engine::Ref<engine::GameObject> RainParticles;

    void wake() override;
    // The tuning table is applied once the scene has woken and the chosen
    // tractor is active.
    void start() override;
    void SetLevel();

private:
    engine::GameObject* chosen_car();
};
