#pragma once
// What a driven vehicle throws into the air: dust behind its wheels once it
// goes faster than a walk with a wheel on the ground, and exhaust puffs that
// thicken with the throttle. Sets the rates of two particle emitters from the
// controller on the same object each frame.
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class DriveEffects : public Component {
public:
    Ref<ParticleSystem> dust;     // its rate is the full dust rate
    Ref<ParticleSystem> exhaust;  // its rate is the rate at full throttle
    float dust_from_kmh = 6;      // no dust below this speed
    float dust_full_kmh = 18;     // full dust from this speed
    float idle_share = 0.15f;     // exhaust rate at idle against full throttle

    void start() override;
    void frame() override;

    // The share of the full dust rate at a speed (km/h, either direction),
    // and of the full exhaust rate at a throttle (-1..1): pure rules.
    float dust_share(float speed_kmh, bool grounded) const;
    float exhaust_share(float throttle) const;

private:
    float dust_rate_ = 0, exhaust_rate_ = 0;
};

}  // namespace engine
