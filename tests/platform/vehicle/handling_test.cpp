// How each tractor handles: it leans out of a turn on its springs, runs wide
// at speed as the front tyres give, and feels the grass bumps without leaving
// the ground. Tables of the figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VehicleFixture.h"
#include "platform/assets/Terrain.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/vehicle/BodyLean.h"
#include "platform/vehicle/SurfaceMap.h"
#include "platform/vehicle/VehicleRig.h"

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kGravity = 9.81f;

float degrees_up(Vec3 axis) { return glm::degrees(std::asin(std::clamp(axis.y, -1.0f, 1.0f))); }

struct HandlingTest : test::VehicleTest {
    struct Circle {
        float kmh = 0, radius = 0, kinematic = 0, sideways_g = 0, roll = 0, seen_roll = 0;
        float front_grip = 0, outer_rear_grip = 0;  // 1 while a tyre holds, less as it slides
        int wheel_off = 0;                          // wheels off the ground, summed over the frames
    };
    // Full right lock held at `kmh` until the circle is steady; averages of the last two seconds.
    Circle circle(GameObject* t, GameObject* model, float kmh) {
        auto* rb = t->get_component<engine::RigidBody>();
        auto* fl = t->find_child("WheelFL")->get_component<engine::WheelCollider>();
        const float wheelbase =
            t->find_child("WheelFL")->local_position().z - t->find_child("WheelRL")->local_position().z;
        Circle c;
        const int settle = 8 * 60, average = 2 * 60;
        float throttle = 0.3f;
        for (int f = 0; f < settle + average; ++f) {
            throttle = std::clamp(throttle + (kmh - speed(t)) * 0.01f, 0.0f, 1.0f);
            drive(throttle, 1, 1.0 / 60);
            if (f < settle) continue;
            const float v = speed(t) / 3.6f, yaw = glm::dot(rb->angular_velocity(), t->up());
            c.kmh += speed(t) / average;
            c.radius += v / std::max(yaw, 1e-3f) / average;
            c.kinematic += wheelbase / std::tan(glm::radians(fl->steer_angle())) / average;
            c.sideways_g += v * yaw / kGravity / average;
            c.roll += degrees_up(t->right()) / average;
            c.seen_roll += degrees_up(model->right()) / average;
            const btRaycastVehicle* rig =
                t->get_component<engine::VehicleController>()->rig()->raycast_vehicle();
            c.front_grip += (rig->getWheelInfo(0).m_skidInfo + rig->getWheelInfo(1).m_skidInfo) / 2 / average;
            c.outer_rear_grip += rig->getWheelInfo(2).m_skidInfo / average;  // the left one, in a right turn
            for (int w = 0; w < rig->getNumWheels(); ++w)
                c.wheel_off += !rig->getWheelInfo(w).m_raycastInfo.m_isInContact;
        }
        return c;
    }
};

