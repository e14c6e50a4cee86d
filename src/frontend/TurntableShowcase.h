#pragma once
// The menu's turntable away from the vehicle picker: shows a copy of the
// tractor the player chose last (saved "CarNo"), so the main menu and the
// level list are not an empty platform. Whenever the picker is open or one of
// its own tractors stands on the turntable, the copy keeps out of the way.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class TurntableShowcase : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> cars;         // the copies, in the picker's order
    std::vector<engine::Ref<engine::GameObject>> picker_cars;  // the picker's own tractors
    engine::Ref<engine::GameObject> picker;                    // the vehicle panel

    void start() override;
    void frame() override;

private:
    bool turntable_free() const;
    void show(bool on);
    bool shown_ = false;
};
