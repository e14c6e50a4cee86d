#pragma once
// The sound device through SDL2_mixer: 32 channels, clips converted once,
// the engine hum made live on its channel from its level.
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine::sdl_gl {

// NullAudio, after one log line, when no device can be opened: the game then runs silent.
std::unique_ptr<audio::AudioBackend> open_audio();

}  // namespace engine::sdl_gl
