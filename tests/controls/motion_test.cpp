// The slider return, slider steering and the motion visuals.
#include <glm/gtc/quaternion.hpp>

#include "controls/CarMovenment.h"
#include "controls/CheckWheel.h"
#include "controls/Rotate.h"
#include "controls/Rotation.h"
#include "controls/SteeringWheelRotation.h"
#include "controls/TractorUpDown.h"
#include "controls/WheelRotation.h"
#include "frontend/FrontFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class MotionFixture : public ftest::FrontFixture {
protected:
    void SetUp() override {
        FrontFixture::SetUp();
        // The flag is static and the time scale is global, so both are set before each test rather
        // than inherited from whichever ran last.
        WheelRotation::Flag = true;
        engine::time::set_scale(1);
    }
    void TearDown() override {
        // One test switches the flag off and leaves it off; wheels in later tests would stand
        // still without this.
        WheelRotation::Flag = true;
        FrontFixture::TearDown();
    }
    GameObject* object(const std::string& name) { return eng.world().create(name); }
};

// Difference of two angles in degrees, in (-180, 180].
float angle_diff(float a, float b) {
    // fmod keeps the sign of its first argument and stays within 360 either way, so one correction
    // is enough. For 350 and 5 the difference is 345, which becomes -15; exactly -180 becomes 180.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// ---- slider return -----------------------------------------------------------

struct Return {
    float released_at;
    float min, max;
    std::vector<float> steps;  // the value at once, then after each 0.1 s
};

TEST_F(MotionFixture, ReleasedSliderStepsBackEveryTenthOfASecondUntilItReachesOrPassesZero) {
    // Each step moves the value by 5 against the sign it had at release, and the return ends once
    // zero is reached or passed: 12 goes to 7, 2 and -3, then stays at -3 instead of turning back.
    // With a minimum of 0, the step from 2 would give -3 but is clamped to 0. A slider released at
    // 0 does not move.
    const Return cases[] = {
        {12, -20, 20, {7, 2, -3, -3, -3}},
        {-12, -20, 20, {-7, -2, 3, 3, 3}},
        {10, -20, 20, {5, 0, 0, 0}},  // exactly 0 ends it too
        {7, 0, 20, {2, 0, 0}},        // the range holds it at its minimum
        {0, -20, 20, {0, 0, 0}},
        {3, -20, 20, {-2, -2, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "released at " << c.released_at);
        GameObject* o = object("Lift");
        auto* slider = o->add_component<engine::Slider>();
        slider->min_value = c.min;
        slider->max_value = c.max;
        slider->set_value(c.released_at);
        auto* lift = o->add_component<TractorUpDown>();
        lift->SliderGame = slider->ref<engine::Slider>();
        frames(1);
        // The first step happens inside this call, so steps[0] is compared before any time has
        // passed.
        call(*lift, "DecIncSlider");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "after " << i << " tenths");
            EXPECT_FLOAT_EQ(slider->value(), c.steps[i]);
            // Just short of the next step, then just past it.
            seconds(0.1 - 2 * ftest::kFrame);
            EXPECT_FLOAT_EQ(slider->value(), c.steps[i]);
            // Completes the tenth of a second begun above, which keeps the loop in step with the
            // return from one round to the next.
            seconds(2 * ftest::kFrame);
        }
        o->destroy();
        frames(1);
    }
}

TEST_F(MotionFixture, PressingTheSliderStopsTheReturnWhereItIs) {
    GameObject* o = object("Lift");
    auto* slider = o->add_component<engine::Slider>();
    slider->min_value = -50;
    slider->max_value = 50;
    slider->set_value(40);
    auto* lift = o->add_component<TractorUpDown>();
    lift->SliderGame = slider->ref<engine::Slider>();
    call(*lift, "DecIncSlider");
    // Halfway between two steps, so frame rounding cannot decide the result: 40 became 35 at once
    // and 30 after 0.1 s.
    seconds(0.15);
    EXPECT_FLOAT_EQ(slider->value(), 30);
    // Without this stop, the following second would take the slider on down to 0.
    call(*lift, "Down");
    seconds(1);
    EXPECT_FLOAT_EQ(slider->value(), 30);

    // Frozen game time holds a return still.
    call(*lift, "DecIncSlider");
    // A new return takes its first step at once from where the slider was left, 30 to 25.
    EXPECT_FLOAT_EQ(slider->value(), 25);
    engine::time::set_scale(0);
    seconds(1);
    EXPECT_FLOAT_EQ(slider->value(), 25);
    engine::time::set_scale(1);
    // Only one step is due after the freeze. The frozen second must not be made up, or the slider
    // would be well below 20.
    seconds(0.15);
    EXPECT_FLOAT_EQ(slider->value(), 20);
}

