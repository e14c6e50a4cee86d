#pragma once
// The audio device as an engine service. Window runs open SDL2_mixer and
// play the sources through it; headless runs open nothing and stay silent
// (sources, one-shots and the listener volume still keep their state). Each
// frame the service hands the player's throttle to the engine hum.
#include <memory>

#include "platform/engine/Engine.h"

namespace engine {

// When the device cannot be opened the service says so once and stays silent.
std::unique_ptr<Service> make_audio_service(bool headless);

}  // namespace engine
