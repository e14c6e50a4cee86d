#pragma once
// The browser's side of the engine: the page's main loop, saving to the
// browser's storage, device motion and links. Only the browser build has it.
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace engine::web {

// Hands the engine to the browser, which steps it once per animation frame.
// Returns at once; when the game quits the engine is destroyed and the page
// shows its start screen again.
void run_main_loop(std::unique_ptr<Engine> engine);

// A settings file was written: the page copies the data folder to the
// browser's persistent storage.
void settings_written();

// Sideways gravity from the device's motion (m/s^2, positive to the right of
// the screen as the player holds it), as it came; false while the browser
// has reported no motion. The tilt's one dead zone is the drive input's.
bool device_sideways_gravity(float& sideways);

// Opens the link in a new tab; false when the browser refused it. The page
// may send the game's RATE link to its own address (web/settings.json).
bool open_link(const std::string& url);

// What the graphics level's default is chosen by, as the browser tells it:
// its core count (the page's runtime counts one) and the GPU's name (the GL
// renderer's own is the browser's). Called once the window is open, before
// the level is chosen.
void note_browser_machine();

}  // namespace engine::web