TEST_F(MotionFixture, SliderGoneMidwayEndsTheReturn) {
    GameObject* o = object("Lift");
    // The slider sits on an object of its own, so the lift and its routine outlive it. The routine
    // has to notice the lost reference by itself.
    GameObject* knob = object("Knob");
    auto* slider = knob->add_component<engine::Slider>();
    slider->min_value = -50;
    slider->max_value = 50;
    slider->set_value(40);
    auto* lift = o->add_component<TractorUpDown>();
    lift->SliderGame = slider->ref<engine::Slider>();
    call(*lift, "DecIncSlider");
    knob->destroy();
    seconds(1);
    // A count of zero shows that the routine ended, rather than waiting on for a slider that will
    // not come back.
    EXPECT_EQ(eng.world().routine_count(), 0u);
}

// ---- steering ----------------------------------------------------------------

TEST_F(MotionFixture, SliderSteersBothCollidersAndTurnsTheVisualWheelsToItsAngle) {
    GameObject* car = object("Car");
    // The car's heading and the uneven starting angles of the wheels make sure that the result
    // depends on the slider and not on how the objects happened to stand.
    car->set_euler_angles({0, 70, 0});
    auto* slider = car->add_component<engine::Slider>();
    slider->min_value = -45;
    slider->max_value = 45;
    auto* fl = object("FL")->add_component<engine::WheelCollider>();
    auto* fr = object("FR")->add_component<engine::WheelCollider>();
    GameObject* wfl = eng.world().create("WheelFL", car);
    GameObject* wfr = eng.world().create("WheelFR", car);
    wfl->set_euler_angles({35, 20, 10});
    wfr->set_euler_angles({-20, 150, 0});
    auto* steer = car->add_component<CarMovenment>();
    steer->mainSlider = slider->ref<engine::Slider>();
    steer->WheelFL = wfl->ref();
    steer->WheelFR = wfr->ref();
    steer->FL = fl->ref<engine::WheelCollider>();
    steer->FR = fr->ref<engine::WheelCollider>();
    for (float s : {30.0f, -20.0f}) {
        SCOPED_TRACE(s);
        slider->set_value(s);
        for (int i = 0; i < 3; ++i) {
            // Taken before the frame because the component reads each wheel's world rotation and
            // then overwrites it; afterwards the input would be gone. Repeating this for three
            // frames covers results that feed into the next frame.
            const engine::Quat before[] = {wfl->rotation(), wfr->rotation()};
            frames(1);
            EXPECT_FLOAT_EQ(fl->steer_angle(), s);
            EXPECT_FLOAT_EQ(fr->steer_angle(), s);
            for (int k = 0; k < 2; ++k) {
                GameObject* w = k == 0 ? wfl : wfr;
                const Vec3 e = w->local_euler_angles();
                // The world orientation's components x, y, z, taken as degrees.
                const engine::Quat q = before[k];
                EXPECT_NEAR(angle_diff(e.x, q.x), 0, 1e-3) << w->name();
                EXPECT_NEAR(angle_diff(e.y, q.y + s), 0, 1e-3) << w->name();
                EXPECT_NEAR(angle_diff(e.z, q.z), 0, 1e-3) << w->name();
                // Quaternion components lie between -1 and 1, so used as degrees they shift an
                // angle by one degree at most. At a slider value of 30 the yaw therefore stays
                // between 29 and 31, and the other two angles stay within a degree of zero.
                EXPECT_LE(std::abs(angle_diff(e.y, s)), 1.0f) << w->name();
                EXPECT_LE(std::abs(angle_diff(e.x, 0)), 1.0f) << w->name();
                EXPECT_LE(std::abs(angle_diff(e.z, 0)), 1.0f) << w->name();
            }
        }
    }
}

