#include <stb_image.h>

#include <filesystem>

#include "RenderScenes.h"
#include "WindowFixture.h"
#include "platform/app/App.h"
#include "platform/assets/Mesh.h"
#include "platform/log/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Graphics.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Window.h"

using engine::Vec3;

namespace test {

namespace {

float luma(Vec3 c) { return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f; }

std::string shot_dir() {
    std::string d = std::filesystem::temp_directory_path().string() + "/tractor_window_tests";
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace

// The sky alone, looking a little above the horizon: the day sky is bright
// and blue, the night sky dark, for textured and gradient skies alike.
TEST_F(WindowTest, DaySkyDiffersFromNightSky) {
    make_camera(world(), {0, 2, 0}, {0, 12, 30});
    make_sun(world());
    const std::pair<const char*, const char*> skies[] = {{"Skybox_Day", "Skybox_Night"},
                                                         {"SkyGradient_Day", "SkyGradient_Night"}};
    for (auto [day, night] : skies) {
        auto& s = engine::render::settings();
        s.skybox = engine::AssetTraits<engine::Material>::load(day);
        auto d = frame();
        s.skybox = engine::AssetTraits<engine::Material>::load(night);
        auto n = frame();
        Vec3 dm = mean(d, 0, 0, d.width, d.height), nm = mean(n, 0, 0, n.width, n.height);
        EXPECT_GT(luma(dm), 0.45f) << day;
        EXPECT_GT(dm.b, dm.r) << day << " should be blue";
        EXPECT_LT(luma(nm), 0.2f) << night;
        EXPECT_GT(luma(dm) - luma(nm), 0.3f) << day << " / " << night;
    }
}

// Two cubes share a material and a third has its own: a new main texture on
// the shared material changes both shared cubes and leaves the third alone.
TEST_F(WindowTest, ReplacedMainTextureChangesEveryObjectUsingTheMaterial) {
    set_day();
    make_sun(world());
    auto* cam = make_camera(world(), {0, 0, -6}, {0, 0, 0});
    auto shared = std::make_shared<engine::Material>();
    shared->name = "SharedPaint";
    shared->main_texture = engine::AssetTraits<engine::Texture>::load("paint_blue");
    auto own = std::make_shared<engine::Material>(*shared);
    own->name = "OwnPaint";
    const Vec3 at[3] = {{-2.2f, 0, 0}, {0, 0, 0}, {2.2f, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        auto* o = add_part(world(), nullptr, "Box", "cube", "White", at[i], {1.5f, 1.5f, 1.5f}, {0, 30, 0});
        o->get_component<engine::MeshRenderer>()->material = i < 2 ? shared : own;
    }
    auto before = frame();
    shared->main_texture = engine::AssetTraits<engine::Texture>::load("paint_red");
    auto after = frame();
    for (int i = 0; i < 3; ++i) {
        glm::ivec2 p = project(*cam, at[i], before);
        Vec3 b = rgb_at(before, p), a = rgb_at(after, p);
        if (i < 2) {
            EXPECT_GT(b.b, b.r) << "cube " << i << " starts blue";
            EXPECT_GT(a.r, a.b + 0.2f) << "cube " << i << " turns red";
        } else {
            EXPECT_NEAR(glm::length(a - b), 0.0f, 0.02f) << "the cube with its own material keeps its look";
        }
    }
}

// A cube against a plain background disappears when its object is switched
// off, when its renderer is disabled, and when a parent is switched off.
TEST_F(WindowTest, HiddenObjectIsNotDrawn) {
    make_sun(world());
    auto* cam = make_camera(world(), {0, 0, -5}, {0, 0, 0});
    cam->clear_skybox = false;
    cam->background = {0, 0, 0, 1};
    auto* parent = world().create("Parent");
    auto* box = add_part(world(), parent, "Box", "cube", "TractorYellow", {0, 0, 0}, {1.5f, 1.5f, 1.5f});
    auto centre = [&](const engine::render::Image& img) {
        return rgb_at(img, project(*cam, {0, 0, 0}, img));
    };
    ASSERT_GT(luma(centre(frame())), 0.2f);
    box->set_active(false);
    EXPECT_LT(luma(centre(frame())), 0.01f);
    box->set_active(true);
    box->get_component<engine::MeshRenderer>()->set_enabled(false);
    EXPECT_LT(luma(centre(frame())), 0.01f);
    box->get_component<engine::MeshRenderer>()->set_enabled(true);
    parent->set_active(false);
    EXPECT_LT(luma(centre(frame())), 0.01f);
    parent->set_active(true);
    EXPECT_GT(luma(centre(frame())), 0.2f);
}

// Cubes of one mesh and material drawn as one run: each frame shows every
// cube where it stands now, after one moves and after one is hidden.
TEST_F(WindowTest, ARunOfLikeMeshesFollowsEachMeshThatMovesOrHides) {
    make_sun(world());
    auto* cam = make_camera(world(), {0, 0, -8}, {0, 0, 0});
    cam->clear_skybox = false;
    cam->background = {0, 0, 0, 1};
    const Vec3 at[3] = {{-2.5f, -1, 0}, {0, -1, 0}, {2.5f, -1, 0}};
    engine::GameObject* box[3];
    for (int i = 0; i < 3; ++i)
        box[i] = add_part(world(), nullptr, "Box", "cube", "TractorYellow", at[i], {1.2f, 1.2f, 1.2f});
    auto lit = [&](const engine::render::Image& img, Vec3 p) {
        return luma(rgb_at(img, project(*cam, p, img)));
    };
    frame();
    auto still = frame();  // a second frame of the same run: drawn merged
    for (const Vec3& p : at) ASSERT_GT(lit(still, p), 0.2f);
    const Vec3 raised = at[1] + Vec3(0, 2.5f, 0);
    box[1]->set_position(raised);
    auto moved = frame();
    EXPECT_LT(lit(moved, at[1]), 0.01f) << "the moved cube left its old place";
    EXPECT_GT(lit(moved, raised), 0.2f) << "and shows at its new one";
    EXPECT_GT(lit(moved, at[0]), 0.2f);
    EXPECT_GT(lit(moved, at[2]), 0.2f);
    box[2]->set_active(false);
    frame();
    auto hidden = frame();
    EXPECT_LT(lit(hidden, at[2]), 0.01f);
    EXPECT_GT(lit(hidden, at[0]), 0.2f);
    EXPECT_GT(lit(hidden, raised), 0.2f);
}

// Active cameras draw by depth, so the deepest one is what shows; switching
// it off shows the other.
TEST_F(WindowTest, SwitchingCameraObjectsSwitchesTheView) {
    auto* low = make_camera(world(), {0, 0, -5}, {0, 0, 0}, 0);
    auto* high = make_camera(world(), {0, 0, -5}, {0, 0, 0}, 1);
    for (auto* c : {low, high}) c->clear_skybox = false;
    low->background = {1, 0, 0, 1};
    high->background = {0, 0, 1, 1};
    Vec3 c = mean(frame(), 0, 0, 320, 180);
    EXPECT_GT(c.b, 0.9f);
    high->object().set_active(false);
    c = mean(frame(), 0, 0, 320, 180);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.b, 0.1f);
}

// A terrain whose layers are replaced by an empty list draws plain, and the
// textured layers come back when set again.
TEST_F(WindowTest, TerrainLayersCanBeReplaced) {
    set_day();
    make_sun(world());
    make_camera(world(), {0, 30, 0}, {0, 0, 40});
    auto* t = make_terrain(world());
    auto layers = t->layers();
    auto textured = frame();
    t->set_layers({{engine::AssetTraits<engine::Texture>::load("dirt"), {10, 10}}});
    auto dirt = frame();
    t->set_layers({});
    auto plain = frame();
    Vec3 tm = mean(textured, 0, 120, 320, 180), dm = mean(dirt, 0, 120, 320, 180),
         pm = mean(plain, 0, 120, 320, 180);
    EXPECT_GT(tm.g, tm.r) << "grass is green";
    EXPECT_GT(dm.r, dm.g) << "dirt is brown";
    EXPECT_GT(pm.g, pm.r) << "plain terrain is meadow green";
    EXPECT_GT(glm::length(pm - dm), 0.1f);
}

// A transparent ring in front of a plain background lets it show through.
TEST_F(WindowTest, TransparentObjectsBlendWithWhatIsBehind) {
    make_sun(world());
    auto* cam = make_camera(world(), {0, 0, -5}, {0, 0, 0});
    cam->clear_skybox = false;
    cam->background = {0, 0, 1, 1};
    auto* wall = add_part(world(), nullptr, "Wall", "cube", "White", {0, 0, 0}, {3, 3, 0.2f});
    auto glass = std::make_shared<engine::Material>();
    glass->color = {1, 0, 0, 0.5f};
    wall->get_component<engine::MeshRenderer>()->material = glass;
    Vec3 c = rgb_at(frame(), {160, 90});
    EXPECT_GT(c.r, 0.2f);
    EXPECT_GT(c.b, 0.3f);
}

// Overlays draw after the 3D pass in their order; a filled rectangle covers
// exactly its pixels.
TEST_F(WindowTest, OverlayRectanglesDrawInOrderOverTheScene) {
    auto* cam = make_camera(world(), {0, 0, -5}, {0, 0, 0});
    cam->clear_skybox = false;
    cam->background = {0, 0, 0, 1};
    int top = engine::render::add_overlay(10, [](int, int) {
        engine::draw2d::fill_rect(40, 40, 40, 20, {0, 1, 0, 1});
    });
    int under = engine::render::add_overlay(0, [](int, int) {
        engine::draw2d::fill_rect(20, 20, 100, 60, {1, 0, 0, 1});
    });
    auto img = frame();
    engine::render::remove_overlay(top);
    engine::render::remove_overlay(under);
    EXPECT_GT(rgb_at(img, {50, 50}).g, 0.9f);  // the later order on top
    EXPECT_LT(rgb_at(img, {50, 50}).r, 0.1f);
    EXPECT_GT(rgb_at(img, {25, 25}).r, 0.9f);
    EXPECT_LT(luma(rgb_at(img, {19, 25})), 0.05f);  // nothing outside the rectangle
    EXPECT_LT(luma(rgb_at(img, {121, 25})), 0.05f);
    EXPECT_LT(luma(rgb_at(frame(), {25, 25})), 0.05f) << "removed overlays are gone";
}

// Every graphics level draws the same farm: the 3D view covers the whole
// window (the low level's smaller view is stretched over it), the terrain's
// cheaper paths keep its colours, and the UI keeps its exact pixel edges.
TEST_F(WindowTest, EveryGraphicsLevelFillsTheWindowWithTheSameSceneAndSharpUi) {
    using engine::render::Graphics;
    set_day();
    make_sun(world());
    auto* cam = make_camera(world(), {0, 30, 0}, {0, 60, 40});
    make_terrain(world());
    int ui = engine::render::add_overlay(10, [](int, int) {
        engine::draw2d::fill_rect(40, 40, 40, 20, {1, 0, 1, 1});
    });
    frame();  // sky only: what a view that misses part of the window would leave there
    cam->object().look_at({0, 0, 40});
    std::vector<engine::render::Image> shots;
    for (Graphics g : {Graphics::Low, Graphics::Medium, Graphics::High}) {
        engine::render::set_graphics(g);
        shots.insert(shots.begin(), frame());  // high first
    }
    engine::render::set_graphics(Graphics::High);
    engine::render::remove_overlay(ui);
    const Vec3 ground = mean(shots[0], 0, 120, 320, 180);
    for (size_t i = 0; i < shots.size(); ++i) {
        const auto& img = shots[i];
        EXPECT_LT(glm::length(mean(img, 0, 120, 320, 180) - ground), 0.12f) << "terrain, level " << 2 - i;
        EXPECT_LT(glm::length(mean(img, 300, 160, 320, 180) - mean(shots[0], 300, 160, 320, 180)), 0.15f)
            << "the far corner is drawn, level " << 2 - i;
        EXPECT_GT(rgb_at(img, {40, 45}).r, 0.95f) << "level " << 2 - i;
        EXPECT_GT(glm::length(rgb_at(img, {39, 45}) - Vec3(1, 0, 1)), 0.5f)
            << "no blur past the edge, level " << 2 - i;
        EXPECT_GT(rgb_at(img, {79, 59}).b, 0.95f) << "level " << 2 - i;
    }
}

// A tractor drawn over black and then over white: a pixel the silhouette
// covers wholly is the same in both and one it misses is the background, so
// a pixel that is neither holds a blend of tractor and background. The high
// level multisamples and the medium level filters its edges: both blend many
// silhouette pixels.
TEST_F(WindowTest, SmoothLevelsBlendTheSilhouetteWithTheBackground) {
    using engine::render::Graphics;
    make_sun(world());
    auto* cam = make_camera(world(), {5, 3.5f, 6}, {0, 1.4f, 0.4f});
    cam->clear_skybox = false;
    engine::render::settings().shadows = false;
    auto* tractor = make_tractor(world(), "Tractor", {0, 0, 0}, 20, "TractorRed");
    tractor->find_child("Cabin")->set_active(false);  // glass blends whatever the level
    for (Graphics g : {Graphics::High, Graphics::Medium}) {
        engine::render::set_graphics(g);
        cam->background = {0, 0, 0, 1};
        const auto black = frame();
        cam->background = {1, 1, 1, 1};
        const auto white = frame();
        int covered = 0, blended = 0;
        for (int y = 0; y < black.height; ++y)
            for (int x = 0; x < black.width; ++x) {
                const Vec3 b = rgb_at(black, {x, y}), w = rgb_at(white, {x, y});
                const bool background = luma(b) < 0.02f && luma(w) > 0.98f;
                if (background) continue;
                ++covered;
                if (glm::length(w - b) > 0.15f) ++blended;
            }
        EXPECT_GT(covered, 2000) << "the tractor is in view, " << engine::render::graphics_name(g);
        EXPECT_GT(blended, 150) << "silhouette pixels blend, " << engine::render::graphics_name(g);
    }
    engine::render::set_graphics(Graphics::High);
    engine::render::settings().shadows = true;
}

// The lower levels light meshes per vertex and read one mip level: a textured
// cube turned to the sun keeps the colour of each of its faces.
TEST_F(WindowTest, EveryGraphicsLevelKeepsTheColoursOfLitTexturedMeshes) {
    using engine::render::Graphics;
    set_day();
    make_sun(world());
    auto* cam = make_camera(world(), {0, 1.5f, -5}, {0, 0, 0});
    auto paint = std::make_shared<engine::Material>();
    paint->main_texture = engine::AssetTraits<engine::Texture>::load("paint_red");
    add_part(world(), nullptr, "Box", "cube", "White", {0, 0, 0}, {2, 2, 2}, {0, 35, 0})
        ->get_component<engine::MeshRenderer>()
        ->material = paint;
    std::vector<engine::render::Image> shots;
    for (Graphics g : {Graphics::High, Graphics::Medium, Graphics::Low}) {
        engine::render::set_graphics(g);
        shots.push_back(frame());
    }
    engine::render::set_graphics(Graphics::High);
    // Points on the left face, the right face and the top.
    const Vec3 points[3] = {{-0.55f, -0.2f, -0.55f}, {0.6f, -0.2f, -0.45f}, {0, 1.0f, 0}};
    for (const Vec3& p : points) {
        const Vec3 high = rgb_at(shots[0], project(*cam, p, shots[0]));
        EXPECT_GT(high.r, high.b + 0.15f) << "the red paint shows at high";
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_LT(glm::length(rgb_at(shots[i], project(*cam, p, shots[i])) - high), 0.12f)
                << "level " << 2 - i << " at " << p.x << ", " << p.y << ", " << p.z;
    }
}

// At the low level a round shape only a few pixels wide is drawn from its
// coarse copy, and still drawn; near ones and every shape at high keep all
// their faces.
TEST_F(WindowTest, LowLevelDrawsFarRoundShapesWithFewerFaces) {
    using engine::render::Graphics;
    make_sun(world());
    auto* cam = make_camera(world(), {0, 0, -5}, {0, 0, 0});
    cam->clear_skybox = false;
    cam->background = {0, 0, 0, 1};
    engine::render::settings().shadows = false;  // the shadow pass would count the faces again
    auto* ball = add_part(world(), nullptr, "Ball", "sphere", "TractorYellow", {0, 0, 0}, {3, 3, 3});
    const auto sphere = engine::render::make_primitive("sphere");
    ASSERT_TRUE(sphere && sphere->coarse);
    struct Case {
        Graphics level;
        float distance;
        size_t triangles;
    };
    const Case cases[] = {
        {Graphics::Low, 8, sphere->triangle_count()},
        {Graphics::Low, 60, sphere->coarse->triangle_count()},
        {Graphics::High, 60, sphere->triangle_count()},
    };
    for (const Case& c : cases) {
        engine::render::set_graphics(c.level);
        ball->set_position({0, 0, c.distance - 5});
        const auto img = frame();
        EXPECT_EQ(render->last_stats().triangles, long(c.triangles)) << "at " << c.distance;
        EXPECT_GT(luma(rgb_at(img, project(*cam, ball->position(), img))), 0.2f) << "at " << c.distance;
    }
    engine::render::set_graphics(Graphics::High);
    engine::render::settings().shadows = true;
}

// The screenshot option: frame N is written as a PNG of the window's size and
// the run is asked to end.
TEST_F(WindowTest, ScreenshotWritesTheRequestedFrameAndEndsTheRun) {
    set_day();
    build_farm(world());
    make_camera(world(), {6, 6, -12}, {0, 1.5f, 6});
    std::string path = shot_dir() + "/farm.png";
    std::filesystem::remove(path);
    engine::app::reset_quit();
    engine::render::request_screenshot(path, 5);
    for (int i = 0; i < 20 && !engine::app::quit_requested(); ++i) eng.step_frame(1.0 / 60);
    EXPECT_TRUE(engine::app::quit_requested());
    EXPECT_EQ(render->frames_drawn(), 5);
    EXPECT_TRUE(engine::render::screenshot_written());
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    stbi_image_free(px);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    engine::app::reset_quit();
    engine::render::request_screenshot(path, 2);
    EXPECT_FALSE(engine::render::screenshot_written()) << "a frame already drawn cannot be taken";
}

}  // namespace test

namespace test {

// A small window of either GL flavour over a red box in daylight; the camera
// that sees it, or null when no window opened.
engine::Camera* red_box_window(engine::Engine& eng, bool gles) {
    engine::WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.vsync = false;
    o.gles = gles;
    auto s = engine::sdl_gl::open_window(o);
    if (!s) return nullptr;
    eng.add_service(std::move(s));
    set_day();
    make_sun(eng.world());
    auto* cam = make_camera(eng.world(), {0, 1, -5}, {0, 0, 0});
    add_part(eng.world(), nullptr, "Box", "cube", "TractorRed", {0, 0, 0}, {1.5f, 1.5f, 1.5f});
    return cam;
}

// The phone build runs on OpenGL ES 3.0: every shader must compile as GLSL ES
// too (the service refuses to start when one does not), and draw the same.
TEST(GlesWindow, ShadersCompileAndDrawOnOpenGlEs3) {
    engine::Engine eng;
    auto* cam = red_box_window(eng, true);
    ASSERT_TRUE(cam) << "no GLES 3 context, or a shader failed to compile as GLSL ES";
    eng.step_frame(1.0 / 60);
    auto img = engine::render::render_and_capture();
    Vec3 c = WindowTest::rgb_at(img, WindowTest::project(*cam, {0, 0, 0}, img));
    EXPECT_GT(c.r, c.g + 0.2f) << "the red box is drawn";
    Vec3 sky = WindowTest::rgb_at(img, {160, 5});
    EXPECT_GT(sky.b, sky.r) << "the sky is drawn";
}

}  // namespace test

namespace test {

// Without a display SDL would quietly open an invisible window; the game must
// hear "no display" instead (and then names --headless and exits).
TEST(NoDisplay, MakesNoRenderServiceAndSaysSoInOneLine) {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    engine::log::clear();
    auto s = engine::sdl_gl::open_window({});
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    EXPECT_FALSE(s);
    ASSERT_EQ(engine::log::lines().size(), 1u);
    EXPECT_NE(engine::log::lines()[0].find("no display"), std::string::npos);
    EXPECT_FALSE(engine::render::window().open);
}

}  // namespace test

namespace test {

// The test's display rasterises in software, where HIGH's shadows take one
// tap; a graphics card's programs read four. Those must compile and draw on
// both GL flavours too, or a phone with a GPU would show no farm.
TEST(GpuPrograms, CompileAndDrawOnGlAndGlEs) {
    const bool was_software = engine::render::software_renderer();
    for (bool gles : {false, true}) {
        engine::Engine eng;
        auto* cam = red_box_window(eng, gles);
        ASSERT_TRUE(cam) << (gles ? "GL ES" : "GL") << ": no window";
        engine::log::clear();
        engine::render::note_renderer_name("a graphics card");
        eng.step_frame(1.0 / 60);
        auto img = engine::render::render_and_capture();
        engine::render::note_renderer_name(was_software ? "llvmpipe" : "");
        for (const std::string& line : engine::log::lines())
            EXPECT_EQ(line.find("shader"), std::string::npos) << (gles ? "GL ES: " : "GL: ") << line;
        Vec3 c = WindowTest::rgb_at(img, WindowTest::project(*cam, {0, 0, 0}, img));
        EXPECT_GT(c.r, c.g + 0.2f) << (gles ? "GL ES" : "GL") << ": the red box is drawn";
    }
}

}  // namespace test
