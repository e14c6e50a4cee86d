/*
 * Points an arrow at a target each frame until the walker enters the tagged marker, then switches
 * from walking to the next step's controls. `flag` is the state between the two: while true the
 * arrow turns, and the trigger clears it.
 */
#include "missions/ThirdScript.h"

#include "content/ObjectNames.h"
#include "missions/MissionSteps.h"
#include "platform/log/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

void ThirdScript::start() {
    engine::GameObject* cylinder = engine::find_object(ObjectNames::kCylinder);
    // Replaces any target set beforehand; when the object is not found the reference is left
    // empty.
    target = cylinder ? cylinder->ref() : engine::Ref<engine::GameObject>();
}

void ThirdScript::frame() {
    if (flag) missions::face_target(arrow, target);
}

void ThirdScript::trigger_enter(engine::GameObject& other) {
    engine::log::info("in trigger check");
    if (!other.compare_tag(Tags::kThirdCheck)) return;
    // With the marker gone, walking through the same spot cannot start the switch again.
    other.destroy();
    flag = false;
    arrow->set_active(false);
    Buton1->set_active(true);
    Buton2->set_active(true);
    ButonHand->set_active(true);
    CameraOn->set_active(true);
    JoyStick->set_active(false);
    // Runs after the controls have changed, so a missing body is logged but does not hold up the
    // next step.
    if (auto* body = object().get_component<engine::RigidBody>())
        body->freeze_all();
    else
        engine::log::error(object().name() + " has no rigid body to freeze");
}

REGISTER_COMPONENT(ThirdScript) {
    t.field("Buton1", &ThirdScript::Buton1);
    t.field("Buton2", &ThirdScript::Buton2);
    t.field("arrow", &ThirdScript::arrow);
    t.field("CameraOn", &ThirdScript::CameraOn);
    t.field("JoyStick", &ThirdScript::JoyStick);
    t.field("ButonHand", &ThirdScript::ButonHand);
    t.field("target", &ThirdScript::target);
    t.field("flag", &ThirdScript::flag);
}
