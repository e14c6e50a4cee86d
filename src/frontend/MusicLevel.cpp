/*
 * Copies the saved level to the engine's music volume and stores nothing itself.
 */
#include "frontend/MusicLevel.h"

#include "platform/audio/Audio.h"
#include "platform/scene/Registry.h"
#include "progress/SavedProgress.h"

void MusicLevel::apply() { engine::audio::set_music_volume(SavedProgress::music()); }

REGISTER_COMPONENT(MusicLevel) {}