// Full lock at rising speed: the circle widens more than the wheels' angle
// says once the front tyres let go (the sideways pull levels off at about
// 0.7 g), and the body leans out by 3 to 6 degrees at half a g, most of it
// the physics body's own roll that the model's lean only tops up.
TEST_F(HandlingTest, TurnsLeanOnTheSpringsAndRunWideAtSpeed) {
    floor("", 400);
    std::printf("%-8s %-6s %-9s %-11s %-10s %-9s %-14s %-11s %-11s %s\n", "tractor", "km/h", "radius m",
                "kinematic m", "sideways g", "roll deg", "seen roll deg", "front grip", "outer rear",
                "wheels off");
    for (int preset = 0; preset < 3; ++preset) {
        SCOPED_TRACE("tractor " + std::to_string(preset));
        GameObject* t = engine::vehicle::build_tractor("T", preset, Vec3(0, 0, 0));
        GameObject* model = world().create("Body", t);
        t->add_component<engine::BodyLean>()->body = model->ref();
        std::vector<Circle> circles;
        for (float kmh : {8.0f, 14.0f, 20.0f, 26.0f}) {
            circles.push_back(circle(t, model, kmh));
            const Circle& c = circles.back();
            std::printf("%-8d %-6.1f %-9.2f %-11.2f %-10.2f %-9.2f %-14.2f %-11.2f %-11.2f %d\n", preset,
                        c.kmh, c.radius, c.kinematic, c.sideways_g, c.roll, c.seen_roll, c.front_grip,
                        c.outer_rear_grip, c.wheel_off);
        }
        const Circle &slow = circles.front(), &half_g = circles[2], &fast = circles.back();
        ASSERT_NEAR(half_g.sideways_g, 0.5f, 0.1f);
        const float to_half_g = 0.5f / half_g.sideways_g;
        EXPECT_GE(half_g.seen_roll * to_half_g, 3.0f);
        EXPECT_LE(half_g.seen_roll * to_half_g, 6.0f);
        EXPECT_GT(half_g.roll, 0.7f * half_g.seen_roll);
        EXPECT_GT(fast.radius / fast.kinematic, slow.radius / slow.kinematic + 0.05f);
        EXPECT_GT(fast.sideways_g, 0.6f);
        EXPECT_LT(fast.sideways_g, 0.75f);
        // Below the tyres' limit every wheel stays on the ground.
        for (size_t k = 0; k + 1 < circles.size(); ++k) EXPECT_EQ(circles[k].wheel_off, 0) << circles[k].kmh;
        // It runs wide because the fronts slide while the loaded outer rear holds.
        EXPECT_LT(fast.front_grip, 0.9f);
        EXPECT_GT(fast.outer_rear_grip, 0.98f);
        world().request_destroy(*t);
        frames(1);
    }
}

// A slab under one front wheel tips the front axle on its pin and leaves the
// body level, both front tyres bearing alike; on separate springs the body
// tips with the slab and the raised wheel bears more.
TEST_F(HandlingTest, TheFrontAxleSwingsOverASlabUnderOneWheel) {
    floor();
    std::printf("%-12s %-10s %s\n", "front axle", "roll deg", "front loads kN");
    float roll[2], left[2], right[2];
    for (int pivot : {1, 0}) {
        const float x = pivot ? -10.0f : 10.0f;
        GameObject* slab = world().create("Slab");
        slab->set_position(Vec3(x - 0.9f, 0.03f, 1.4f));
        slab->add_component<engine::BoxCollider>()->size = Vec3(0.6f, 0.06f, 1.0f);
        GameObject* t = engine::vehicle::build_tractor("T", 1, Vec3(x, 0.2f, 0));
        auto* vc = t->get_component<engine::VehicleController>();
        t->set_active(false);
        vc->pivot_front_axle = pivot;
        t->set_active(true);
        frames(180);
        const btRaycastVehicle* rig = vc->rig()->raycast_vehicle();
        ASSERT_TRUE(rig->getWheelInfo(0).m_raycastInfo.m_isInContact);
        left[pivot] = rig->getWheelInfo(0).m_wheelsSuspensionForce / 1000;
        right[pivot] = rig->getWheelInfo(1).m_wheelsSuspensionForce / 1000;
        roll[pivot] = degrees_up(t->right());
        std::printf("%-12s %-10.2f %.1f / %.1f\n", pivot ? "on a pin" : "on springs", roll[pivot],
                    left[pivot], right[pivot]);
    }
    EXPECT_NEAR(left[1], right[1], 0.01f * (left[1] + right[1]));
    EXPECT_GT(left[0], 1.2f * right[0]);
    EXPECT_LT(std::fabs(roll[1]), 0.2f * std::fabs(roll[0]));
}

TEST_F(HandlingTest, APivotingAxleWithoutTwoSteeringWheelsIsOneErrorAndSeparateSprings) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Odd", 0, Vec3(0, 0, 0));
    t->set_active(false);
    t->find_child("WheelFR")->get_component<engine::WheelCollider>()->steer = false;
    t->set_active(true);
    drive(1, 0, 3);
    int lines = 0;
    for (auto& l : engine::log::lines()) lines += l.find("pivoting front axle") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(logged("VehicleController on /Odd: a pivoting front axle needs two steering wheels, not 1"));
    EXPECT_GT(speed(t), 10.0f);
}

