#pragma once
// Player input in window runs, from the SDL events the renderer hands on
// (render/Window.h): add it after the render service. Presses and keys take
// the one input path (input/InputPath.h):
//   mouse (id 0) and fingers (ids 1 and up) -> presses
//   keys -> keys by their SDL name (arrows / WASD drive, Space brakes, a key
//     named by a KeyShortcut taps that button: Escape, the pause button)
//   game controller: left stick steers and walks, right trigger drives, left
//     trigger reverses, A brakes, Start acts as Escape
//   tilt: the accelerometer where there is one, else Q/E lean left/right;
//     fed to the tilt source only while the control mode is tilt (1)
// The headless run has no SDL and does not install it.
#include <memory>

#include "platform/engine/Engine.h"

namespace engine {

std::unique_ptr<Service> make_input_service();

}  // namespace engine
