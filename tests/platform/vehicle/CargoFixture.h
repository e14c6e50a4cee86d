#pragma once
// A tractor and a cargo trailer on a flat field, four loads on the bed.
#include <cmath>
#include <string>
#include <vector>

#include "VehicleFixture.h"

namespace test {

struct CargoFixture : VehicleTest {
    engine::GameObject* tractor = nullptr;
    engine::GameObject* trailer = nullptr;
    std::vector<engine::GameObject*> boxes;

    void load_up() {
        floor();
        tractor = engine::vehicle::build_tractor("Tractor", 2, engine::Vec3(0, 0, 0));
        trailer = engine::vehicle::build_cargo_trailer("Trailer", *tractor);
        frames(30);
        for (int i = 0; i < 4; ++i) {
            engine::Vec3 at = trailer->transform_point(
                engine::vehicle::trailer_bed_point(i % 2 ? 0.45f : -0.45f, i < 2 ? 0.6f : -0.6f));
            boxes.push_back(
                engine::vehicle::build_cargo("Box" + std::to_string(i), at + engine::Vec3(0, 0.02f, 0)));
        }
        frames(60);
    }
    // Loads still within the bed's edges and above it.
    int on_bed() {
        int n = 0;
        for (engine::GameObject* b : boxes) {
            engine::Vec3 l = trailer->inverse_transform_point(b->position());
            n += std::fabs(l.x) < 1.0f && std::fabs(l.z) < 1.6f && l.y > 0.7f;
        }
        return n;
    }
};

}  // namespace test
