#pragma once
// The window's devices as typed input events (input/Event.h): mouse and
// fingers as pointers in drawable pixels, keys by SDL's names, game
// controllers, the accelerometer (in the browser, the page's device motion)
// and the window's focus. Each SDL event is translated here once.
#include <memory>

#include "platform/input/InputBackend.h"

namespace engine::sdl_gl {

std::unique_ptr<input::InputBackend> make_input();

}  // namespace engine::sdl_gl
