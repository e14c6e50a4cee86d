#pragma once
// The audio device as an engine service: it makes the backend it is given
// the current one (audio/AudioBackend.h) for as long as it lives. Window runs
// give it the mixer (backends/sdl_gl/SdlAudio.h), headless runs NullAudio.
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Service.h"

namespace engine {

std::unique_ptr<Service> make_audio_service(std::unique_ptr<audio::AudioBackend> backend);

}  // namespace engine
