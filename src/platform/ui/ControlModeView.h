#pragma once
// Shows the driving widgets that fit the vehicle package's control mode and
// hides the others, every frame: `buttons` in touch-button mode (0), `tilt`
// in tilt mode (1; may be empty: tilt needs no widget), `wheel` in
// steering-wheel mode (2). `pedals` (gas and brake) show in every driving
// mode. While the player walks on foot, none of them shows.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace engine {

class ControlModeView : public Component {
public:
    Ref<GameObject> buttons;
    Ref<GameObject> tilt;
    Ref<GameObject> wheel;
    Ref<GameObject> pedals;

    void on_enable() override { apply(); }
    void frame() override { apply(); }
    void apply();
};

}  // namespace engine
