#pragma once
// The ghost of the kept best run of this level and mission kind: a
// translucent tractor (and its trailer or towed car) that drives the kept
// pose track alongside the player. It has no collider, so it touches nothing
// and no trigger sees it. The pause panel's GHOST button shows or hides it,
// kept under the "Ghost" key.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "replay/GhostTrack.h"

class Ghost : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Tractor;
    engine::Ref<engine::GameObject> Towed;
    engine::Ref<engine::Text> Label;  // the GHOST button's caption

    void start() override;
    void frame() override;
    void Toggle();

    bool has_track() const { return loaded_; }

private:
    void show();
    replay::GhostTrack track_;
    bool loaded_ = false;
};
