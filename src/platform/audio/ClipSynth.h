#pragma once
// The game's sounds, synthesised once by name on first use: "click",
// "checkpoint", "engine", "complete", "fail", "wind", "rain", "desert".
#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace engine::audio {

// Null for a name that is not one of the game's sounds.
std::shared_ptr<AudioClip> clip_by_name(const std::string& name);

// One block of the live engine hum: `level` 0 (idle) .. 1 (full throttle);
// `phase` carries on between blocks. Mono samples in -1..1.
void engine_hum(float* out, int count, int rate, float level, double& phase);

}  // namespace engine::audio
