#pragma once
// The driving HUD's speed readout, "18 km/h" (whole numbers, no sign in
// reverse), and the load cue beside it on a run with a load riding on the
// bed: the readout turns amber and SlowDown shows when the load nears
// sliding, red when it is about to (LoadCue). Both show only while the
// player drives and the HUD's TIME box shows, the game running at its pace:
// not paused, not on foot, not after the ending.
#include "missions/LoadCue.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class Speedometer : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Value;
    engine::Ref<engine::GameObject> SlowDown;
    engine::Ref<engine::GameObject> TimerBox;

    void frame() override;
    const LoadCue& cue() const { return cue_; }

private:
    LoadCue cue_;
};
