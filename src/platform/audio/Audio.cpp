#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipSynth.h"

namespace engine {

namespace {
float listener = 1;
audio::AudioBackend* current_backend = nullptr;
}  // namespace

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::load(const std::string& name) { return audio::clip_by_name(name); }

namespace audio {

float volume() { return listener; }

void set_volume(float v) {
    listener = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    if (current_backend) current_backend->set_master(listener);
}

AudioBackend* backend() { return current_backend; }

void set_backend(AudioBackend* b) {
    current_backend = b;
    if (b) b->set_master(listener);
}

}  // namespace audio

}  // namespace engine
