#pragma once
// Audio: clips, sources and the global listener volume (0..1).
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace engine {

// A sound clip asset by name ("click", "checkpoint", "engine").
struct AudioClip {
    std::string name;
};

template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kind = "clip";
    static std::shared_ptr<AudioClip> load(const std::string& name);
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool play_on_wake = false;

    void play();
    void stop();
    // Plays a clip once without cutting what the source is playing.
    void play_one_shot(const std::shared_ptr<AudioClip>& c);
    // Counts one-shots started (tests look at it headless).
    int one_shots_played() const { return one_shots_; }

protected:
    int one_shots_ = 0;
};

namespace audio {
float volume();
void set_volume(float v);
}  // namespace audio

}  // namespace engine
