/*
 * Builds scenes from JSON text and checks that UI components receive their fields and that their
 * bindings reach the right targets. The main test activates the built scene, steps a frame, then
 * works the controls by pointer lookup, by key and by direct press, and reads the results from the
 * counter on the Menu object. It also switches the control mode, which is shared state outside the
 * scene, and sets it back at the end. The other test checks that a bad asset name stops the whole
 * scene from building and that the error tells where.
 */
#include "UiFixture.h"
#include "platform/audio/Audio.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/ControlModeView.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchButton.h"
#include "platform/vehicle/ControlMode.h"

namespace {

struct UiSceneFileTest : test::UiTest {};

// Every UI field a scene writes, read back from a scene file and used.
TEST_F(UiSceneFileTest, ScenesSetUiFieldsAndBindControlsByName) {
    // Targets such as "/Menu" start at the scene's root, while "../Buttons" starts at the object
    // that holds the component. The Button's binding names the component type as well as the op;
    // the Slider's bindings give the op alone.
    const char* text = R"({
      "scene": "UiFile",
      "objects": [
        { "name": "Menu", "components": [ { "type": "UiCounter" } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas", "sort_order": 2 } ], "children": [
          { "name": "Pause", "components": [
              { "type": "UiRect", "anchor": "top-right", "x": -20, "y": 20, "width": 90, "height": 90 },
              { "type": "Image", "color": "#202830", "radius": 20, "texture": "white", "shadow": true },
              { "type": "Button", "interactable": true,
                "on_click": [ { "target": "/Menu", "type": "UiCounter", "op": "Hit" } ] },
              { "type": "KeyShortcut", "key": "Escape" } ],
            "children": [ { "name": "Label", "components": [
              { "type": "Text", "text": "II", "font": "DejaVuSans", "size": 40, "color": [1, 1, 1],
                "align": 4, "shadow": true } ] } ] },
          { "name": "Steer", "components": [
              { "type": "UiRect", "anchor": "bottom", "y": -20, "width": 400, "height": 40 },
              { "type": "Slider", "min_value": -30, "max_value": 30, "value": 12, "vertical": false,
                "interactable": true,
                "on_press": [ { "target": "/Menu", "op": "Down" } ],
                "on_release": [ { "target": "/Menu", "op": "Up" } ],
                "on_value_changed": [ { "target": "/Menu", "op": "Value", "arg": 0 } ] } ] },
          { "name": "Buttons", "children": [
            { "name": "Gas", "components": [
              { "type": "UiRect", "anchor": "bottom-right", "x": -20, "y": -20, "width": 150, "height": 150 },
              { "type": "TouchButton", "action": "gas", "label": "GO" } ] } ] },
          { "name": "Wheel", "active": false, "components": [
              { "type": "UiRect", "anchor": "bottom-left", "x": 20, "y": -20, "width": 260, "height": 260 },
              { "type": "SteeringWheel", "max_angle": 90, "return_speed": 200 } ] },
          { "name": "Modes", "components": [
              { "type": "ControlModeView", "buttons": "../Buttons", "wheel": "../Wheel", "tilt": null } ] },
          { "name": "Click", "components": [ { "type": "AudioSource", "clip": "click", "volume": 0.5 } ] }
        ] }
      ]
    })";
    // Set before the scene exists, so that its ControlModeView starts out with the touch buttons,
    // which the label check on Gas below needs to find.
    engine::vehicle::set_control_mode(engine::vehicle::TouchButtons);
    auto build = engine::build_scene_from_text(world(), text, "ui.scene");
    ASSERT_TRUE(build.scene) << build.error;
    // Activation takes over the scene, so build.scene must not be used after this.
    world().activate_scene(std::move(build.scene));
    eng.step_frame(1.0 / 60);

    auto* menu = world().find("Menu")->get_component<test::UiCounter>();
    auto* pause = world().find("Pause");
    ASSERT_TRUE(pause);
    // Pause is 90 wide and ends 20 from the right edge, so its centre is 1280 - 20 - 45 = 1215
    // across and 20 + 45 = 65 down.
    EXPECT_EQ(engine::ui::hit_test({1280 - 20 - 45, 20 + 45}, {1280, 720}), pause);
    EXPECT_TRUE(engine::ui::click_object(*pause));
    EXPECT_TRUE(engine::ui::press_key_shortcut("Escape"));
    // One hit from the click and one from the Escape shortcut, both through the same on_click
    // binding.
    EXPECT_EQ(menu->hits, 2);
    EXPECT_EQ(world().find("Label")->get_component<engine::Text>()->font->name, "DejaVuSans");

    auto* steer = world().find("Steer")->get_component<engine::Slider>();
    EXPECT_EQ(steer->value(), 12);
    // The middle of the range -30 to 30 is 0, so this press moves the slider away from the 12 it
    // was loaded with.
    EXPECT_TRUE(engine::ui::press_object(steer->object()));
    EXPECT_TRUE(engine::ui::release_object(steer->object()));
    EXPECT_EQ(menu->presses, 1);
    EXPECT_EQ(menu->releases, 1);
    EXPECT_FLOAT_EQ(menu->last, 0);  // pressed in the middle of the track

    EXPECT_EQ(world().find("Gas")->get_component<engine::TouchButton>()->shown_label(), "GO");
    engine::vehicle::set_control_mode(engine::vehicle::SteeringWheel);
    // The view needs a frame to apply the new mode. After it, find() sees the wheel and no longer
    // sees Gas, whose parent is now hidden.
    eng.step_frame(1.0 / 60);
    EXPECT_TRUE(world().find("Wheel"));
    EXPECT_FALSE(world().find("Gas"));
    engine::vehicle::set_control_mode(engine::vehicle::TouchButtons);
    EXPECT_EQ(world().find("Click")->get_component<engine::AudioSource>()->clip->name, "click");
}

TEST_F(UiSceneFileTest, UnknownAssetsAreSceneErrors) {
    for (const char* comp :
         {R"({ "type": "Text", "font": "Comic" })", R"({ "type": "AudioSource", "clip": "moo" })"}) {
        std::string text = std::string(R"({ "scene": "Bad", "objects": [ { "name": "X", "components": [ )") +
                           comp + " ] } ] }";
        auto build = engine::build_scene_from_text(world(), text, "bad.scene");
        EXPECT_FALSE(build.scene) << comp;
        // The error must carry the object's path, so that whoever edits a scene can find the
        // faulty component.
        EXPECT_NE(build.error.find("/X"), std::string::npos) << build.error;
    }
}

}  // namespace
