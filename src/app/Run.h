#pragma once
// One run of the game from parsed options: the engine, its services, the first
// scene, then a script, a headless loop or the window loop. Returns the exit code.
#include "app/CommandLine.h"

namespace tractor {

int run_game(const AppOptions& options);

}  // namespace tractor
