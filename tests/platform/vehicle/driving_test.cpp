#include <cmath>
#include <cstdio>

#include "VehicleFixture.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/BodyLean.h"
#include "platform/vehicle/SurfaceMap.h"

using engine::GameObject;
using engine::Vec3;
using engine::VehicleController;

namespace {

struct DrivingTest : test::VehicleTest {};

TEST_F(DrivingTest, TractorAcceleratesBrakesAndTurns) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0));
    frames(60);
    EXPECT_NEAR(speed(t), 0.0f, 0.3f);
    drive(1, 0, 6);
    float top = speed(t);
    EXPECT_GT(top, 20.0f);
    EXPECT_LE(top, t->get_component<VehicleController>()->max_speed_kmh + 1.0f);
    EXPECT_GT(t->position().z, 15.0f);  // forward is +z
    EXPECT_NEAR(t->position().x, 0.0f, 0.5f);
    drive(0, 0, 0, 1);
    drive(0, 0, 3, 1);
    EXPECT_LT(std::fabs(speed(t)), 0.5f);
    float before = heading(t);
    drive(0.6f, 1, 3);
    EXPECT_GT(heading(t) - before, 30.0f);  // steering right turns right
    EXPECT_GT(t->up().y, 0.95f);
    drive(0, 0, 3, 1);
    drive(-1, 0, 4);
    EXPECT_LT(speed(t), -5.0f);  // reverse
    EXPECT_GE(speed(t), -t->get_component<VehicleController>()->reverse_speed_kmh - 1.0f);
}

// Up to what the driven wheels grip: beyond it more torque only spins them.
TEST_F(DrivingTest, EngineTorqueRaisesAccelerationUpToTheWheelsGrip) {
    floor();
    GameObject* weak = engine::vehicle::build_tractor("Default", 0, Vec3(-10, 0, 0));
    GameObject* strong = engine::vehicle::build_tractor("Strong", 0, Vec3(10, 0, 0));
    frames(30);
    auto* vc = strong->get_component<VehicleController>();
    vc->engine_torque = 15000;
    drive(1, 0, 0.6);
    EXPECT_GT(speed(strong), 1.1f * speed(weak));
    EXPECT_LT(speed(strong) / 3.6f / 0.6f, vc->drive_grip_g * 9.81f * 1.1f);
    EXPECT_GT(speed(weak), 3.0f);
    drive(1, 0, 0.6);
    EXPECT_GT(speed(strong), speed(weak) + 1.0f);
}

TEST_F(DrivingTest, PresetsDifferInMassTorqueAndTopSpeed) {
    floor();
    std::vector<GameObject*> ts;
    for (int p = 0; p < 3; ++p)
        ts.push_back(engine::vehicle::build_tractor(std::string("T").append(std::to_string(p)), p,
                                                    Vec3(p * 8.0f, 0, 0)));
    // One input drives all three tractors at once, 8 m apart in x so they do not touch. Twelve
    // seconds must be enough for the slowest to come within 2 km/h of its own top speed.
    drive(1, 0, 12);
    for (int p = 0; p < 3; ++p) {
        auto* vc = ts[p]->get_component<VehicleController>();
        EXPECT_NEAR(speed(ts[p]), vc->max_speed_kmh, 2.0f) << p;
        // Comparing each preset with the one before it makes the order strict over the whole
        // range: 0 below 1, and 1 below 2.
        if (p > 0) {
            auto* prev = ts[p - 1]->get_component<VehicleController>();
            EXPECT_GT(vc->max_speed_kmh, prev->max_speed_kmh);
            EXPECT_GT(vc->engine_torque, prev->engine_torque);
            EXPECT_GT(ts[p]->get_component<engine::RigidBody>()->mass,
                      ts[p - 1]->get_component<engine::RigidBody>()->mass);
        }
    }
}

TEST_F(DrivingTest, WheelsSteerWithInputReportGroundAndKeepAnglesSetByCode) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0));
    auto* fl = t->find_child("WheelFL")->get_component<engine::WheelCollider>();
    auto* rl = t->find_child("WheelRL")->get_component<engine::WheelCollider>();
    frames(30);
    EXPECT_TRUE(fl->is_grounded());
    EXPECT_TRUE(rl->is_grounded());
    // The throttle stays at zero because the steering lock shrinks with speed; only a standing
    // tractor can reach max_steer_degrees.
    drive(0, 1, 1);
    EXPECT_NEAR(fl->steer_angle(), t->get_component<VehicleController>()->max_steer_degrees, 0.2f);
    EXPECT_FLOAT_EQ(rl->steer_angle(), 0.0f);
    // Released, the wheels come back; a steering slider may then set the
    // angle itself and it stays, until the player steers again.
    drive(0, 0, 1);
    EXPECT_FLOAT_EQ(fl->steer_angle(), 0.0f);
    // The angle is set with no steering input active. Ten frames later it must be unchanged, so
    // the controller may not write its own zero over it on idle frames.
    fl->set_steer_angle(-30);
    frames(10);
    EXPECT_FLOAT_EQ(fl->steer_angle(), -30.0f);
    drive(0, 0.5f, 0.1);
    EXPECT_GT(fl->steer_angle(), -30.0f);
    // Lifted 30 m up, the tractor cannot fall back to the floor in three frames, so the wheels
    // must drop their earlier grounded state.
    t->set_position(Vec3(0, 30, 0));
    frames(3);
    EXPECT_FALSE(fl->is_grounded());
    EXPECT_FALSE(rl->is_grounded());
}

