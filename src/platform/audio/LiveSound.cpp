/*
 * Turns a clip's name into a newly built generator, so two voices playing the same clip never
 * share phase, notes or noise state. Names must match exactly; any other yields null.
 */
#include "platform/audio/LiveSound.h"

#include "platform/audio/EngineSound.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/WindSound.h"

namespace engine::audio {

std::unique_ptr<LiveSound> make_live_sound(const std::string& clip, int rate) {
    if (clip == "engine") return std::make_unique<EngineSound>(rate);
    if (clip == "music_menu") return std::make_unique<MusicSynth>(menu_song(), rate);
    if (clip == "music_drive") return std::make_unique<MusicSynth>(drive_song(), rate);
    if (clip == "wind") return std::make_unique<WindSound>(rate);
    return nullptr;
}

}  // namespace engine::audio
