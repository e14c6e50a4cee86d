// Loads at rest on a trailer's bed ride with it and are freed when the bed's
// motion would shift them.
#include <cmath>
#include <vector>

#include "CargoFixture.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/CargoBed.h"
#include "platform/vehicle/CargoRiding.h"

using engine::CargoBed;
using engine::GameObject;
using engine::Vec3;

namespace {

// What holds a load 0.6 m wide on a flat bed, its centre of mass at its base
// (as the game's loads have it), in the bed's frame.
CargoBed::Hold flat_footing(float friction, float centre_height = 0) {
    CargoBed::Hold h;
    h.friction = friction;
    h.centre = Vec3(0, centre_height, 0);
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.3f, 0.3f}) {
            h.under_normals.push_back(Vec3(0, 1, 0));
            h.under_points.push_back(Vec3(x, 0, z));
        }
    return h;
}

TEST(CargoBedHold, FrictionRimsLiftAndTipping) {
    const float g = 9.81f;
    const float tilt = glm::radians(15.0f);  // beyond what friction 0.18 holds (10 degrees)
    CargoBed::Hold leaning = flat_footing(0.18f);
    leaning.side_normals.push_back(Vec3(0, 0, -1));  // a headboard in front of the load
    struct Case {
        const char* what;
        CargoBed::Hold hold;
        Vec3 need;  // what the bed must give the load, gravity's pull included
        bool holds;
    } cases[] = {
        {"standing still", flat_footing(0.18f), Vec3(0, g, 0), true},
        {"braking within friction", flat_footing(0.5f), Vec3(0, g, -0.3f * g), true},
        {"braking beyond friction", flat_footing(0.18f), Vec3(0, g, -0.3f * g), false},
        {"tilted nose down beyond friction", flat_footing(0.18f),
         Vec3(0, g * std::cos(tilt), -g * std::sin(tilt)), false},
        {"the same tilt against a headboard", leaning, Vec3(0, g * std::cos(tilt), -g * std::sin(tilt)),
         true},
        {"the headboard does not hold it back", leaning, Vec3(0, g, 0.3f * g), false},
        {"the bed dropping away", flat_footing(0.8f), Vec3(0, 0.1f * g, 0), false},
        {"a tall load tips before it slides", flat_footing(0.8f, 0.9f), Vec3(0.4f * g, g, 0), false},
        {"the same push with the weight low", flat_footing(0.8f), Vec3(0.4f * g, g, 0), true},
        {"no footing", CargoBed::Hold{}, Vec3(0, g, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(CargoBed::holds(c.hold, c.need, 0.9f), c.holds) << c.what;
}

struct CargoBedTest : test::CargoFixture {
    CargoBed* bed = nullptr;

    void load_up() {
        test::CargoFixture::load_up();
        bed = trailer->get_component<CargoBed>();
    }
};

TEST_F(CargoBedTest, LoadsRideGentleDrivingAndAHardSwerveFreesAndThrowsThem) {
    load_up();
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed->riders(), 4) << "loads at rest on a standing trailer ride";
    int fewest = 4;
    for (int i = 0; i < 60 * 8; ++i) {
        drive(0.25f, 0, 1.0 / 60);
        fewest = std::min(fewest, bed->riders());
    }
    EXPECT_GE(fewest, 3) << "a gentle start and a steady drive keep them riding";
    EXPECT_EQ(on_bed(), 4);
    drive(1, 0, 8);
    int least = 4;
    for (int i = 0; i < 4; ++i)
        for (int f = 0; f < 72; ++f) {
            drive(1, i % 2 ? -1.0f : 1.0f, 1.0 / 60);
            least = std::min(least, bed->riders());
        }
    drive(0, 0, 3, 1);
    EXPECT_LT(least, 4) << "the swerve frees them";
    EXPECT_LT(on_bed(), 4) << "and a freed load goes over the rim";
    // What stays on the standing trailer settles and rides again: at rest on
    // the bed it moves with it whether welded or not.
    drive(0, 0, 2, 1);
    EXPECT_EQ(bed->riders(), on_bed());
}

TEST_F(CargoBedTest, ALoadKeepsItsPoseAndSpeedWhenItStartsAndStopsRiding) {
    load_up();
    auto* rb = boxes[0]->get_component<engine::RigidBody>();
    ASSERT_EQ(bed->riders(), 4);
    bool was_riding = true;
    int switches = 0;
    // A 60 Hz frame takes no physics step or one (steps are 50 Hz), so the
    // load's move in a frame is judged against its trailer's in the same frame.
    Vec3 last = boxes[0]->position(), last_trailer = trailer->position();
    for (int i = 0; i < 60 * 14; ++i) {
        // Pulling away gently, a hard brake, standing, then pulling away again.
        float throttle = i < 300 ? 0.3f : 0;
        float brake = i >= 300 && i < 420 ? 1.0f : 0;
        drive(i >= 600 ? 0.3f : throttle, 0, 1.0 / 60, brake);
        Vec3 step = boxes[0]->position() - last;
        Vec3 trailer_step = trailer->position() - last_trailer;
        bool riding = engine::vehicle::riding(*rb);
        if (riding != was_riding) {
            ++switches;
            // No jump: the load moves with the bed under it.
            EXPECT_LT(glm::length(step - trailer_step), 0.02f) << "frame " << i;
        }
        was_riding = riding;
        last = boxes[0]->position();
        last_trailer = trailer->position();
    }
    EXPECT_GE(switches, 2) << "the brake frees the load and it rides again";
}

TEST_F(CargoBedTest, LoadsRideOutTheBedsShakeButAKickOrADropFreesThemAtOnce) {
    load_up();
    ASSERT_EQ(bed->riders(), 4);
    // A sideways kick that would slide them frees them as it comes.
    auto* body = trailer->get_component<engine::RigidBody>();
    body->set_velocity(body->velocity() + trailer->right() * 1.5f);
    frames(4);  // three physics steps
    EXPECT_EQ(bed->riders(), 0) << "a kick";
    // Under way, the throttle floored one frame in six and let go between:
    // the bed jerks from step to step by far more than friction holds, while
    // its mean push over a tenth of a second stays gentle. The loads settle
    // while the tractor pulls away and ride it out.
    drive(0.3f, 0, 4);
    int least = 4;
    for (int i = 0; i < 60 * 6; ++i) {
        drive(i % 6 ? 0.0f : 1.0f, 0, 1.0 / 60);
        least = std::min(least, bed->riders());
    }
    EXPECT_EQ(least, 4) << "the shake is ridden out";
    // The ground gone from under the trailer: its loads go free at once.
    drive(0, 0, 2, 1);
    ASSERT_EQ(bed->riders(), 4);
    world().find("Floor")->set_active(false);
    frames(4);
    EXPECT_EQ(bed->riders(), 0) << "a drop";
}

}  // namespace
