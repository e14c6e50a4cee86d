#include "missions/LevelFail.h"

#include "content/ObjectNames.h"
#include "missions/GamePlay1.h"
#include "platform/scene/Registry.h"

void LevelFail::collision_enter(engine::GameObject& other) {
    if (!other.compare_tag(Tags::kDroping) && !other.compare_tag(Tags::kCargo)) return;
    // No cargo controller in this scene (or its scene is gone): nothing to fail.
    GamePlay1* controller = GamePlay1::ins.get();
    if (!controller || !controller->fail) return;
    controller->fail = false;
    controller->fail_for(RunOutcome::Reason::CargoFell);
}

REGISTER_COMPONENT(LevelFail) {}
