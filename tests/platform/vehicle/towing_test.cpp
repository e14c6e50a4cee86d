#include <array>
#include <cmath>

#include "CargoFixture.h"
#include "VehicleFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/TowLink.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct TowingTest : test::VehicleTest {
    float hitch_gap(GameObject* tractor, GameObject* towed) {
        auto* link = towed->get_component<engine::TowLink>();
        return glm::distance(tractor->transform_point(link->hitch), towed->transform_point(link->anchor));
    }
    // Sideways over forward speed at the middle of the rear axle, which rolls
    // without sliding in a clean turn: the tangent of the slip angle.
    static float slip(GameObject* o, Vec3 rear_axle) {
        auto* rb = o->get_component<engine::RigidBody>();
        Vec3 arm = o->transform_point(rear_axle) - o->transform_point(rb->center_of_mass);
        Vec3 v = rb->velocity() + glm::cross(rb->angular_velocity(), arm);
        return std::fabs(glm::dot(v, o->right())) / std::max(std::fabs(glm::dot(v, o->forward())), 1.0f);
    }
};

TEST_F(TowingTest, TowedCarFollowsAFigureEightWithoutSlidingOrJitter) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 1, Vec3(0, 0, 0));
    GameObject* car = engine::vehicle::build_towed_car("Car", *t);
    frames(30);
    EXPECT_TRUE(car->get_component<engine::TowLink>()->joined());
    float worst_gap = 0, worst_slide = 0, total_slide = 0, lowest_up = 1;
    int samples = 0;
    float path = 0;
    Vec3 last = t->position();
    int yaw_rate_flips = 0;
    float last_rate = 0;
    // Two loops of an eight at a towing pace.
    for (float steer : {0.6f, -0.6f}) {
        for (int i = 0; i < 60 * 14; ++i) {
            drive(0.4f, steer, 1.0 / 60);
            worst_gap = std::max(worst_gap, hitch_gap(t, car));
            path += glm::distance(t->position(), last);
            last = t->position();
            float s = slip(car, Vec3(0, 0.35f, -1.35f));
            worst_slide = std::max(worst_slide, s);
            total_slide += s;
            ++samples;
            lowest_up = std::min(lowest_up, car->up().y);
            float rate = car->get_component<engine::RigidBody>()->angular_velocity().y;
            if (std::fabs(rate) > 0.05f && std::fabs(last_rate) > 0.05f && (rate > 0) != (last_rate > 0))
                ++yaw_rate_flips;
            if (std::fabs(rate) > 0.05f) last_rate = rate;
        }
    }
    EXPECT_GT(path, 100.0f);
    EXPECT_LT(worst_gap, 0.1f);
    // A few degrees of slip while turning, a little more where the eight
    // swaps from full right to full left lock; on ice it would be tens.
    EXPECT_LT(total_slide / float(samples), 0.05f);
    EXPECT_LT(worst_slide, 0.2f);
    EXPECT_GT(lowest_up, 0.95f);
    EXPECT_LE(yaw_rate_flips, 1);  // the one change of direction at the middle of the eight
}

}  // namespace

namespace {

using CargoTest = test::CargoFixture;

TEST_F(CargoTest, CargoStaysOnTheBedInGentleDriving) {
    load_up();
    ASSERT_EQ(on_bed(), 4);
    drive(0.3f, 0, 4);
    drive(0.1f, 0.3f, 5);
    drive(0.1f, -0.3f, 5);
    float cruise = speed(tractor);
    drive(0, 0, 4, 0.4f);
    EXPECT_EQ(on_bed(), 4);
    EXPECT_GT(cruise, 8.0f);
}

TEST_F(CargoTest, CargoFallsOffAtAHardSwerve) {
    load_up();
    drive(1, 0, 12);
    for (int i = 0; i < 4; ++i) drive(1, i % 2 ? -1.0f : 1.0f, 1.2);
    drive(0, 0, 3, 1);
    EXPECT_LT(on_bed(), 4);
    EXPECT_GT(tractor->up().y, 0.9f);
    EXPECT_GT(trailer->up().y, 0.9f);
}

}  // namespace

