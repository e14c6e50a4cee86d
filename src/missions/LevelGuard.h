#pragma once
// The gameplay scene's first object: a saved "Level" that names no level of
// the game (a damaged or hand-edited store) starts level 0 instead, and a
// saved "CarNo" that names no tractor plays tractor 0, each with one log
// line, before the controllers read them.
#include "platform/scene/Component.h"

class LevelGuard : public engine::Behaviour {
public:
    void wake() override;
};