// Open grass as the farm has it: bumps up to 0.28 m, sampled every 2.5 m.
GameObject* bumpy_grass(engine::World& w, float half) {
    GameObject* land = w.create("Grass");
    land->set_active(false);
    land->set_position(Vec3(-half, 0, -half));
    auto* terrain = land->add_component<engine::Terrain>();
    const int n = int(2 * half / 2.5f) + 1;
    const float top = 1.0f;
    terrain->size = Vec3(2 * half, top, 2 * half);
    std::vector<float> h(size_t(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = -half + 2.5f * i, z = -half + 2.5f * j;
            const float broad = (0.5f + 0.5f * std::sin(x * 0.31f + 1.3f) * std::cos(z * 0.27f + 0.4f)) *
                                (0.5f + 0.5f * std::sin(x * 0.071f + z * 0.053f + 2.0f));
            const float fine = 0.5f + 0.5f * std::sin(x * 0.9f + z * 0.7f) * std::sin(z * 0.8f - x * 0.3f);
            h[size_t(j) * n + i] = 0.28f * (0.7f * broad + 0.3f * fine) / top;
        }
    terrain->set_heights(h, n);
    land->add_component<engine::TerrainCollider>();
    land->add_component<engine::SurfaceMap>();  // nothing firm: grass all over
    land->set_active(true);
    return land;
}

// Straight across the grass at its top speed the bumps rock the tractor
// both ways with every wheel on the ground; full lock there leaves it upright.
TEST_F(HandlingTest, GrassBumpsRockTheTractorButKeepItsWheelsDown) {
    bumpy_grass(world(), 400);
    std::printf("%-8s %-6s %-14s %-15s %-16s %s\n", "tractor", "km/h", "roll swing deg", "pitch swing deg",
                "wheel off frames", "lowest up at lock");
    for (int preset = 0; preset < 3; ++preset) {
        SCOPED_TRACE("tractor " + std::to_string(preset));
        GameObject* t = engine::vehicle::build_tractor("T", preset, Vec3(0, 0.3f, -350));
        std::vector<engine::WheelCollider*> wheels;
        for (const char* n : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            wheels.push_back(t->find_child(n)->get_component<engine::WheelCollider>());
        drive(1, 0, 6);  // up to speed
        float roll_lo = 90, roll_hi = -90, pitch_lo = 90, pitch_hi = -90, top = 0;
        int off = 0;
        for (int f = 0; f < 25 * 60; ++f) {
            drive(1, 0, 1.0 / 60);
            const float roll = degrees_up(t->right()), pitch = degrees_up(t->forward());
            roll_lo = std::min(roll_lo, roll), roll_hi = std::max(roll_hi, roll);
            pitch_lo = std::min(pitch_lo, pitch), pitch_hi = std::max(pitch_hi, pitch);
            top = std::max(top, speed(t));
            for (auto* w : wheels) off += !w->is_grounded();
        }
        float lowest_up = 1;
        for (int f = 0; f < 8 * 60; ++f) {
            drive(1, 1, 1.0 / 60);
            lowest_up = std::min(lowest_up, t->up().y);
        }
        std::printf("%-8d %-6.1f %-14.2f %-15.2f %-16d %.3f\n", preset, top, roll_hi - roll_lo,
                    pitch_hi - pitch_lo, off, lowest_up);
        EXPECT_GT(roll_hi - roll_lo, 1.5f);
        EXPECT_GT(pitch_hi - pitch_lo, 2.5f);
        EXPECT_EQ(off, 0);
        EXPECT_GT(lowest_up, 0.9f);
        world().request_destroy(*t);
        frames(1);
    }
}

}  // namespace
