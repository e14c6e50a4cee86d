/*
 * Drives the same scripted route twice and compares every recorded pose bit by bit.
 */
#include <cstring>

#include "VehicleFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct Pose {
    Vec3 p;
    engine::Quat q;
};

// Thirty seconds of scripted driving with a towed car, in a fresh engine.
std::vector<Pose> drive_thirty_seconds() {
    // TestBody() is pure virtual in gtest, so an empty one lets the fixture be created by hand,
    // once per run.
    struct Run : test::VehicleTest {
        void TestBody() override {}
    } run;
    run.floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 1, Vec3(0, 0, 0));
    GameObject* car = engine::vehicle::build_towed_car("Car", *t);
    std::vector<Pose> poses;
    for (int s = 0; s < 30; ++s) {
        // Inputs depend on the second alone: reverse at 6, 13 and so on, brake every fifth.
        // Steering stays within -0.5 to 0.5; at s = 1 it is 4 / 10 - 0.5 = -0.1.
        run.drive(s % 7 == 6 ? -0.5f : 1.0f, float((s * 37) % 11) / 10.0f - 0.5f, 1.0,
                  s % 5 == 4 ? 1.0f : 0.0f);
        poses.push_back({t->position(), t->rotation()});
        poses.push_back({car->position(), car->rotation()});
    }
    return poses;
}

TEST(Determinism, SameInputsAndFrameTimesGiveTheSamePoses) {
    auto a = drive_thirty_seconds();
    auto b = drive_thirty_seconds();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::memcmp(&a[i].p, &b[i].p, sizeof(Vec3)), 0) << i;
        EXPECT_EQ(std::memcmp(&a[i].q, &b[i].q, sizeof(engine::Quat)), 0) << i;
    }
    float furthest = 0;
    // Two runs that stood still would match as well, so the distance is checked too.
    for (auto& pose : a) furthest = std::max(furthest, glm::distance(pose.p, Vec3(0)));
    EXPECT_GT(furthest, 10.0f) << "it did drive somewhere";
}

}  // namespace
