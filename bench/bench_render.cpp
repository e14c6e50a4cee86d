// Frame times of a busy farm scene under the window renderer: terrain, three
// tractors, 30 checkpoint rings, trees, rain and two banner-sized overlays,
// with the camera driving down the road. Prints the median and 95th
// percentile over 600 frames and the time from process start to the first
// frame shown. Without a display it starts itself again under xvfb-run.
//
//   bench_render [--frames N] [--screenshot FILE] [--night]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProcessAge.h"
#include "platform/backends/sdl_gl/SdlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"
#include "window/RenderScenes.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::process_age;

// Nearest-rank percentile without interpolation. The vector is taken by value, so the sort leaves
// the caller's frame order intact, which main needs to number the slowest frame. With 600 samples,
// q 0.95 gives 569.05 + 0.5, cut to index 569; q 0.5 gives index 300, the upper of the two middle
// values. The vector must not be empty, since size() - 1 would wrap; main ensures this by running
// at least one frame.
double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
    return v[i];
}

void banners(int width, int height) {
    // A 728 x 90 leaderboard at the top and a 320 x 50 banner at the bottom.
    float x = (float(width) - 728) / 2;
    engine::draw2d::fill_rect(x, 8, 728, 90, {0.12f, 0.14f, 0.18f, 0.92f}, 10);
    engine::draw2d::draw_texture(x + 10, 18, 70, 70, "paint_yellow", {1, 1, 1, 1}, {0, 0, 1, 1}, 8);
    engine::draw2d::fill_rect(x + 95, 30, 420, 18, {0.9f, 0.9f, 0.92f, 1}, 4);
    engine::draw2d::fill_rect(x + 95, 58, 300, 12, {0.6f, 0.62f, 0.66f, 1}, 4);
    engine::draw2d::fill_rect(x + 590, 34, 120, 40, {0.2f, 0.7f, 0.3f, 1}, 20);
    // The 58 is the banner's 50 pixels plus a margin of 8, matching the gap above the top one. At
    // 1280 x 720 this gives bx 480 and by 670.
    float bx = (float(width) - 320) / 2, by = float(height) - 58;
    engine::draw2d::fill_rect(bx, by, 320, 50, {0.97f, 0.97f, 0.98f, 0.95f}, 8);
    engine::draw2d::draw_texture(bx + 6, by + 5, 40, 40, "checker", {1, 1, 1, 1}, {0, 0, 1, 1}, 6);
    engine::draw2d::fill_rect(bx + 56, by + 14, 180, 10, {0.3f, 0.32f, 0.36f, 1}, 3);
}

}  // namespace

int main(int argc, char** argv) {
    // Read together with main_start: the age covers the time before main, the steady clock
    // everything after, and their sum dates the first frame.
    double age_at_main = process_age();
    auto main_start = Clock::now();
    long frames = 600;
    std::string shot;
    bool night = false;
    // Unknown options, and a value option standing last, are skipped silently. A non-numeric frame
    // count parses as 0 and is raised to 1.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(1L, std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            shot = argv[++i];
        else if (!std::strcmp(argv[i], "--night"))
            night = true;
    }
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("TRACTOR_BENCH_NO_XVFB")) {
        // Set before the exec so that the relaunched copy inherits it and cannot relaunch again if
        // it still finds no display.
        setenv("TRACTOR_BENCH_NO_XVFB", "1", 1);
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                   const_cast<char*>("-s"), const_cast<char*>("-screen 0 1280x720x24")};
        // The original command line, program name included, follows xvfb-run's own options, so the
        // second run gets the same arguments.
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        // Reached only when execvp fails, for example because xvfb-run is not installed; on
        // success it does not return.
        std::perror("bench_render: xvfb-run");
        return 1;
    }

    engine::EngineOptions eo;
    eo.log_to_stderr = false;
    engine::Engine eng(eo);
    engine::WindowOptions wo;
    wo.vsync = false;  // measure the work, not the display's refresh
    wo.finish_frames = true;
    auto service = engine::sdl_gl::open_window(wo);
    if (!service) {
        std::fprintf(stderr, "bench_render: no display could be opened\n");
        return 1;
    }
    auto* render = eng.add_service(std::move(service));
    auto window_open = Clock::now();
    auto* sun = test::build_farm(eng.world());
    auto scene_built = Clock::now();
    if (night) test::set_night(sun);
    auto* cam = test::make_camera(eng.world(), {5, 5, -12}, {0, 1.5f, 8});
    engine::render::add_overlay(100, banners);
    if (!shot.empty()) engine::render::request_screenshot(shot, frames, false);

    std::vector<double> ms;
    double first_frame = 0;
    for (long f = 0; f < frames; ++f) {
        // Drive down the road through the rings and back, again and again.
        long leg = f % 800;
        // A triangle wave of 800 frames: z climbs from -12 at leg 0 to 168 at leg 400, then falls
        // back. The view stays towards +z, so the camera reverses on the way back.
        float z = -12 + float(leg < 400 ? leg : 800 - leg) * 0.45f;
        cam->object().set_position({3.5f, 5.5f, z});
        cam->object().look_at({0, 1.5f, z + 20});
        auto t0 = Clock::now();
        eng.step_frame(1.0 / 60);
        auto t1 = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        // Includes the night and camera setup, which neither the window nor the scene figure
        // counts, so the printed parts add up to slightly less than this total.
        if (f == 0) first_frame = age_at_main + std::chrono::duration<double>(t1 - main_start).count();
    }
    std::printf("bench_render: %ld frames at %dx%d (llvmpipe under xvfb unless a display is set)\n", frames,
                wo.width, wo.height);
    std::printf("  frame time median  %.2f ms\n", percentile(ms, 0.5));
    std::printf("  frame time p95     %.2f ms\n", percentile(ms, 0.95));
    auto worst = std::max_element(ms.begin(), ms.end());
    // The + 1 makes the frame number count from one; on a tie the earliest frame is named.
    std::printf("  frame time max     %.2f ms (frame %ld)\n", *worst, long(worst - ms.begin()) + 1);
    std::printf(
        "  process start to first frame  %.3f s (main at %.3f s; window %.3f s, scene %.3f s, first frame "
        "%.3f s)\n",
        first_frame, age_at_main, std::chrono::duration<double>(window_open - main_start).count(),
        std::chrono::duration<double>(scene_built - window_open).count(), ms.front() / 1000.0);
    std::printf("  last frame: %ld triangles, %d draw calls, %d culled\n", render->last_stats().triangles,
                render->last_stats().draw_calls, render->last_stats().culled);
    return 0;
}
