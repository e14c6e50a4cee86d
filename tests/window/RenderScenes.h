/*
 * Fills a World with GameObjects whose renderers take primitive meshes by name and materials
 * loaded by name. The builders for tractors, trees, the road and the rings all go through
 * add_part, while the day and night setters write to render settings shared by the process, not
 * held in the World. build_farm joins them into one scene and creates the terrain early, because
 * everything placed later asks it for the ground height. It adds no camera, so the caller makes
 * one.
 */
#pragma once
// Small scenes built in code for the window tests and the render benchmark:
// a hilly field, low-poly tractors made of primitives, checkpoint rings, rain.
#include <string>

#include "platform/assets/Material.h"
#include "platform/assets/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"

namespace test {

// Position, scale and angles are local to the parent, so moving, turning or hiding the parent
// carries the part along. With a null parent the object is a root and the same numbers are world
// coordinates.
inline engine::GameObject* add_part(engine::World& w, engine::GameObject* parent, const std::string& name,
                                    const std::string& mesh, const std::string& material, engine::Vec3 pos,
                                    engine::Vec3 scale, engine::Vec3 euler = {0, 0, 0}) {
    auto* o = w.create(name, parent);
    o->set_local_position(pos);
    o->set_local_scale(scale);
    o->set_local_euler_angles(euler);
    auto* r = o->add_component<engine::MeshRenderer>();
    r->mesh = mesh;
    r->material = engine::AssetTraits<engine::Material>::load(material);
    return o;
}

// A tractor facing +Z with its origin on the ground between the rear wheels.
inline engine::GameObject* make_tractor(engine::World& w, const std::string& name, engine::Vec3 pos,
                                        float yaw, const std::string& paint) {
    using engine::Vec3;
    auto* t = w.create(name);
    t->set_position(pos);
    t->set_euler_angles({0, yaw, 0});
    add_part(w, t, "Chassis", "cube", "Cabin", {0, 0.75f, 0.5f}, {0.9f, 0.35f, 3.4f});
    add_part(w, t, "Hood", "cube", paint, {0, 1.25f, 1.15f}, {1.05f, 0.75f, 1.9f});
    add_part(w, t, "Grille", "cube", "Metal", {0, 1.2f, 2.12f}, {0.9f, 0.6f, 0.06f});
    add_part(w, t, "LampL", "cube", "Light", {-0.38f, 1.38f, 2.16f}, {0.18f, 0.14f, 0.05f});
    add_part(w, t, "LampR", "cube", "Light", {0.38f, 1.38f, 2.16f}, {0.18f, 0.14f, 0.05f});
    add_part(w, t, "Fender", "cube", paint, {0, 1.55f, -0.55f}, {2.2f, 0.12f, 1.5f});
    // The glass must stay a child named "Cabin", since the silhouette test finds it by that name
    // to switch it off; the material called "Cabin" is a different thing, used on the chassis and
    // pillars.
    add_part(w, t, "Cabin", "cube", "Glass", {0, 2.25f, -0.55f}, {1.3f, 1.3f, 1.3f});
    add_part(w, t, "Roof", "cube", paint, {0, 2.95f, -0.55f}, {1.55f, 0.14f, 1.6f});
    // Pillars stand 0.03 inside the corners of the 1.3 wide glass (0.65 - 0.03 = 0.62) but are
    // 0.08 thick, so on a unit cube they stick out 0.01 and don't share a face with it.
    for (float x : {-0.62f, 0.62f})
        for (float z : {-1.17f, 0.07f})
            add_part(w, t, "Pillar", "cube", "Cabin", {x, 2.25f, z}, {0.08f, 1.3f, 0.08f});
    add_part(w, t, "Exhaust", "cylinder", "Exhaust", {0.35f, 2.2f, 1.6f}, {0.12f, 1.2f, 0.12f});
    // Each wheel's centre height is half its scale, 0.8 for 1.6 and 0.5 for 1.0, so both sizes
    // rest on y = 0. Keep the two in step when resizing.
    add_part(w, t, "WheelRL", "wheel", "Tyre", {-1.0f, 0.8f, -0.55f}, {1.6f, 1.6f, 1.6f});
    add_part(w, t, "WheelRR", "wheel", "Tyre", {1.0f, 0.8f, -0.55f}, {1.6f, 1.6f, 1.6f});
    add_part(w, t, "WheelFL", "wheel", "Tyre", {-0.75f, 0.5f, 1.55f}, {1.0f, 1.0f, 1.0f});
    add_part(w, t, "WheelFR", "wheel", "Tyre", {0.75f, 0.5f, 1.55f}, {1.0f, 1.0f, 1.0f});
    return t;
}

inline engine::GameObject* make_tree(engine::World& w, engine::Vec3 pos, float size) {
    auto* t = w.create("Tree");
    t->set_position(pos);
    // Every offset and scale is multiplied by size, so the trunk's foot stays at pos and the cones
    // keep overlapping at any size.
    add_part(w, t, "Trunk", "cylinder", "TreeTrunk", {0, 0.75f * size, 0},
             {0.3f * size, 1.5f * size, 0.3f * size});
    add_part(w, t, "Leaves", "cone", "PineLeaves", {0, 2.4f * size, 0},
             {2.2f * size, 2.6f * size, 2.2f * size});
    add_part(w, t, "Top", "cone", "PineLeaves", {0, 3.6f * size, 0}, {1.5f * size, 2.0f * size, 1.5f * size});
    return t;
}

inline engine::Camera* make_camera(engine::World& w, engine::Vec3 pos, engine::Vec3 target, float depth = 0) {
    auto* o = w.create("Camera");
    o->set_position(pos);
    // Aim after placing: the direction depends on where the camera stands.
    o->look_at(target);
    auto* c = o->add_component<engine::Camera>();
    c->depth = depth;
    return c;
}

inline engine::Light* make_sun(engine::World& w, engine::Vec3 euler = {48, -35, 0}) {
    auto* o = w.create("Directlght");
    o->set_euler_angles(euler);
    return o->add_component<engine::Light>();
}

// Sets just the sky and ambient; a light already dimmed by set_night keeps its moonlight colour.
inline void set_day() {
    auto& s = engine::render::settings();
    s.skybox = engine::AssetTraits<engine::Material>::load("Skybox_Day");
    s.ambient = {0.50f, 0.54f, 0.62f, 1};
}

// Night: the night sky, dim blue ambient and the sun turned to moonlight.
inline void set_night(engine::Light* sun = nullptr) {
    // Without a sun the sky and ambient still change.
    if (sun) {
        sun->color = {0.55f, 0.62f, 0.85f, 1};
        sun->intensity = 0.45f;
    }
    auto& s = engine::render::settings();
    s.skybox = engine::AssetTraits<engine::Material>::load("Skybox_Night");
    s.ambient = {0.16f, 0.18f, 0.28f, 1};
}

inline engine::Terrain* make_terrain(engine::World& w, float size = 400, float height = 10) {
    auto* o = w.create("Terrain");
    // Centres the field on the world origin: 400 wide starts at -200, and a height of 10 starts at
    // -5.
    o->set_position({-size / 2, -height * 0.5f, -size / 2});
    auto* t = o->add_component<engine::Terrain>();
    t->size = {size, height, size};
    t->resolution = 65;
    t->heightmap = "hills";
    t->set_layers({{engine::AssetTraits<engine::Texture>::load("grass"), {12, 12}},
                   {engine::AssetTraits<engine::Texture>::load("dirt"), {10, 10}}});
    return t;
}

// The benchmark's and the look test's field: terrain, road, three tractors,
// 30 checkpoint rings along the road, trees and rain.
inline engine::Light* build_farm(engine::World& w) {
    using engine::Vec3;
    set_day();
    auto* sun = make_sun(w);
    auto* terrain = make_terrain(w);
    auto ground = [&](float x, float z) { return terrain->height_at(x, z); };
    auto* road = add_part(w, nullptr, "Road", "plane", "Road", {0, 0, 60}, {9, 1, 260});
    // One height, taken at the origin, serves the whole flat road; the 0.08 lift keeps it from
    // coinciding with the ground there.
    road->set_position({0, ground(0, 0) + 0.08f, 60});
    // One repeat per 9 units of length, about 28.9 in all, matches the 9 unit width and keeps the
    // texture square.
    road->get_component<engine::MeshRenderer>()->tiling_v = 260.0f / 9.0f;
    make_tractor(w, "Tractor1", {0, ground(0, 0) + 0.1f, 0}, 0, "TractorRed");
    make_tractor(w, "Tractor2", {-7, ground(-7, 6), 6}, -25, "TractorBlue");
    make_tractor(w, "Tractor3", {8, ground(8, 10), 10}, 30, "TractorGreen");
    for (int i = 0; i < 30; ++i) {
        float z = 18 + float(i) * 9.0f;
        // The rings weave up to 2 units either side of the centre line, from z = 18 to z = 279.
        float x = std::sin(float(i) * 0.45f) * 2.0f;
        auto* ring = add_part(w, nullptr, "CheckPoint", "ring", i == 29 ? "CheckpointFinal" : "Checkpoint",
                              {x, ground(x, z) + 3.2f, z}, {6, 6, 6});
        (void)ring;
    }
    for (int i = 0; i < 24; ++i) {
        float side = i % 2 ? 1.f : -1.f;
        float z = -20 + float(i) * 11.0f;
        // Fixed arithmetic instead of random numbers gives the same field on every run. Trees
        // stand 14 to 22 units out on alternating sides: i = 3 gives 14 + 21 % 9 = 17 on the
        // positive side.
        float x = side * (14 + float((i * 7) % 9));
        make_tree(w, {x, ground(x, z), z}, 1.0f + float(i % 3) * 0.25f);
    }
    auto* rain = w.create("Rain")->add_component<engine::ParticleSystem>();
    rain->follow_camera = true;
    rain->area = {40, 20, 40};
    // The sun is returned so a caller can hand it to set_night.
    return sun;
}

}  // namespace test
