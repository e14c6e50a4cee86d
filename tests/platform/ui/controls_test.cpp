/*
 * Drives the on-screen controls with made-up finger presses, moves and lifts, and checks what they
 * report. Sliders are judged by their value and by the bindings that feed the fixture's counter;
 * pedals, wheel and joystick mostly by the combined input they add up to. A finger is known by its
 * id from press to lift, so each press needs its matching lift before a control is free again. The
 * last tests cover which widgets a control mode shows and which button a key shortcut reaches.
 */
#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "platform/ui/ControlModeView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SteeringWheel.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchInput.h"
#include "platform/vehicle/ControlMode.h"
#include "platform/vehicle/Walker.h"

using engine::Vec2;
namespace vehicle = engine::vehicle;

namespace {

struct SliderTest : test::UiTest {
    // Binds all three events so the counter records presses, releases and the last value reported.
    // The 440 by 40 size is what the pointer positions in the drag test are worked out from.
    engine::Slider* slider(float lo, float hi) {
        auto* o = rect(canvas(), "Slider", "center", 0, 0, 440, 40);
        auto* s = o->add_component<engine::Slider>();
        s->min_value = lo;
        s->max_value = hi;
        s->on_press.push_back(bind("Down"));
        s->on_release.push_back(bind("Up"));
        s->on_value_changed.push_back(bind("Value"));
        return s;
    }
};

TEST_F(SliderTest, ValueStaysWithinTheRange) {
    struct Case {
        float lo, hi, set, want;
    };
    // The not-a-number case matters because such a value compares false with both ends and would
    // pass through a plain clamp. In the upside-down range 45 gives 30, the larger end, though it
    // was passed as the minimum.
    const Case cases[] = {
        {-30, 30, 12, 12},
        {-30, 30, 45, 30},
        {-30, 30, -99, -30},
        {0, 1, 1.5f, 1},
        {30, -30, 45, 30},  // a range given upside down still holds
        {0, 1, std::numeric_limits<float>::quiet_NaN(), 0},
        {5, 5, 9, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.lo) + ".." + std::to_string(k.hi) + " set " + std::to_string(k.set));
        auto* s = slider(k.lo, k.hi);
        s->set_value(k.set);
        EXPECT_EQ(s->value(), k.want);
    }
}

TEST_F(SliderTest, ValueSetBeforeTheRangeIsClampedWhenTheSliderWakes) {
    auto s = world().new_scene("t");
    auto* o = s->create("S");
    auto* sl = o->add_component<engine::Slider>();
    const auto* info = engine::Registry::instance().find("Slider");
    ASSERT_TRUE(info && info->field("value"));
    // Sets the field by name, before the limits below are known, so 80 can only be brought down to
    // 30 when the scene is activated.
    EXPECT_EQ(info->field("value")->set(*sl, engine::Value(80.0)), "");
    sl->min_value = -30;
    sl->max_value = 30;
    // Only ownership of the scene moves; its objects stay where they are, so sl can still be used.
    world().activate_scene(std::move(s));
    EXPECT_EQ(sl->value(), 30);
}

TEST_F(SliderTest, PressDragAndReleaseRunTheirBindings) {
    auto* s = slider(-30, 30);
    // The track spans 420..860 across, the handle's centre 440..840.
    engine::ui::pointer_down(3, {640, 360});
    EXPECT_TRUE(s->pressed());
    EXPECT_EQ(counter->presses, 1);
    // The press is at the middle of the handle's travel, which is the middle of -30..30, so the
    // value stays 0.
    EXPECT_FLOAT_EQ(s->value(), 0);
    // 740 is 300 of the 400 pixels of travel, or 0.75, and -30 + 0.75 * 60 gives 15.
    engine::ui::pointer_move(3, {740, 360});
    EXPECT_FLOAT_EQ(s->value(), 15);
    EXPECT_FLOAT_EQ(counter->last, 15);
    // The finger is now far outside the slider yet still moves it, since the press holds it until
    // the lift. Leaving the track does not count as a release.
    engine::ui::pointer_move(3, {2000, 360});  // far past the end
    EXPECT_FLOAT_EQ(s->value(), 30);
    EXPECT_EQ(counter->releases, 0);
    engine::ui::pointer_up(3, {2000, 360});
    EXPECT_FALSE(s->pressed());
    EXPECT_EQ(counter->releases, 1);
    EXPECT_EQ(counter->presses, 1);

    // A value set by code runs the value binding; the same value does not.
    counter->last = -1;
    s->set_value(7);
    EXPECT_FLOAT_EQ(counter->last, 7);
    counter->last = -1;
    s->set_value(7);
    EXPECT_FLOAT_EQ(counter->last, -1);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresPointers) {
    auto* s = slider(0, 1);
    s->interactable = false;
    // A press here would move an active slider to 0.5, so a value still at 0 shows that it was
    // ignored.
    engine::ui::pointer_down(0, {640, 360});
    engine::ui::pointer_up(0, {640, 360});
    EXPECT_EQ(counter->presses, 0);
    EXPECT_EQ(s->value(), 0);
}

