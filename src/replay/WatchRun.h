#pragma once
// The WATCH button of the result panels: asks for the run just made to be
// played again. The replay player (in the executable) takes the request at
// the start of the next frame.
#include "platform/scene/Component.h"

class WatchRun : public engine::Behaviour {
public:
    void Watch();

    // Set by a tap, taken (and cleared) by the player.
    static bool take_request();

private:
    inline static bool requested_ = false;
};
