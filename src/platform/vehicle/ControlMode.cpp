#include "platform/vehicle/ControlMode.h"

#include <string>

#include "platform/core/EngineContext.h"
#include "platform/log/Log.h"

namespace engine::vehicle {

namespace {
// The engine's: the mode lives for the run, across scene loads.
struct Mode {
    int value = TouchButtons;
};
int& mode() { return EngineContext::current().state<Mode>().value; }
}  // namespace

int control_mode() { return mode(); }

void set_control_mode(int m) {
    if (m < TouchButtons || m > SteeringWheel) {
        log::error("control mode " + std::to_string(m) + " is not 0, 1 or 2; it stays " +
                   std::to_string(mode()));
        return;
    }
    mode() = m;
}

}  // namespace engine::vehicle
