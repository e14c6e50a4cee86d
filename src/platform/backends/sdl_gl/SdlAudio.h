#pragma once
// The sound device through SDL2_mixer: 32 channels, clips converted once,
// each channel's gain and live samples made by its voice (audio/VoiceMix.h).
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine::sdl_gl {

// Starts opening the device on a thread of its own and returns at once; the
// backend's first sound waits for it. When no device opens: one log line, and
// the backend stays silent (the game runs as with NullAudio).
std::unique_ptr<audio::AudioBackend> open_audio();
// Waits for a backend of open_audio() to finish opening; true when its device is open.
bool audio_device_open(const audio::AudioBackend& backend);

}  // namespace engine::sdl_gl
