#pragma once
// Spray where a body drops into water: sits on a water volume (a trigger) and,
// when a rigid body enters it, moves its spray emitter to the spot on the
// surface and lets it throw particles for a moment, and plays the splash
// sound of the volume's own source, when it has one.
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Splash : public Component {
public:
    Ref<ParticleSystem> spray;  // switched on at the spot; its rate is the burst's
    float surface = 0.05f;      // world height of the water surface
    float seconds = 0.6f;       // how long one splash throws spray

    void wake() override;
    void trigger_enter(GameObject& other) override;
    void frame() override;

private:
    float burst_rate_ = 0;
    float left_ = 0;
};

}  // namespace engine
