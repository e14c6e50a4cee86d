/*
 * Drives a real SDL window and checks what the UI draws there and how input reaches it, mostly by
 * measuring pixels of captured frames. The fixture opens the window and adds services; a test then
 * builds a canvas or driving HUD, changes some state, and calls frame(), which advances the engine
 * one step and returns the picture. Input comes in two ways: directly through the pointer calls of
 * engine::ui, or as events pushed onto SDL's queue, which take effect when a later frame handles
 * them. A change therefore has to come before the frame that is meant to show it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "RenderScenes.h"
#include "platform/backends/sdl_gl/SdlInput.h"
#include "platform/backends/sdl_gl/SdlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputService.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/FrameRateReadout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/UiService.h"
#include "platform/vehicle/ControlMode.h"
#include "platform/vehicle/DriveInput.h"
#include "ui_hud.h"

using engine::Vec3;

namespace test {

namespace {

// Adds window set-up and pixel measuring to EngineFixture, whose engine is reached here as eng.
// Nothing is opened until a test calls open().
struct UiWindowTest : test::EngineFixture {
    int width = 640, height = 360;

    // A failed ASSERT returns from this helper only, not from the test that called it. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, which stops them from going on without a
    // window.
    void open(int w, int h) {
        width = w;
        height = h;
        engine::WindowOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        auto s = engine::sdl_gl::open_window(o);
        ASSERT_TRUE(s) << "no display: run under xvfb-run";
        eng.add_service(std::move(s));
        eng.add_service(engine::make_ui_service());
    }
    engine::World& world() { return eng.world(); }
    // The step is a fixed sixtieth of a second, whatever the real time taken, so 40 calls always
    // advance the game by about 0.67 seconds.
    engine::render::Image frame() {
        eng.step_frame(1.0 / 60);
        return engine::render::render_and_capture();
    }
    // Averages the colour over a half-open rectangle: x1 and y1 are excluded, so 52, 32, 248, 128
    // covers 196 by 96 pixels. Bytes are scaled to 0..1 to compare with the colours given to the
    // UI. An empty rectangle gives black instead of dividing by zero.
    static Vec3 mean(const engine::render::Image& img, int x0, int y0, int x1, int y1) {
        Vec3 sum(0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const unsigned char* p = img.at(x, y);
                sum += Vec3(p[0], p[1], p[2]) / 255.0f;
            }
        return n ? sum / float(n) : sum;
    }
    static int count_bright(const engine::render::Image& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = img.at(x, y);
                // All three channels must exceed 220, so white lettering counts while a blue of
                // 0.1, 0.3, 0.8 fails, its red being only about 26.
                if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++n;
            }
        return n;
    }
    static std::string shot(const std::string& name) {
        std::string d = std::filesystem::temp_directory_path().string() + "/tractor_window_tests";
        // Succeeds quietly when the directory is already there, so it can run for every picture.
        std::filesystem::create_directories(d);
        return d + "/" + name;
    }
};

// A panel covers exactly its rectangle, scaled from the reference layout
// (640 x 360 is half of 1280 x 720), and hiding its canvas removes it.
TEST_F(UiWindowTest, PanelCoversItsRectangleAndHiddenCanvasDrawsNothing) {
    ASSERT_NO_FATAL_FAILURE(open(640, 360));
    make_camera(world(), {0, 2, -10}, {0, 2, 0});
    auto* c = world().create("Canvas");
    c->add_component<engine::Canvas>();
    // At half scale, 100, 60, 400, 200 becomes the pixels from 50, 30 to 250, 130. The sample
    // below stays two pixels inside that, clear of the edges.
    auto* p = ui_rect(world(), c, "Panel", "top-left", 100, 60, 400, 200);
    ui_panel(p, {0.9f, 0.1f, 0.1f, 1}, 0, false);
    auto img = frame();
    ASSERT_EQ(img.width, 640);
    Vec3 inside = mean(img, 52, 32, 248, 128);
    EXPECT_GT(inside.r, 0.85f);
    EXPECT_LT(inside.g, 0.15f);
    EXPECT_LT(inside.b, 0.15f);
    // Blocks of 6 by 6 pixels just left of, right of and below the panel. They need only not be
    // panel red, since the background colour is not fixed here.
    for (auto [x0, y0] : {std::pair{40, 40}, std::pair{260, 100}, std::pair{150, 136}}) {
        Vec3 out = mean(img, x0, y0, x0 + 6, y0 + 6);
        EXPECT_FALSE(out.r > 0.85f && out.g < 0.15f) << x0 << "," << y0;
    }
    c->set_active(false);
    Vec3 hidden = mean(frame(), 52, 32, 248, 128);
    EXPECT_FALSE(hidden.r > 0.85f && hidden.g < 0.15f);
}

TEST_F(UiWindowTest, LabelsDrawTheirTextAndButtonsShowThePressedLook) {
    ASSERT_NO_FATAL_FAILURE(open(640, 360));
    make_camera(world(), {0, 2, -10}, {0, 2, 0});
    auto* c = world().create("Canvas");
    c->add_component<engine::Canvas>();
    // 600 by 200 centred becomes 300 by 100 pixels, from 170, 130 to 470, 230, which is the area
    // searched for letters.
    auto* b = ui_button(world(), c, "Start", "center", 0, 0, 600, 200, "START", {0.1f, 0.3f, 0.8f, 1});
    auto* empty = ui_button(world(), c, "Empty", "top-left", 0, 0, 300, 120, "", {0.1f, 0.3f, 0.8f, 1});
    (void)empty;
    auto img = frame();
    // White letters on the blue button; none on the one without a label.
    EXPECT_GT(count_bright(img, 170, 130, 470, 230), 400);
    EXPECT_EQ(count_bright(img, 5, 5, 145, 55), 0);
    // A strip 20 pixels wide along the button's left edge, used for all three looks so that they
    // compare like with like.
    Vec3 up = mean(img, 170, 140, 190, 220);

    engine::ui::set_screen_size({640, 360});
    engine::ui::pointer_down(0, {320, 180});
    ASSERT_TRUE(b->pressed());
    Vec3 down = mean(frame(), 170, 140, 190, 220);
    EXPECT_LT(down.b, up.b * 0.85f);
    engine::ui::pointer_up(0, {320, 180});
    // Disabled after the pointer is released, so that the last picture shows the disabled look and
    // not the pressed one.
    b->interactable = false;
    Vec3 off = mean(frame(), 170, 140, 190, 220);
    EXPECT_LT(off.b, up.b);
    EXPECT_GT(off.r, up.r);  // greyed out
}

// The whole driving screen over the farm, in each control mode and paused;
// the pictures are kept for people to look at.
TEST_F(UiWindowTest, DrivingScreenDrawsOverTheScene) {
    ASSERT_NO_FATAL_FAILURE(open(1280, 720));
    build_farm(world());
    make_camera(world(), {0, 6, -14}, {0, 2, 8});
    auto hud = build_driving_hud(world());
    hud.canvas->set_active(false);
    // The same scene without the HUD, kept as the reference for differs().
    auto bare = frame();
    hud.canvas->set_active(true);
    engine::vehicle::set_control_mode(engine::vehicle::TouchButtons);
    engine::ui::set_screen_size({1280, 720});
    engine::ui::pointer_down(1, engine::ui::rect_of(hud.gas->object(), {1280, 720}).center());
    // Asks for a frame two beyond the current count, so the request comes before the frames that
    // reach it. The pointer stays on the pedal until both are drawn.
    engine::render::request_screenshot(shot("ui_driving_buttons.png"),
                                       eng.service<engine::RenderService>()->frames_drawn() + 2, false);
    auto with_ui = frame();
    frame();
    engine::ui::pointer_up(1, {0, 0});
    // The gas pedal (bottom right) and the timer box (top centre) cover the scene.
    auto differs = [&](int x0, int y0, int x1, int y1) {
        return glm::length(mean(with_ui, x0, y0, x1, y1) - mean(bare, x0, y0, x1, y1)) > 0.1f;
    };
    EXPECT_TRUE(differs(1120, 520, 1230, 680));
    EXPECT_TRUE(differs(540, 20, 740, 90));
    EXPECT_FALSE(differs(600, 300, 680, 360));

    engine::vehicle::set_control_mode(engine::vehicle::SteeringWheel);
    frame();
    EXPECT_TRUE(hud.wheel->is_active_and_enabled());
    EXPECT_FALSE(hud.left->is_active_and_enabled());
    // Turned a little to the right and held there.
    engine::Vec2 hub = engine::ui::rect_of(hud.wheel->object(), {1280, 720}).center();
    engine::ui::pointer_down(2, hub + engine::Vec2(0, -100));
    // Screen y grows downwards, so the pointer goes from straight above the hub to up and right at
    // the same distance of about 100: an eighth of a turn clockwise, or 45 degrees.
    engine::ui::pointer_move(2, hub + engine::Vec2(70.7f, -70.7f));
    engine::render::request_screenshot(shot("ui_driving_wheel.png"),
                                       eng.service<engine::RenderService>()->frames_drawn() + 2, false);
    frame();
    frame();
    EXPECT_NEAR(hud.wheel->angle(), 45, 0.1);
    engine::ui::pointer_up(2, hub);

    hud.pause_panel->set_active(true);
    engine::render::request_screenshot(shot("ui_paused.png"),
                                       eng.service<engine::RenderService>()->frames_drawn() + 2, false);
    frame();
    frame();
    // The panel covers the driving controls: the gas pedal no longer reacts.
    EXPECT_EQ(engine::ui::hit_test(engine::ui::rect_of(hud.gas->object(), {1280, 720}).center(), {1280, 720}),
              nullptr);
    // Puts back the mode that KeysMouseAndTiltReachTheGame counts on when it checks that Q does
    // not steer before it selects Tilt.
    engine::vehicle::set_control_mode(engine::vehicle::TouchButtons);
}

// Counts calls made through a click binding. The method has to be registered as an op, because the
// binding finds it by name in the registry.
class PauseProbe : public engine::Behaviour {
public:
    int taps = 0;
    void PGame() { ++taps; }
};

REGISTER_COMPONENT(PauseProbe) { t.op("PGame", &PauseProbe::PGame); }

// Fills in both the key symbol and its scancode, so a reader of either sees the same key. SDL
// copies the event into its queue, so the local may go out of scope.
void push_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

// Takes window pixels, the same coordinates that rect_of gives for the window's size.
void push_click(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Real SDL events through the renderer's event hook into the input service.
// F3 shows the frame-rate readout in the top-left corner over the scene and
// the UI, and hides it again.
TEST_F(UiWindowTest, F3ShowsAndHidesTheFrameRateReadout) {
    ASSERT_NO_FATAL_FAILURE(open(640, 360));
    eng.add_service(engine::make_input_service(engine::sdl_gl::make_input()));
    auto* cam = make_camera(world(), {0, 2, -10}, {0, 2, 0});
    cam->clear_skybox = false;
    // Plain dark blue keeps red and green low, so the background cannot pass for the readout's
    // text.
    cam->background = {0, 0, 0.6f, 1};
    auto readout_pixels = [](const engine::render::Image& img) {
        int n = 0;  // its pale yellow text
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 240; ++x) {
                const unsigned char* p = img.at(x, y);
                // The upper limit on blue separates pale yellow from white, which would pass the
                // other two tests.
                if (p[0] > 200 && p[1] > 200 && p[2] < 190) ++n;
            }
        return n;
    };
    EXPECT_EQ(readout_pixels(frame()), 0);
    // Press and release are queued together, so one frame receives both and must still count the
    // press.
    push_key(SDLK_F3, true);
    push_key(SDLK_F3, false);
    frame();
    EXPECT_TRUE(engine::ui::frame_rate_shown());
    EXPECT_GT(readout_pixels(frame()), 30);
    push_key(SDLK_F3, true);
    push_key(SDLK_F3, false);
    frame();
    EXPECT_EQ(readout_pixels(frame()), 0);
}

TEST_F(UiWindowTest, KeysMouseAndTiltReachTheGame) {
    ASSERT_NO_FATAL_FAILURE(open(640, 360));
    eng.add_service(engine::make_input_service(engine::sdl_gl::make_input()));
    namespace vehicle = engine::vehicle;
    auto hud = build_driving_hud(world());
    auto* probe = world().create("Probe")->add_component<PauseProbe>();
    engine::Binding pause;
    pause.target = probe->ref<engine::Component>();
    pause.op = engine::Registry::instance().find("PauseProbe")->op("PGame");
    // Replaces the whole list, leaving the probe as the button's one listener, so taps counts its
    // clicks exactly.
    hud.pause->on_click = {pause};
    frame();

    push_key(SDLK_w, true);
    push_key(SDLK_LEFT, true);
    push_key(SDLK_SPACE, true);
    frame();
    auto in = vehicle::combined_input();
    EXPECT_FLOAT_EQ(in.throttle, 1);
    EXPECT_FLOAT_EQ(in.steer, -1);
    EXPECT_FLOAT_EQ(in.brake, 1);
    push_key(SDLK_w, false);
    push_key(SDLK_LEFT, false);
    push_key(SDLK_SPACE, false);
    frame();
    in = vehicle::combined_input();
    EXPECT_FLOAT_EQ(in.throttle, 0);
    EXPECT_FLOAT_EQ(in.steer, 0);

    // Holding the mouse on the gas pedal drives, as a finger does.
    auto gas = engine::ui::rect_of(hud.gas->object(), {640, 360}).center();
    push_click(int(gas.x), int(gas.y), true);
    frame();
    EXPECT_TRUE(hud.gas->held());
    EXPECT_FLOAT_EQ(vehicle::combined_input().throttle, 1);
    push_click(int(gas.x), int(gas.y), false);
    frame();
    EXPECT_FALSE(hud.gas->held());

    // Q leans only in tilt mode.
    push_key(SDLK_q, true);
    // As many frames as the tilt check below gets, so a lean that builds up slowly would have time
    // to show here too.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_FLOAT_EQ(vehicle::combined_input().steer, 0);
    vehicle::set_control_mode(vehicle::Tilt);
    for (int i = 0; i < 40; ++i) frame();
    // Left is negative, as with the left arrow's -1; a bound is used because the lean need not
    // have reached its full value.
    EXPECT_LT(vehicle::combined_input().steer, -0.5f);
    push_key(SDLK_q, false);
    vehicle::set_control_mode(vehicle::TouchButtons);
    frame();
    EXPECT_FLOAT_EQ(vehicle::combined_input().steer, 0);

    // Escape taps the pause button, as does a click on it.
    push_key(SDLK_ESCAPE, true);
    frame();
    push_key(SDLK_ESCAPE, false);
    frame();
    // Checked after both press and release have been handled, so holding and letting go of Escape
    // must add up to one tap, not two.
    EXPECT_EQ(probe->taps, 1);
    auto p = engine::ui::rect_of(hud.pause->object(), {640, 360}).center();
    push_click(int(p.x), int(p.y), true);
    push_click(int(p.x), int(p.y), false);
    frame();
    EXPECT_EQ(probe->taps, 2);
}

}  // namespace

}  // namespace test
