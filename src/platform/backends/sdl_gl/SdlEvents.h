#pragma once
// Inside this backend only: the window's pump hands each SDL event, after it
// has handled the window's close and resizes, to the listeners here (the
// input backend, SdlInput.h). SDL's types never leave this folder.
#include <SDL.h>

#include <functional>

namespace engine::sdl_gl {

// Returns an id for remove_listener. Safe to call before the window opens.
int add_listener(std::function<void(const SDL_Event&)> listener);
void remove_listener(int id);

}  // namespace engine::sdl_gl
