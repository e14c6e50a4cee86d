#pragma once
// Applies the saved "Music" level when its scene starts (after the menu has
// written the first one), so every scene's music plays at the player's level.
#include "platform/scene/Component.h"

class MusicLevel : public engine::Behaviour {
public:
    void start() override;
};
