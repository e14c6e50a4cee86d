#pragma once
// A part that turns with a wheel: each frame it takes the wheel object's own
// rotation about its mount (a front fender over a steered tyre). The part and
// the wheel hang from parents that move together.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class TurnWith : public Component {
public:
    Ref<GameObject> wheel;

    void frame() override;

private:
    bool warned_ = false;
};

}  // namespace engine
