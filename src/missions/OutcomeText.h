#pragma once
// A label on a result panel that says how the run ended when the panel is
// shown. `part` picks what: "stars" (the complete panel's stars), "time"
// (the time used of the limit), "best" (the new best time, when the run set
// one) or "reason" (why the run failed).
#include <string>

#include "platform/scene/Component.h"

class OutcomeText : public engine::Behaviour {
public:
    std::string part = "reason";

    void on_enable() override;
};
