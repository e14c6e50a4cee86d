// The GL half of the window: the frame's draw, screenshots and read-back.
#include "platform/render/RenderService.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "platform/app/App.h"
#include "platform/core/EngineContext.h"
#include "platform/log/Log.h"
#include "platform/render/GlRenderService.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace engine {

namespace {

// Lives in the current EngineContext, so the service methods and the free functions in render see
// the same window size and screenshot request.
struct Shared {
    render::WindowState window;
    // Empty means that no screenshot is pending.
    std::string shot_path;
    long shot_frame = -1;
    bool shot_quit = true;
    bool shot_written = false;
};

Shared& shared() { return EngineContext::current().state<Shared>(); }

// Reads the back buffer, so it has to run after the draw and before the swap.
render::Image read_back(int w, int h) {
    render::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    std::vector<unsigned char> rows(img.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom up.
    for (int y = 0; y < h; ++y)
        std::copy_n(&rows[size_t(h - 1 - y) * size_t(w) * 4], size_t(w) * 4,
                    &img.rgba[size_t(y) * size_t(w) * 4]);
    // Blending leaves arbitrary alpha in the frame; the picture is made opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

GlRenderService* live_service() { return EngineContext::current().render; }

}  // namespace

// Registers the service at once, so live_service finds it even before init has run.
GlRenderService::GlRenderService(bool finish_frames) : finish_(finish_frames) {
    EngineContext::current().render = this;
}

GlRenderService::~GlRenderService() { shutdown(); }

// Runs once, whether called directly or by the destructor. The GL context must still be current,
// as the renderer deletes its GL objects here.
void GlRenderService::shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    renderer_.shutdown();
    shared().window = {};
    // Another service may have registered since; its entry is left alone.
    if (EngineContext::current().render == this) EngineContext::current().render = nullptr;
}

// The name is noted first because the renderer picks its shader variants by software_renderer
// while it initialises.
bool GlRenderService::init() {
    render::note_renderer_name(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (!renderer_.init()) {
        log::error("no display could be opened: the renderer's shaders failed on this GL driver");
        return false;
    }
    update_size();
    return true;
}

// The count goes up before the screenshot check, so a request for frame 1 matches the first frame
// drawn. The swap comes last, as the back buffer's contents are undefined after it.
void GlRenderService::end_frame() {
    draw();
    ++frames_;
    take_screenshot();
    swap();
    if (finish_) glFinish();
}

void GlRenderService::draw() {
    update_size();
    auto& ws = shared().window;
    renderer_.draw_frame(ws.width, ws.height);
}

// Draws an extra frame that is neither counted nor swapped to the screen.
render::Image GlRenderService::capture() {
    draw();
    return read_back(shared().window.width, shared().window.height);
}

void GlRenderService::update_size() {
    int w = 0, h = 0;
    drawable_size(w, h);
    auto& ws = shared().window;
    ws.open = true;
    // A window reporting 0 by 0 counts as 1 by 1, so no later step sees an empty size.
    ws.width = std::max(w, 1);
    ws.height = std::max(h, 1);
}

void GlRenderService::note_fullscreen(bool on) { shared().window.fullscreen = on; }

void GlRenderService::take_screenshot() {
    Shared& s = shared();
    if (s.shot_path.empty() || frames_ != s.shot_frame) return;
    render::Image img = read_back(s.window.width, s.window.height);
    std::vector<unsigned char> rgb;
    rgb.reserve(size_t(img.width) * size_t(img.height) * 3);
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]});
    if (stbi_write_png(s.shot_path.c_str(), img.width, img.height, 3, rgb.data(), img.width * 3)) {
        s.shot_written = true;
        log::info("screenshot " + s.shot_path + " written");
    } else {
        log::error("screenshot " + s.shot_path + " could not be written");
    }
    // Cleared on failure too, so a request is tried once; screenshot_written tells how it went.
    s.shot_path.clear();
    if (s.shot_quit) app::quit();
}

namespace render {

const WindowState& window() { return shared().window; }

void set_fullscreen(bool on) {
    if (GlRenderService* r = live_service()) r->set_fullscreen(on);
}

// The flag is reset even when the request is then refused, so it speaks of the latest request. A
// new request replaces a pending one.
void request_screenshot(const std::string& path, long frame, bool quit_after) {
    Shared& s = shared();
    s.shot_written = false;
    if (!live_service()) {
        log::error("screenshot " + path + " needs a window; none is open");
        return;
    }
    // With 5 frames drawn, frame 5 is refused and frame 6 is the earliest accepted.
    if (frame <= live_service()->frames_drawn()) {
        log::error("screenshot " + path + ": frame " + std::to_string(frame) + " has already been drawn");
        return;
    }
    s.shot_path = path;
    s.shot_frame = frame;
    s.shot_quit = quit_after;
}

bool screenshot_written() { return shared().shot_written; }

const unsigned char* Image::at(int x, int y) const {
    static const unsigned char none[4] = {0, 0, 0, 0};
    // Outside the image the caller gets four zero bytes instead of null.
    if (x < 0 || y < 0 || x >= width || y >= height) return none;
    return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
}

// Without a live service the result is an empty image.
Image render_and_capture() {
    if (!live_service()) return {};
    return live_service()->capture();
}

}  // namespace render

}  // namespace engine
