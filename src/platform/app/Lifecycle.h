#pragma once
// The app put away and the phone's part in play: handlers that run when the
// page or app is hidden (at once, as a hidden page gets no frames), whether
// the screen should stay awake, and short vibrations. Without a platform that
// vibrates, a pulse does nothing.
#include <functional>

namespace engine::app {

// Returns an id for remove_put_away_handler.
int add_put_away_handler(std::function<void()> handler);
void remove_put_away_handler(int id);
// The platform's call: every handler runs, in the order they were added.
void put_away();

// Set by the game while a drive is on; the platform keeps the screen awake
// while it is set, the game runs at full speed and the page is shown.
void set_keep_awake(bool on);
bool keep_awake();

// A short vibration of `ms` milliseconds, where the device has one.
void vibrate(int ms);
// The platform's vibrator (nullptr: none).
void set_vibrator(void (*vibrator)(int ms));

}  // namespace engine::app
