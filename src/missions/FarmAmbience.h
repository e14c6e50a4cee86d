#pragma once
// The farm's sound around the tractor, by the level's weather: wind and
// birds by day, crickets at night, rain while the rain falls. Each loop's
// source plays all along; its volume follows the weather (the mixer glides).
#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class FarmAmbience : public engine::Behaviour {
public:
    // Shown while it rains / while it is night.
    engine::Ref<engine::GameObject> Rain;
    engine::Ref<engine::GameObject> Night;
    engine::Ref<engine::AudioSource> Wind;
    engine::Ref<engine::AudioSource> Birds;
    engine::Ref<engine::AudioSource> Crickets;
    engine::Ref<engine::AudioSource> RainSound;

    void wake() override;
    void frame() override;
};
