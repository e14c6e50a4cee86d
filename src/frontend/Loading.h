#pragma once
// The loading scene: shows the top-right banner and opens the menu after 2 s.
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

class Loading : public engine::Behaviour {
public:
    void start() override;
    // Returns a new routine bound to this behaviour.
    engine::Routine Loadding1();
};
