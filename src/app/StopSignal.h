#pragma once
// SIGTERM and Ctrl-C ask the game to stop: the frame loops and the script
// runner look at the flag between frames. A second signal ends the process
// at once, for a run that does not stop.
namespace tractor {

void install_stop_signals();
// The signal that asked to stop, 0 when none.
int stop_signal();
// A signal arrived or the game asked to quit.
bool stop_requested();
// For tests: as if `sig` had arrived (0 clears).
void set_stop_signal(int sig);

}  // namespace tractor