TEST_F(DrivingTest, OnAGentleSlopeItHoldsStillClimbsAndDoesNotFlip) {
    // A 12 degree slope rising along +z.
    GameObject* hill = world().create("Hill");
    hill->set_pose(Vec3(0, 0, 0), engine::angle_axis(-12, engine::kRight));
    hill->add_component<engine::BoxCollider>()->size = Vec3(200, 1, 200);
    // With a height of 1, a centre at -0.5 puts the top face through the object's origin. The
    // slope's surface therefore passes through (0, 0, 0), and the tractor starts 0.3 above it with
    // the same tilt.
    hill->get_component<engine::BoxCollider>()->center = Vec3(0, -0.5f, 0);
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0.3f, 0));
    t->set_rotation(engine::angle_axis(-12, engine::kRight));
    frames(120);  // settles on its springs
    Vec3 parked = t->position();
    frames(300);
    EXPECT_LT(glm::distance(t->position(), parked), 0.3f);  // the parking brake holds
    drive(1, 0, 5);
    EXPECT_GT(t->position().z, parked.z + 5.0f);  // it climbs
    float lowest_up = 1;
    for (float steer : {1.0f, -1.0f}) {
        // Driving one frame at a time samples the tilt on every frame, so a brief lean cannot hide
        // between checks. The bound of 0.9 allows about 26 degrees from upright, of which the
        // slope itself takes 12.
        for (int i = 0; i < 6 * 60; ++i) {
            drive(1, steer, 1.0 / 60);
            lowest_up = std::min(lowest_up, t->up().y);
        }
    }
    EXPECT_GT(lowest_up, 0.9f);  // full steering across the slope leaves it on its wheels
}

TEST_F(DrivingTest, IntoAWallAtFullTorqueAndOffACliffNothingExplodes) {
    // A raised plateau ending in a cliff, and a wall across the lower field.
    GameObject* plateau = world().create("Plateau");
    // A centre at 9.5 and a height of 1 put the top at y = 10, where the tractor starts, with the
    // edge at z = 20. The lower field's top is at y = 0, and the wall's near face is at z = 44.5.
    plateau->set_position(Vec3(0, 9.5f, 0));
    plateau->add_component<engine::BoxCollider>()->size = Vec3(40, 1, 40);
    GameObject* low = world().create("Low");
    low->set_position(Vec3(0, -0.5f, 0));
    low->add_component<engine::BoxCollider>()->size = Vec3(400, 1, 400);
    GameObject* wall = world().create("Wall");
    wall->set_position(Vec3(0, 2, 45));
    wall->add_component<engine::BoxCollider>()->size = Vec3(40, 4, 1);
    GameObject* t = engine::vehicle::build_tractor("Tractor", 2, Vec3(0, 10, 0));
    t->get_component<VehicleController>()->engine_torque = 15000;
    for (int i = 0; i < 20 * 60; ++i) {
        drive(1, 0, 1.0 / 60);
        // ASSERT ends the test at the first bad frame; once a position is not finite, the later
        // comparisons would say nothing useful.
        ASSERT_TRUE(engine::is_finite(t->position()));
        ASSERT_TRUE(engine::is_finite(t->rotation()));
    }
    EXPECT_LT(t->position().y, 5.0f);   // went over the edge
    EXPECT_LT(t->position().z, 45.0f);  // and did not pass through the wall
    EXPECT_LT(glm::length(t->get_component<engine::RigidBody>()->velocity()), 30.0f);
    EXPECT_FALSE(logged("left the valid range"));
}

