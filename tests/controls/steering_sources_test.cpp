// Every way the player steers turns a tractor's front wheels, and the
// tractor, the same way: keys, gamepad, touch buttons, tilt, scripts and the
// bot through the steering filter, the slider straight to its angle.
#include <cmath>

#include "controls/CarMovenment.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleFixture.h"

namespace {

using engine::GameObject;
using engine::vehicle::InputSource;

struct Steer {
    const char* what;
    InputSource source;
};

struct SteeringSources : test::VehicleTest {
    // Gives null when the tractor has no child of that name. The callers use the result at once,
    // so the wheel names must be those that build_tractor gives.
    engine::WheelCollider* collider(GameObject* tractor, const char* wheel) {
        GameObject* w = tractor->find_child(wheel);
        return w ? w->get_component<engine::WheelCollider>() : nullptr;
    }
    // The slider on the screen, steering `tractor` as the gameplay scene's does.
    engine::Slider* slider_for(GameObject* tractor) {
        GameObject* o = world().create("SteerSlider");
        auto* slider = o->add_component<engine::Slider>();
        slider->min_value = -35;
        slider->max_value = 35;
        // The steering component sits on a child of the slider's object, and the test's clean-up
        // destroys just that parent.
        auto* steer = world().create("SteerTractor", o)->add_component<CarMovenment>();
        steer->mainSlider = slider->ref<engine::Slider>();
        steer->WheelFL = tractor->find_child("WheelFL")->ref();
        steer->WheelFR = tractor->find_child("WheelFR")->ref();
        steer->FL = collider(tractor, "WheelFL")->ref<engine::WheelCollider>();
        steer->FR = collider(tractor, "WheelFR")->ref<engine::WheelCollider>();
        return slider;
    }
    // Script throttle for the slider, whose source gives no throttle.
    void throttle(float t) {
        engine::vehicle::DriveInput in;
        in.throttle = t;
        engine::vehicle::set_input(InputSource::Script, in);
    }
};

TEST_F(SteeringSources, EverySourceTurnsTheFrontWheelsAndTheTractorToTheSameSide) {
    floor();
    const Steer cases[] = {
        {"keys", InputSource::Keyboard}, {"gamepad", InputSource::Gamepad}, {"touch", InputSource::Touch},
        {"tilt", InputSource::Tilt},     {"script", InputSource::Script},   {"bot", InputSource::Autopilot},
        {"slider", InputSource::Slider},
    };
    for (const Steer& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* t = engine::vehicle::build_tractor("Tractor", 0, engine::Vec3(0, 0, 0));
        // The tractor gets 30 frames without input before its heading is read, so that movement
        // from being placed does not count as steering.
        frames(30);
        const float before = heading(t);
        engine::Slider* slider = nullptr;
        if (c.source == InputSource::Slider) {
            slider = slider_for(t);
            // 30 lies inside the slider's range of -35 to 35 and is an angle in itself, while the
            // other sources give a steer of 1 that the filter turns into an angle.
            slider->set_value(30);
            throttle(0.6f);
        } else {
            engine::vehicle::DriveInput in;
            in.steer = 1;
            in.throttle = 0.6f;
            engine::vehicle::set_input(c.source, in);
        }
        frames(120);
        for (const char* w : {"WheelFL", "WheelFR"}) {
            // The filtered sources are held only to a lower bound, because their angle depends on
            // ramp and limit; the slider must give exactly 30.
            EXPECT_GT(collider(t, w)->steer_angle(), 15.0f) << w;
            if (slider) {
                EXPECT_FLOAT_EQ(collider(t, w)->steer_angle(), 30.0f) << w << ": no ramp, no limit";
            }
        }
        for (const char* w : {"WheelRL", "WheelRR"})
            EXPECT_FLOAT_EQ(collider(t, w)->steer_angle(), 0.0f) << w;
        EXPECT_GT(heading(t) - before, 20.0f);
        // Input stays set per source until it is cleared, so without this the next pass would be
        // steered by this one's source as well and could pass for the wrong reason.
        for (int s = 0; s < int(InputSource::Count); ++s) engine::vehicle::clear_input(InputSource(s));
        t->destroy();
        if (slider) slider->object().destroy();
        // The next tractor is built at the same place under the same name, so a frame is run after
        // the destroy calls before the loop goes round.
        frames(1);
    }
}

}  // namespace