struct DrivingControlsTest : test::UiTest {
    engine::GameObject* ui = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        ui = canvas();
    }
    // The action string is what ties the button to an input, and it serves as the object's name as
    // well.
    engine::TouchButton* pedal(const std::string& action, const std::string& anchor, float x) {
        auto* o = rect(ui, action, anchor, x, -40, 160, 160);
        auto* b = o->add_component<engine::TouchButton>();
        b->action = action;
        return b;
    }
    engine::SteeringWheel* wheel() {
        auto* o = rect(ui, "Wheel", "bottom-left", 40, -40, 300, 300);
        return o->add_component<engine::SteeringWheel>();
    }
    // Works out the laid-out rectangle for a 1280 by 720 screen, so the tests press where the
    // control really is and need no fixed positions.
    static Vec2 centre(engine::Component* c) {
        return engine::ui::rect_of(c->object(), {1280, 720}).center();
    }
};

TEST_F(DrivingControlsTest, GasAndSteeringWheelHeldByTwoFingersAtOnce) {
    auto* gas = pedal("gas", "bottom-right", -40);
    auto* w = wheel();
    Vec2 g = centre(gas), c = centre(w);

    // Each finger has its own id, which lets the pedal and the wheel be held side by side.
    engine::ui::pointer_down(1, g);
    engine::ui::pointer_down(2, c + Vec2(0, -120));  // top of the wheel
    engine::ui::pointer_move(2, c + Vec2(120, 0));   // a quarter turn clockwise
    auto in = vehicle::combined_input();
    EXPECT_FLOAT_EQ(in.throttle, 1);
    EXPECT_NEAR(w->angle(), 90, 0.01);
    // Steering is the wheel's angle as a share of max_angle, so a quarter turn gives 90 /
    // max_angle, not full lock.
    EXPECT_NEAR(in.steer, 90.0f / w->max_angle, 1e-4);

    // Lifting the steering finger keeps the gas; the wheel springs back.
    engine::ui::pointer_up(2, c + Vec2(120, 0));
    // The wheel returns over several frames rather than at the lift, so frames must run before the
    // angle is checked.
    eng.run_frames(30);
    in = vehicle::combined_input();
    EXPECT_FLOAT_EQ(in.throttle, 1);
    EXPECT_FLOAT_EQ(in.steer, 0);
    EXPECT_FLOAT_EQ(w->angle(), 0);
    engine::ui::pointer_up(1, g);
    EXPECT_FLOAT_EQ(vehicle::combined_input().throttle, 0);
}

