#include <cmath>

#include "VehicleFixture.h"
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
            if (std::fabs(rate) > 0.05f && std::fabs(last_rate) > 0.05f && (rate > 0) != (last_rate > 0)) ++yaw_rate_flips;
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

struct CargoTest : TowingTest {
    GameObject* tractor = nullptr;
    GameObject* trailer = nullptr;
    std::vector<GameObject*> boxes;
    void load_up() {
        floor();
        tractor = engine::vehicle::build_tractor("Tractor", 2, Vec3(0, 0, 0));
        trailer = engine::vehicle::build_cargo_trailer("Trailer", *tractor);
        frames(30);
        for (int i = 0; i < 4; ++i) {
            Vec3 at = trailer->transform_point(engine::vehicle::trailer_bed_point(i % 2 ? 0.45f : -0.45f, i < 2 ? 0.6f : -0.6f));
            boxes.push_back(engine::vehicle::build_cargo("Box" + std::to_string(i), at + Vec3(0, 0.02f, 0)));
        }
        frames(60);
    }
    int on_bed() {
        int n = 0;
        for (GameObject* b : boxes) {
            Vec3 l = trailer->inverse_transform_point(b->position());
            n += std::fabs(l.x) < 1.0f && std::fabs(l.z) < 1.6f && l.y > 0.7f;
        }
        return n;
    }
};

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
