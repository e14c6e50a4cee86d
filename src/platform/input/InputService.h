#pragma once
// Player input from a backend's typed events (input/InputBackend.h): add it
// after the render service, whose window pumps the events. Presses and keys
// take the one input path (input/InputPath.h):
//   mouse (id 0) and fingers (ids 1 and up) -> presses
//   keys -> keys by name (arrows / WASD drive, Space brakes, a key named by a
//     KeyShortcut taps that button: Escape, the pause button)
//   game controller: left stick steers and walks, right trigger drives, left
//     trigger reverses, A brakes, Start acts as Escape
//   tilt: the accelerometer where there is one, else Q/E lean left/right;
//     fed to the tilt source only while the control mode is tilt (1) and
//     only where the backend can tilt
// The headless run gives it NullInput: no events, no tilt.
#include <memory>

#include "platform/core/Service.h"
#include "platform/input/InputBackend.h"

namespace engine {

std::unique_ptr<Service> make_input_service(std::unique_ptr<input::InputBackend> backend);

}  // namespace engine