TEST_F(DrivingControlsTest, TouchButtonsAddUpAndTheWheelStopsAtItsLimit) {
    auto* left = pedal("left", "bottom-left", 40);
    auto* right = pedal("right", "bottom-left", 240);
    auto* brake = pedal("brake", "bottom-right", -240);
    engine::ui::pointer_down(1, centre(left));
    EXPECT_FLOAT_EQ(vehicle::combined_input().steer, -1);
    engine::ui::pointer_down(2, centre(right));
    // Left gives -1 and right +1, and the two held together cancel out.
    EXPECT_FLOAT_EQ(vehicle::combined_input().steer, 0);
    engine::ui::pointer_down(3, centre(brake));
    EXPECT_FLOAT_EQ(vehicle::combined_input().throttle, -1);
    EXPECT_TRUE(vehicle::combined_input().hard_pedal);  // BRAKE stops as hard as Space
    // All three fingers lift before the wheel is made, so the steering read later comes from the
    // wheel alone.
    engine::ui::pointer_up(1, centre(left));
    engine::ui::pointer_up(2, centre(right));
    engine::ui::pointer_up(3, centre(brake));
    EXPECT_FLOAT_EQ(vehicle::combined_input().steer, 0);
    EXPECT_FLOAT_EQ(vehicle::combined_input().throttle, 0);
    EXPECT_FALSE(vehicle::combined_input().hard_pedal);

    auto* w = wheel();
    Vec2 c = centre(w);
    // The press is at the top, which is -90 degrees because y grows downwards, and that is where
    // the loop begins. It runs to 630, two full turns, in steps of 30 degrees, each too small to
    // be mistaken for a turn the other way.
    engine::ui::pointer_down(4, c + Vec2(0, -120));
    // Round and round: the wheel turns no further than max_angle.
    for (int deg = -90; deg <= 630; deg += 30)
        engine::ui::pointer_move(
            4, c + Vec2(std::cos(deg * 3.14159265f / 180), std::sin(deg * 3.14159265f / 180)) * 120.0f);
    EXPECT_FLOAT_EQ(w->angle(), w->max_angle);
    EXPECT_FLOAT_EQ(vehicle::combined_input().steer, 1);
    engine::ui::pointer_up(4, c);
}

TEST_F(DrivingControlsTest, AControlHeldByOneFingerIgnoresASecond) {
    auto* gas = pedal("gas", "bottom-right", -40);
    engine::ui::pointer_down(1, centre(gas));
    engine::ui::pointer_down(2, centre(gas));
    // The second finger was never given the button, so its lift on the next line must not release
    // what the first one holds.
    EXPECT_FALSE(engine::ui::pointer_captured(2));
    engine::ui::pointer_up(2, centre(gas));
    EXPECT_TRUE(gas->held());
    engine::ui::pointer_up(1, centre(gas));
    EXPECT_FALSE(gas->held());
}

TEST_F(DrivingControlsTest, ControlsHiddenOrDestroyedWhileHeldLetGo) {
    auto* gas = pedal("gas", "bottom-right", -40);
    auto* left = pedal("left", "bottom-left", 40);
    engine::ui::pointer_down(1, centre(gas));
    engine::ui::pointer_down(2, centre(left));
    gas->object().set_active(false);
    // No frame has run since the button was hidden, so hiding has to let go at once.
    EXPECT_FLOAT_EQ(vehicle::combined_input().throttle, 0);
    EXPECT_FLOAT_EQ(vehicle::combined_input().steer, -1);
    left->object().destroy();
    // Destroying is checked only after a frame step, unlike hiding. The left pointer must not be
    // used from here on.
    eng.step_frame(1.0 / 60);
    EXPECT_FLOAT_EQ(vehicle::combined_input().steer, 0);
    // The fingers' later moves and lifts find nothing and do no harm.
    engine::ui::pointer_move(1, {0, 0});
    engine::ui::pointer_up(2, {0, 0});
    engine::ui::pointer_up(1, {0, 0});
}

TEST_F(DrivingControlsTest, JoystickWalksWithinItsBase) {
    auto* o = rect(ui, "Stick", "bottom-left", 40, -40, 200, 200);
    auto* j = o->add_component<engine::Joystick>();
    Vec2 c = centre(j);
    // The base is 200 wide, so its radius is 100 and 50 pixels to the right is half deflection.
    engine::ui::pointer_down(1, c + Vec2(50, 0));
    EXPECT_NEAR(vehicle::combined_input().walk.x, 0.5f, 1e-5);
    // The pull is cut to length 1. Up the screen is negative y but comes out as positive walk.y,
    // so the sign is turned over.
    engine::ui::pointer_move(1, c + Vec2(0, -400));  // far up the screen: full forward
    EXPECT_NEAR(vehicle::combined_input().walk.y, 1.0f, 1e-5);
    EXPECT_NEAR(vehicle::combined_input().walk.x, 0.0f, 1e-5);
    engine::ui::pointer_up(1, c);
    EXPECT_EQ(vehicle::combined_input().walk, Vec2(0, 0));
}

