#pragma once
// Applies the saved "Music" level as its scene wakes, so the music never
// sounds above the player's level, and again as it starts, after the menu
// has written the first one.
#include "platform/scene/Component.h"

class MusicLevel : public engine::Behaviour {
public:
    void wake() override { apply(); }
    void start() override { apply(); }

private:
    static void apply();
};
