#pragma once
// The game window as the rest of the platform sees it. The window and its GL
// context belong to a backend (backends/sdl_gl); no library type crosses
// this line.
//
// Event flow: at the start of every frame the window's backend pumps its
// library's events (render service's begin_frame): it handles the window's
// close (app::quit) and resizes itself, and turns the player's events, once,
// into typed input events (input/Event.h) that the input service takes over
// in its begin_frame (input/InputService.h). Add the input service after
// the render service, so it sees this frame's events.
namespace engine::render {

struct WindowState {
    bool open = false;  // false headless or when no window could be made
    int width = 0;      // drawable size in pixels (what overlays draw into)
    int height = 0;
    bool fullscreen = false;
};

const WindowState& window();

void set_fullscreen(bool on);

}  // namespace engine::render
