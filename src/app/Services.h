#pragma once
// Where the executable wires the engine's services for a run: the one place
// to add a service.
#include "app/CommandLine.h"
#include "platform/engine/Engine.h"

namespace tractor {

// Adds the services a run needs before the first scene. Window runs open the
// game window here (render, input, UI); false when no window can be opened.
bool install_services(engine::Engine& engine, const AppOptions& options);

// What the bot, the game's tests and the benchmarks start from: the game's
// own scenes, random numbers seeded with `seed`, the log kept off stderr.
engine::EngineOptions game_scene_options(uint64_t seed);
// The services of a headless run with the command line's defaults.
void install_headless_services(engine::Engine& engine);

}  // namespace tractor
