#pragma once
// A label on a result panel that says how the run ended when the panel is
// shown: the stars and the time used on the complete panel, why the run
// failed on a failure panel.
#include "platform/scene/Component.h"

class OutcomeText : public engine::Behaviour {
public:
    void on_enable() override;
};