TEST_F(DrivingControlsTest, ControlModeViewShowsTheWidgetsOfTheMode) {
    auto* buttons = world().create("Buttons", ui);
    auto* tilt = world().create("Tilt", ui);
    auto* wheel_obj = world().create("WheelGroup", ui);
    auto* view = world().create("View", ui)->add_component<engine::ControlModeView>();
    view->buttons = buttons->ref();
    view->tilt = tilt->ref();
    view->wheel = wheel_obj->ref();
    auto* pedals = world().create("Pedals", ui);
    view->pedals = pedals->ref();
    // Rows are the control mode; columns are buttons, tilt and wheel.
    const bool want[3][3] = {{true, false, false}, {false, true, false}, {false, false, true}};
    // Counts down so that the loop ends in mode 0, the one that shows the buttons, which the
    // checks on foot below rely on.
    for (int mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        vehicle::set_control_mode(mode);
        // The view acts on the new mode during a frame, so one must run before the widgets are
        // looked at.
        eng.step_frame(1.0 / 60);
        EXPECT_EQ(buttons->active_self(), want[mode][0]);
        EXPECT_EQ(tilt->active_self(), want[mode][1]);
        EXPECT_EQ(wheel_obj->active_self(), want[mode][2]);
        EXPECT_TRUE(pedals->active_self());
    }
    // On foot no driving widget shows; back in the tractor they return.
    auto* farmer = world().create("Farmer");
    // An active Walker in the world is enough to count as being on foot, and deactivating its
    // object is enough to undo it.
    farmer->add_component<engine::Walker>();
    eng.step_frame(1.0 / 60);
    EXPECT_FALSE(buttons->active_self());
    EXPECT_FALSE(pedals->active_self());
    farmer->set_active(false);
    eng.step_frame(1.0 / 60);
    EXPECT_TRUE(buttons->active_self());
    EXPECT_TRUE(pedals->active_self());
}

TEST_F(DrivingControlsTest, EscapeTapsTheTopmostReactingShortcutButton) {
    auto* pause = button(ui, "Pause", "top-right", -20, 20, 100, 100);
    pause->object().add_component<engine::KeyShortcut>()->key = "Escape";
    // The key is given in lower case while the button has "Escape", so the match ignores case.
    EXPECT_TRUE(engine::ui::press_key_shortcut("escape"));
    EXPECT_EQ(counter->hits, 1);
    EXPECT_FALSE(engine::ui::press_key_shortcut("Return"));

    // The pause panel's resume button, on a higher canvas, takes Escape now.
    auto* panel = canvas(10);
    auto* resume = button(panel, "Resume", "center", 0, 0, 200, 80);
    // Replaces the helper's binding, so that a tap on Resume counts as a release and a tap on
    // Pause as a hit. The counter then tells which of the two was reached.
    resume->on_click = {bind("Up")};
    resume->object().add_component<engine::KeyShortcut>()->key = "Escape";
    EXPECT_TRUE(engine::ui::press_key_shortcut("Escape"));
    EXPECT_EQ(counter->releases, 1);
    EXPECT_EQ(counter->hits, 1);

    // A shortcut on a button that does not react taps nothing.
    resume->interactable = false;
    pause->interactable = false;
    EXPECT_FALSE(engine::ui::press_key_shortcut("Escape"));
}

TEST_F(DrivingControlsTest, AShortcutDoesNotReachACoveredButton) {
    auto* pause = button(ui, "Pause", "top-right", -20, 20, 100, 100);
    pause->object().add_component<engine::KeyShortcut>()->key = "Escape";
    // A result panel over the whole screen, with no Escape button of its own.
    auto* result = rect(canvas(10), "Result", "stretch", 0, 0, 0, 0);
    // The image fills the stretched panel on the higher canvas and so covers Pause. The shortcut
    // is stopped there just as a finger would be, and works again once the panel is hidden.
    result->add_component<engine::Image>();
    EXPECT_FALSE(engine::ui::press_key_shortcut("Escape"));
    EXPECT_EQ(counter->hits, 0);
    result->set_active(false);
    EXPECT_TRUE(engine::ui::press_key_shortcut("Escape"));
    EXPECT_EQ(counter->hits, 1);
}

}  // namespace
