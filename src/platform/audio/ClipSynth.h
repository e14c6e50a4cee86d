#pragma once
// The game's sounds, synthesised once by name on first use: "click",
// "tick", "checkpoint", "complete", "fail", "splash", "knock", the ambient
// loops "birds", "crickets", "rain", "desert", and the live clips "engine",
// "music_menu", "music_drive", "wind" (silent stand-ins, LiveSound.h).
#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace engine::audio {

// Null for a name that is not one of the game's sounds.
std::shared_ptr<AudioClip> clip_by_name(const std::string& name);

}  // namespace engine::audio
