#pragma once
// The game window as the rest of the platform sees it. The SDL window and GL
// context stay inside the renderer; input code gets the raw SDL events through
// an event handler and casts them back itself (only platform code may include
// SDL headers).
//
// Event flow: at the start of every frame (RenderService::begin_frame) the
// renderer polls every pending SDL event, handles window close (app::quit) and
// resizes itself, then hands each event, in order, to every handler:
//
//   int id = engine::render::add_event_handler([](const void* e) {
//       const auto& ev = *static_cast<const SDL_Event*>(e);
//       ...
//   });
//   engine::render::remove_event_handler(id);
//
// Handlers run on the main thread before any component's frame. Add the input
// service after the render service, so its begin_frame sees this frame's
// events. SDL's video and event subsystems are initialised by the renderer;
// other subsystems (game controller, sensors, audio) are for their owners to
// start with SDL_InitSubSystem.
#include <functional>

namespace engine::render {

struct WindowState {
    bool open = false;  // false headless or when no window could be made
    int width = 0;      // drawable size in pixels (what overlays draw into)
    int height = 0;
    bool fullscreen = false;
};

const WindowState& window();

// Returns an id for remove_event_handler. Safe to call before the window opens.
int add_event_handler(std::function<void(const void* sdl_event)> handler);
void remove_event_handler(int id);

void set_fullscreen(bool on);

}  // namespace engine::render
