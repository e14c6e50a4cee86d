#pragma once
// The menu's graphics control: each tap moves to the next graphics level
// (stored at once); its child "Label" names the level in use.
#include "platform/scene/Component.h"

class GraphicsButton : public engine::Behaviour {
public:
    void on_enable() override;
    void Cycle();

private:
    void show();
};