namespace {

// The top-down outline of a body: a rectangle in its own frame (x across, z along).
struct Outline {
    float x0, x1, z0, z1;
};

std::array<engine::Vec2, 4> corners(GameObject* o, Outline r) {
    std::array<engine::Vec2, 4> out;
    int k = 0;
    for (float x : {r.x0, r.x1})
        for (float z : {r.z0, r.z1}) {
            Vec3 p = o->transform_point(Vec3(x, 0, z));
            out[size_t(k++)] = engine::Vec2(p.x, p.z);
        }
    return out;
}

// Separating axes of two rectangles seen from above: true when they overlap.
bool overlap(const std::array<engine::Vec2, 4>& a, const std::array<engine::Vec2, 4>& b) {
    // Corners come as (x0,z0) (x0,z1) (x1,z0) (x1,z1): edges 0-1 and 0-2.
    for (const auto* r : {&a, &b})
        for (auto edge : {(*r)[1] - (*r)[0], (*r)[2] - (*r)[0]}) {
            engine::Vec2 axis(-edge.y, edge.x);
            float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
            for (auto p : a)
                amin = std::min(amin, glm::dot(p, axis)), amax = std::max(amax, glm::dot(p, axis));
            for (auto p : b)
                bmin = std::min(bmin, glm::dot(p, axis)), bmax = std::max(bmax, glm::dot(p, axis));
            if (amax < bmin || bmax < amin) return false;
        }
    return true;
}

TEST_F(TowingTest, TowedBodiesNeverOverlapTheTractorThroughFullLockTurnsAndReverses) {
    // The tractor's body and its rear tyres, which stand out behind the body.
    const Outline tractor_outline{-1.18f, 1.18f, -2.0f, 1.9f};
    struct Towed {
        const char* what;
        GameObject* (*build)(const std::string&, GameObject&);
    };
    const Towed towed_kinds[] = {{"car", engine::vehicle::build_towed_car},
                                 {"trailer", engine::vehicle::build_cargo_trailer}};
    struct Leg {
        float throttle, steer, seconds;
    };
    const Leg legs[] = {{0.6f, 1, 14}, {-0.8f, 1, 6}, {0.6f, 0, 3}, {-0.8f, -1, 6}, {0.6f, -1, 8}};
    floor();
    for (const Towed& kind : towed_kinds) {
        GameObject* t = engine::vehicle::build_tractor("Tractor", 1, Vec3(0, 0, 0));
        GameObject* towed = kind.build("Towed", *t);
        frames(30);
        auto* box = towed->get_component<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << kind.what;
        Vec3 h = box->size * 0.5f, c = box->center;
        const Outline towed_outline{c.x - h.x, c.x + h.x, c.z - h.z, c.z + h.z};
        const auto* link = towed->get_component<engine::TowLink>();
        ASSERT_NE(link, nullptr) << kind.what;
        int overlapping = 0;
        float widest = 0, worst_gap = 0;
        for (const Leg& leg : legs)
            for (int i = 0; i < int(leg.seconds * 60); ++i) {
                drive(leg.throttle, leg.steer, 1.0 / 60);
                if (overlap(corners(t, tractor_outline), corners(towed, towed_outline))) ++overlapping;
                widest = std::max(widest, link->swing_degrees());
                worst_gap = std::max(worst_gap, hitch_gap(t, towed));
            }
        EXPECT_EQ(overlapping, 0) << kind.what;
        EXPECT_LT(widest, 46.0f) << kind.what;
        EXPECT_GT(widest, 25.0f) << kind.what << ": the legs should have swung it hard";
        EXPECT_LT(worst_gap, 0.15f) << kind.what;
        EXPECT_TRUE(link->joined()) << kind.what;
        EXPECT_GT(towed->up().y, 0.9f) << kind.what;
        t->destroy();
        towed->destroy();
        frames(2);
    }
}

}  // namespace