TEST_F(MotionFixture, SteeringWheelRollsByTheAmountAndTheFrontWheelsTakeTheirShare) {
    GameObject* wheel = object("SteeringWheel");
    wheel->set_euler_angles({20, 30, 5});
    // The front wheels hang on a vehicle heading east: their yaw is taken
    // against it, or they would point the same way on the map whatever the
    // vehicle's heading.
    GameObject* car = object("Car");
    car->set_euler_angles({0, 90, 0});
    GameObject* left = eng.world().create("FrontLeft", car);
    GameObject* right = eng.world().create("FrontRight", car);
    left->set_local_euler_angles({10, 0, 0});
    // The old yaw of -60 has to be replaced, not added to: both front wheels must end at 20.
    right->set_local_euler_angles({0, -60, 0});
    auto* s = wheel->add_component<SteeringWheelRotation>();
    EXPECT_FLOAT_EQ(s->wheelRotationDampening, 0.5f);
    s->frontLeftWheel = left->ref();
    s->frontRightWheel = right->ref();
    // The amount comes from the scene, for instance a steering slider's value.
    const engine::OperationInfo* set =
        engine::Registry::instance().find("SteeringWheelRotation")->op("SetAmount");
    ASSERT_NE(set, nullptr);
    set->call(*s, engine::Value(40.0));
    EXPECT_FLOAT_EQ(s->steeringWheelRotationAmount, 40);
    frames(1);
    const Vec3 e = wheel->euler_angles();
    EXPECT_NEAR(angle_diff(e.x, 20), 0, 1e-3);
    EXPECT_NEAR(angle_diff(e.y, 30), 0, 1e-3);
    // The roll is set to minus the amount and the starting 5 is dropped; adding would give -35.
    // The other two angles keep their values.
    EXPECT_NEAR(angle_diff(e.z, -40), 0, 1e-3);
    // The share is the amount times the dampening, 40 x 0.5 = 20, as a yaw relative to the car.
    // With the car at 90, the right wheel's world yaw is 110.
    EXPECT_NEAR(angle_diff(left->local_euler_angles().y, 20), 0, 1e-3);
    EXPECT_NEAR(angle_diff(left->local_euler_angles().x, 10), 0, 1e-3);
    EXPECT_NEAR(angle_diff(right->local_euler_angles().y, 20), 0, 1e-3);
    EXPECT_NEAR(angle_diff(right->euler_angles().y, 110), 0, 1e-3);
}

// ---- spinning wheels, airborne camera ----------------------------------------

TEST_F(MotionFixture, WheelSpinsAboutItsOwnXAxisAtItsSpeedWhileTheFlagIsOn) {
    GameObject* w = object("Wheel");
    w->set_euler_angles({0, 90, 0});
    const engine::Quat start = w->rotation();
    w->add_component<WheelRotation>();  // 100 degrees per second
    seconds(0.5);
    // Multiplying by the inverse of the start from the left expresses the turn in the wheel's own
    // axes. In world axes the 90 degree yaw would make the same spin appear about z.
    const engine::Quat turned = glm::inverse(start) * w->rotation();
    // Half a second at 100 degrees per second; the margin leaves room for frame rounding.
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 50.0f, 0.5f);
    const Vec3 axis = glm::axis(turned);
    // The absolute value accepts a spin in either direction.
    EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-3);

    WheelRotation::Flag = false;
    const engine::Quat held = w->rotation();
    seconds(0.5);
    // A quaternion and its negative describe the same rotation, so the dot product of two equal
    // orientations may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(held, w->rotation())), 1.0f, 1e-6);
}