TEST_F(DrivingTest, MissingBodyOrWheelsIsOneErrorNamingTheObject) {
    GameObject* a = world().create("NoBody");
    // The object is inactive while components are added, so the controller wakes only once the set
    // is complete. Otherwise NoWheels could be judged before its setup is finished.
    a->set_active(false);
    a->add_component<VehicleController>();
    a->set_active(true);
    GameObject* b = world().create("NoWheels");
    b->set_active(false);
    b->add_component<engine::RigidBody>();
    b->add_component<VehicleController>();
    b->set_active(true);
    frames(30);
    int lines = 0;
    // Each matching line adds 1, and "/No" matches both object names. A total of 2 together with
    // the two exact messages below means one line per object, even after 30 frames.
    for (auto& l : engine::log::lines()) lines += l.find("VehicleController on /No") != std::string::npos;
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(logged("VehicleController on /NoBody: no RigidBody"));
    EXPECT_TRUE(logged("VehicleController on /NoWheels: no WheelCollider children"));
}

}  // namespace

namespace {

// A key held for 1.2 s at road speed is a lane change or a bend, not a turn
// into the field: the wheels ramp in and have less lock at speed.
TEST_F(DrivingTest, HoldingRightAtRoadSpeedTurnsGently) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0));
    drive(1, 0, 8);
    ASSERT_GT(speed(t), 24.0f);
    float start = heading(t);
    drive(1, 1, 1.2);
    // The remainder folds the difference into -180 to 180, so crossing north does no harm: from
    // 350 to 20 is -330, which becomes 30.
    float turned = std::fabs(std::remainder(heading(t) - start, 360.0f));
    EXPECT_GT(turned, 15.0f);
    EXPECT_LT(turned, 60.0f);
    drive(1, 0, 0.4);
    auto* fl = t->find_child("WheelFL")->get_component<engine::WheelCollider>();
    EXPECT_NEAR(fl->steer_angle(), 0.0f, 0.01f) << "released, the wheels are straight again within 0.4 s";
}

}  // namespace

namespace {

// Grass and fields hold each tractor to a share of its road top speed, and
// slow one driven onto them at road speed.
TEST_F(DrivingTest, SoftGroundHoldsEachTractorBelowItsRoadTopSpeed) {
    GameObject* ground = floor("", 800);
    auto* map = ground->add_component<engine::SurfaceMap>();
    map->firm = {-5, -800, 5, 0};  // a road up to z = 0, soft ground beyond
    std::printf("%-8s %-12s %-12s %s\n", "tractor", "road km/h", "grass km/h", "share");
    for (int preset = 0; preset < 3; ++preset) {
        GameObject* t = engine::vehicle::build_tractor("T", preset, Vec3(0, 0, -700));
        drive(1, 0, 20);
        const float road = speed(t);
        ASSERT_LT(t->position().z, -5.0f) << "still on the road";
        t->set_position(Vec3(0, 0.05f, 5));  // keeps its speed, now on grass
        drive(1, 0, 6);
        const float grass = speed(t);
        std::printf("%-8d %-12.1f %-12.1f %.2f\n", preset, road, grass, grass / road);
        EXPECT_GE(grass / road, 0.75f) << preset;
        EXPECT_LE(grass / road, 0.85f) << preset;
        world().request_destroy(*t);
        frames(1);
    }
}

}  // namespace

namespace {

// The body model leans on the tractor out of a steady turn with the sideways
// pull and dips its nose under the brake.
TEST_F(DrivingTest, TheBodyLeansOutOfATurnAndDipsUnderTheBrake) {
    floor("", 400);
    std::printf("%-8s %-8s %-12s %s\n", "tractor", "km/h", "sideways g", "lean degrees");
    for (int preset = 0; preset < 3; ++preset) {
        GameObject* t = engine::vehicle::build_tractor("T", preset, Vec3(0, 0, 0));
        GameObject* body = world().create("Body", t);
        auto* lean = t->add_component<engine::BodyLean>();
        lean->body = body->ref();
        for (float throttle : {0.3f, 0.6f}) {
            drive(throttle, 1, 6);
            const float sideways =
                speed(t) / 3.6f *
                glm::dot(t->get_component<engine::RigidBody>()->angular_velocity(), t->up()) / 9.81f;
            const float tilt =
                glm::degrees(std::asin(std::clamp(glm::dot(body->right(), t->up()), -1.0f, 1.0f)));
            std::printf("%-8d %-8.1f %-12.2f %.1f\n", preset, speed(t), sideways, tilt);
            EXPECT_GT(sideways, 0.2f);  // a right turn pulls to the right
            EXPECT_NEAR(tilt / sideways, lean->roll_degrees_per_g, 0.5f);
            EXPECT_LT(glm::dot(body->up(), t->right()), 0.0f);  // out of the turn: to the left
        }
        drive(0, 0, 0.5f, 1);
        EXPECT_GT(lean->pitch(), 1.0f);  // the nose dips under the brake
        world().request_destroy(*t);
        frames(1);
    }
}

}  // namespace
