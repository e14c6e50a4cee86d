// The SDL window, its GL context and the frame's events, screenshots and draw.
#include "platform/render/RenderService.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "platform/app/App.h"
#include "platform/engine/EngineContext.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace engine {

namespace {

struct Handler {
    int id;
    std::function<void(const void*)> fn;
};

struct Shared {
    render::WindowState window;
    std::vector<Handler> handlers;
    int next_handler = 1;
    std::string shot_path;
    long shot_frame = -1;
    bool shot_quit = true;
    bool shot_written = false;
};

Shared& shared() { return EngineContext::current().state<Shared>(); }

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
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

class SdlRenderService : public RenderService {
public:
    SdlRenderService(SDL_Window* w, SDL_GLContext c, bool finish) : window_(w), context_(c), finish_(finish) {
        EngineContext::current().render = this;
    }
    ~SdlRenderService() override {
        renderer_.shutdown();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        shared().window = {};
        if (EngineContext::current().render == this) EngineContext::current().render = nullptr;
    }

    bool init() {
        render::note_renderer_name(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        if (!renderer_.init()) return false;
        update_size();
        return true;
    }

    long frames_drawn() const override { return frames_; }
    RenderStats last_stats() const override { return renderer_.stats(); }

    void begin_frame() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) app::quit();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_size();
            auto handlers = shared().handlers;  // a handler may add or remove handlers
            for (auto& h : handlers) h.fn(&e);
        }
    }

    void end_frame() override {
        draw();
        ++frames_;
        take_screenshot();
        SDL_GL_SwapWindow(window_);
        if (finish_) glFinish();
    }

    void draw() {
        update_size();
        auto& ws = shared().window;
        renderer_.draw_frame(ws.width, ws.height);
    }

    render::Image capture() {
        draw();
        return read_back(shared().window.width, shared().window.height);
    }

    void set_fullscreen(bool on) {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        shared().window.fullscreen = on;
        update_size();
    }

private:
    void update_size() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        auto& ws = shared().window;
        ws.open = true;
        ws.width = std::max(w, 1);
        ws.height = std::max(h, 1);
    }

    void take_screenshot() {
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
        s.shot_path.clear();
        if (s.shot_quit) app::quit();
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    render::Renderer renderer_;
    long frames_ = 0;
    bool finish_ = false;
};

SDL_GLContext make_context(SDL_Window* w, bool gles) {
    if (!gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        if (SDL_GLContext c = SDL_GL_CreateContext(w)) return c;
    }
    // Phones and some desktops only offer GLES 3.0; the shaders fit both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    return SDL_GL_CreateContext(w);
}

}  // namespace

std::unique_ptr<RenderService> make_render_service(const WindowOptions& o) {
    // With no display named at all, probing every video driver only fills the
    // terminal with the drivers' own complaints.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        log::error("no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("no display could be opened: ") + SDL_GetError());
        return nullptr;
    }
    // SDL falls back to an invisible window when there is no display; that
    // counts as none unless it was asked for by name (SDL_VIDEODRIVER). Its
    // X11 probe now and then fails on a display that is there, so a fallback
    // is tried again a few times before giving up.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    auto fallback = [asked]() {
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string name = driver ? driver : "";
        return (name == "offscreen" || name == "dummy") && !(asked && name == asked);
    };
    for (int retry = 0; retry < 3 && fallback(); ++retry) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log::error(std::string("no display could be opened: ") + SDL_GetError());
            return nullptr;
        }
    }
    if (fallback()) {
        std::string name = SDL_GetCurrentVideoDriver();
        log::error("no display could be opened (only SDL's " + name + " video driver is available)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(o.width, 64), std::max(o.height, 64), flags);
    SDL_GLContext c = w ? make_context(w, o.gles) : nullptr;
    if (!c) {
        log::error(std::string("no display could be opened: ") + SDL_GetError());
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w, c);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    auto service = std::make_unique<SdlRenderService>(w, c, o.finish_frames);
    shared().window.fullscreen = o.fullscreen;
    if (!service->init()) {
        log::error("no display could be opened: the renderer's shaders failed on this GL driver");
        return nullptr;
    }
    return service;
}

namespace {
// The context's render service is always this file's window service.
SdlRenderService* live_service() { return static_cast<SdlRenderService*>(EngineContext::current().render); }
}  // namespace

namespace render {

const WindowState& window() { return shared().window; }

int add_event_handler(std::function<void(const void* sdl_event)> handler) {
    int id = shared().next_handler++;
    shared().handlers.push_back({id, std::move(handler)});
    return id;
}

void remove_event_handler(int id) {
    std::erase_if(shared().handlers, [id](const Handler& h) { return h.id == id; });
}

void set_fullscreen(bool on) {
    if (SdlRenderService* r = live_service()) r->set_fullscreen(on);
}

void request_screenshot(const std::string& path, long frame, bool quit_after) {
    Shared& s = shared();
    s.shot_written = false;
    if (!live_service()) {
        log::error("screenshot " + path + " needs a window; none is open");
        return;
    }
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
    if (x < 0 || y < 0 || x >= width || y >= height) return none;
    return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
}

Image render_and_capture() {
    if (!live_service()) return {};
    return live_service()->capture();
}

}  // namespace render

}  // namespace engine
