#pragma once
// The desktop's and the browser's window: SDL makes the window and its GL
// context (desktop GL 3.3 core, or GLES 3 / WebGL 2), swaps its buffers and
// pumps its events once a frame (render/Window.h has the flow).
#include <memory>

#include "platform/render/RenderService.h"

namespace engine::sdl_gl {

// Null, with one log line, when no display can be opened (the caller then
// tells the player about --headless and exits with code 1).
std::unique_ptr<RenderService> open_window(const WindowOptions& options);

}  // namespace engine::sdl_gl
