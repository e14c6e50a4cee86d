#pragma once
#include <unistd.h>
// A real window (under Xvfb in the test run) with the engine stepping frames.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>

#include "EngineFixture.h"
#include "platform/backends/sdl_gl/SdlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/GameObject.h"

namespace test {

struct WindowTest : EngineFixture {
    engine::RenderService* render = nullptr;

    void SetUp() override {
        engine::WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.vsync = false;
        auto s = engine::sdl_gl::open_window(o);
        ASSERT_TRUE(s) << "no display: run under xvfb-run";
        render = eng.add_service(std::move(s));
    }
    engine::World& world() { return eng.world(); }

    // Steps one frame and returns exactly what it drew, read back from its
    // screenshot.
    engine::render::Image frame() {
        std::string path = ::testing::TempDir() + "window_test_frame_" + std::to_string(::getpid()) + ".png";
        engine::render::request_screenshot(path, render->frames_drawn() + 1, false);
        eng.step_frame(1.0 / 60);
        engine::render::Image img;
        int n = 0;
        unsigned char* px = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
        EXPECT_TRUE(px) << "no screenshot of the frame";
        if (px) img.rgba.assign(px, px + size_t(img.width) * size_t(img.height) * 4);
        stbi_image_free(px);
        return img;
    }

    // Pixel position of a world point seen by a camera.
    static glm::ivec2 project(const engine::Camera& cam, engine::Vec3 p, const engine::render::Image& img) {
        engine::Vec4 c = cam.projection_matrix(float(img.width) / float(img.height)) * cam.view_matrix() *
                         engine::Vec4(p, 1);
        engine::Vec3 ndc = engine::Vec3(c) / c.w;
        return {int((ndc.x * 0.5f + 0.5f) * float(img.width)),
                int((0.5f - ndc.y * 0.5f) * float(img.height))};
    }

    static engine::Vec3 rgb_at(const engine::render::Image& img, glm::ivec2 p) {
        const unsigned char* px = img.at(p.x, p.y);
        return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f};
    }

    // Mean colour of a rectangle of the image.
    static engine::Vec3 mean(const engine::render::Image& img, int x0, int y0, int x1, int y1) {
        engine::Vec3 sum(0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) sum += rgb_at(img, {x, y});
        return n ? sum / float(n) : sum;
    }
};

}  // namespace test
