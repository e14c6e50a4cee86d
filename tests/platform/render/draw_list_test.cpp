// The camera's draw list without a window: what is culled, which pass each
// mesh goes to, and the order inside each pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::render::DrawItem;
using engine::render::Pass;

// Gives the tests a world to fill, a camera and one-line mesh creation. A test places its objects
// first and calls build_draw_list after, since it checks the list as it stands at that call.
struct DrawListTest : test::EngineFixture {
    engine::World& world() { return eng.world(); }
    engine::Camera* camera() {
        GameObject* o = world().create("Camera");
        return o->add_component<engine::Camera>();  // at the origin, looking along +z
    }
    // A mesh at `at`; `alpha` below 1 is see-through.
    void mesh(const std::string& name, Vec3 at, float alpha = 1, const std::string& shape = "cube") {
        // Each call makes its own material, so two meshes made here do not share one even when
        // their shape is the same. The alpha goes into the material's colour, and that is what
        // sends a mesh to the opaque or the see-through pass.
        GameObject* o = world().create(name);
        o->set_position(at);
        auto* r = o->add_component<engine::MeshRenderer>();
        r->mesh = shape;
        auto mat = std::make_shared<engine::Material>();
        mat->name = name;
        mat->color.a = alpha;
        materials.push_back(mat);
        r->material = mat;
    }
    // Reduces items to their z. With the camera at the origin looking along +z, z stands for the
    // depth, so the order of a pass reads as a plain list of numbers.
    static std::vector<float> depths(const std::vector<DrawItem>& items) {
        std::vector<float> z;
        for (const DrawItem& it : items) z.push_back(it.centre.z);
        return z;
    }
    // In order of creation, so back() is the material of the latest mesh(). It is shared with the
    // renderer, and a change made through it before the list is built takes effect.
    std::vector<std::shared_ptr<engine::Material>> materials;
};

TEST_F(DrawListTest, CullsWhatIsBehindTheCameraAndSortsEachPass) {
    engine::Camera* cam = camera();
    // The solid meshes are added at 40, 10, 25 and the see-through ones in front at 5, 15, 30.
    // Neither order is the expected one, so a list left in creation order fails.
    mesh("FarAhead", {0, 0, 40}, 1, "cube");
    mesh("Ahead", {0, 0, 10}, 1, "sphere");
    mesh("MidAhead", {0, 0, 25}, 1, "cylinder");
    mesh("Behind", {0, 0, -10});
    mesh("BehindGlass", {0, 0, -20}, 0.5f);
    mesh("NearGlass", {0, 0, 5}, 0.5f);
    mesh("MidGlass", {1, 0, 15}, 0.5f);
    mesh("FarGlass", {-1, 0, 30}, 0.5f);
    const auto d = engine::render::build_draw_list(world(), engine::render::view_of(*cam, 640, 480, true));

    // `all` still counts the culled meshes: 3 opaque, 3 see-through and 2 behind the camera make
    // 8.
    EXPECT_EQ(d.all.size(), 8u);
    EXPECT_EQ(d.culled, 2) << "both meshes behind the camera";
    // Opaque: the nearest first; see-through: the farthest first.
    EXPECT_EQ(depths(d.opaque.items), (std::vector<float>{10, 25, 40}));
    // Blending needs what lies behind to be drawn already, hence the reverse of the opaque order.
    EXPECT_EQ(depths(d.transparent.items), (std::vector<float>{30, 15, 5}));
    for (const DrawItem& it : d.opaque.items) EXPECT_FALSE(it.transparent());
    for (const DrawItem& it : d.transparent.items) EXPECT_TRUE(it.transparent());
    EXPECT_EQ(d.passes, (std::vector<Pass>{Pass::Opaque, Pass::Terrain, Pass::Sky, Pass::Transparent,
                                           Pass::Particles}));
}

TEST_F(DrawListTest, MeshesThatShareMeshAndMaterialAreOneRun) {
    engine::Camera* cam = camera();
    auto shared = std::make_shared<engine::Material>();
    // The posts share one material and keep the renderer's default mesh, so nothing but their
    // position differs.
    for (float z : {8.0f, 12.0f, 16.0f}) {
        GameObject* o = world().create("Post");
        o->set_position({0, 0, z});
        o->add_component<engine::MeshRenderer>()->material = shared;
    }
    mesh("Other", {0, 0, 20});
    const auto d = engine::render::build_draw_list(world(), engine::render::view_of(*cam, 640, 480, false));

    // A run is a half-open range, so end - begin is its length. The ASSERT guards the indexing
    // below.
    ASSERT_EQ(d.opaque.runs.size(), 2u);
    EXPECT_EQ(d.opaque.runs[0].end - d.opaque.runs[0].begin, 3u) << "the three posts, nearest run first";
    EXPECT_EQ(d.opaque.runs[1].end - d.opaque.runs[1].begin, 1u);
    EXPECT_TRUE(std::find(d.passes.begin(), d.passes.end(), Pass::Sky) == d.passes.end())
        << "no sky for a camera that clears to a colour";
}

// A ring the camera drives through fades as the eye nears it and is left out
// once faded; a see-through mesh without near_fade keeps its alpha.
TEST_F(DrawListTest, NearFadingMeshesFadeAsTheEyeNearsThemAndVanishClose) {
    engine::Camera* cam = camera();
    struct Case {
        Vec3 at;
        float near_fade;
        float fade_min, fade_max;  // -1: left out
    };
    // The last ring has near_fade 0 and stays at full strength although it is about as close as
    // the one left out. Its x of 1 keeps the two more than 0.01 apart, so the search by position
    // below cannot confuse them.
    const Case cases[] = {{{0, 0, 30}, 16, 1, 1},
                          {{0, 0, 10}, 16, 0.2f, 0.8f},
                          {{0, 0, 4}, 16, -1, -1},
                          {{1, 0, 4.5f}, 0, 1, 1}};
    for (const Case& c : cases) {
        mesh("Ring", c.at, 0.5f, "ring");
        // Set after mesh() has made the material but before the list is built, which is when the
        // fade is worked out.
        materials.back()->near_fade = c.near_fade;
    }
    const auto d = engine::render::build_draw_list(world(), engine::render::view_of(*cam, 640, 480, true));
    for (const Case& c : cases) {
        // Sorting changes the order and one ring is missing, so an item is matched to its case by
        // position, not by index.
        auto it = std::find_if(d.transparent.items.begin(), d.transparent.items.end(),
                               [&](const DrawItem& i) { return glm::length(i.centre - c.at) < 0.01f; });
        if (c.fade_min < 0) {
            EXPECT_EQ(it, d.transparent.items.end()) << "at " << c.at.z;
            continue;
        }
        ASSERT_NE(it, d.transparent.items.end()) << "at " << c.at.z;
        // Where both limits are 1 the fade has to be exactly 1; the ring at 10 just has to be
        // partly faded.
        EXPECT_GE(it->fade, c.fade_min) << "at " << c.at.z;
        EXPECT_LE(it->fade, c.fade_max) << "at " << c.at.z;
    }
}

}  // namespace
