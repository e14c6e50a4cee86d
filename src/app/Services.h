#pragma once
// Where the executable wires the engine's services for a run: the one place
// to add a service.
#include "app/CommandLine.h"
#include "platform/engine/Engine.h"

namespace tractor {

// Adds the services a run needs before the first scene. Window runs open the
// game window here (render, input, UI); false when no window can be opened.
bool install_services(engine::Engine& engine, const AppOptions& options);

}  // namespace tractor
