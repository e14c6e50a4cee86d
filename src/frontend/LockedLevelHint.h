#pragma once
// Says why a level of the list is locked when its lock is tapped: "LEVEL 5
// IS LOCKED: PLAY LEVEL 3 FIRST" (levels as the list shows them, from 1),
// for a few seconds.
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class LockedLevelHint : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Hint;  // shown while the hint is up
    engine::Ref<engine::Text> HintText;    // the line itself
    float Seconds = 2.5f;

    // Bound to the lock of the level button at position `level`.
    void Show(int level);
    // Bound to the page arrows: the hint was about the page being left.
    void Hide();

private:
    engine::Routine HideLater();
};