TEST_F(MotionFixture, AirborneCameraFollowsBothWheelsAndTheHeight) {
    struct Step {
        bool lf, rf;
        float y;
        bool camera;
    };
    // The rows run in order on one car, and "unchanged" means the state left by the row before.
    // The camera goes on only with both wheels up and the height above pos, and off only with both
    // wheels down. A height of 5 against a pos of 5 does not count as above, and height alone does
    // nothing in the last row.
    const Step steps[] = {
        {true, false, 10, false},  // resting on one wheel: unchanged
        {false, false, 5, false},  // both up, not above pos: unchanged
        {false, false, 10, true},  // jumped above pos
        {true, false, 10, true},   // one wheel down: unchanged
        {false, false, 3, true},   // both up, low: unchanged
        {true, true, 3, false},    // landed
        {true, true, 10, false},
    };
    GameObject* car = object("Car");
    auto* lf = object("LF")->add_component<engine::WheelCollider>();
    auto* rf = object("RF")->add_component<engine::WheelCollider>();
    GameObject* cam = object("AirCamera");
    // The first two rows expect the camera to stay off, so it has to start that way.
    cam->set_active(false);
    auto* check = car->add_component<CheckWheel>();
    check->WheelLF = lf->ref<engine::WheelCollider>();
    check->WheelRf = rf->ref<engine::WheelCollider>();
    check->Camera = cam->ref();
    check->pos = 5;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.lf << s.rf << " at " << s.y);
        lf->set_grounded(s.lf);
        rf->set_grounded(s.rf);
        car->set_position({0, s.y, 0});
        frames(3);  // physics steps do not line up with frames one to one
        EXPECT_EQ(check->isGroundedLF, s.lf);
        EXPECT_EQ(check->isGroundedRF, s.rf);
        EXPECT_EQ(cam->active_self(), s.camera);
    }
}

// ---- orbits ------------------------------------------------------------------

// Heading of the offset from centre to p in the ground plane, in degrees.
float heading(Vec3 p, Vec3 centre) { return glm::degrees(std::atan2(p.x - centre.x, p.z - centre.z)); }

TEST_F(MotionFixture, OrbitTurnsHalfADegreePerFrameWhateverTheFrameRate) {
    for (int fps : {30, 60}) {
        SCOPED_TRACE(fps);
        GameObject* centre = object("Centre");
        centre->set_position({2, 0, 2});
        GameObject* o = object("Orbiter");
        // Ten units from the centre on the ground plane and one above it. The distance check below
        // uses a point at the orbiter's own height, so it measures the radius alone.
        o->set_position({2, 1, 12});
        o->add_component<Rotate>()->target = centre->ref();
        const float h0 = heading(o->position(), centre->position());
        // Steps the engine directly to choose the frame length. One second holds 30 or 60 frames,
        // so the orbit covers 15 or 30 degrees.
        for (int i = 0; i < fps; ++i) eng.step_frame(1.0 / fps);  // one second
        // The sign is dropped because the test does not fix the direction of the orbit.
        EXPECT_NEAR(std::abs(angle_diff(heading(o->position(), centre->position()), h0)), fps * 0.5f, 0.05f);
        EXPECT_NEAR(glm::length(o->position() - Vec3{2, 1, 2}), 10.0f, 1e-3);
        centre->destroy();
        o->destroy();
        frames(1);
    }
}

TEST_F(MotionFixture, FacingOrbitKeepsLookingAtTheAmbulanceAtTwentyFiveDegreesPerSecond) {
    GameObject* amb = object("Ambulance");
    amb->set_position({0, 0, 0});
    GameObject* o = object("Camera");
    o->set_position({0, 0, 10});
    auto* r = o->add_component<Rotation>();
    r->Ambulance = amb->ref();
    const float h0 = heading(o->position(), amb->position());
    seconds(1);
    // Unlike the orbit above, this one is measured against time: one second has to give 25
    // degrees.
    EXPECT_NEAR(std::abs(angle_diff(heading(o->position(), amb->position()), h0)), 25.0f, 0.5f);
    const Vec3 to_amb = glm::normalize(amb->position() - o->position());
    // A dot product of 1 means the view points straight at the target; the margin allows about 2.5
    // degrees.
    EXPECT_NEAR(glm::dot(o->forward(), to_amb), 1.0f, 1e-3);

    // With the reference emptied there is nothing to circle, and the camera must hold its place
    // exactly, so the comparison below has no tolerance.
    r->Ambulance = {};
    const Vec3 held = o->position();
    seconds(0.5);
    EXPECT_EQ(o->position(), held);
}

}  // namespace
