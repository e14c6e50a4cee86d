// The SDL window, its GL context, buffer swaps and the frame's events.
#include "platform/backends/sdl_gl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/backends/sdl_gl/SdlEvents.h"
#include "platform/core/EngineContext.h"
#include "platform/log/Log.h"
#include "platform/render/GlRenderService.h"

namespace engine::sdl_gl {

namespace {

struct Listener {
    int id;
    std::function<void(const SDL_Event&)> fn;
};

struct Listeners {
    std::vector<Listener> list;
    int next = 1;
};

Listeners& listeners() { return EngineContext::current().state<Listeners>(); }

class SdlWindow : public GlRenderService {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext c, const WindowOptions& o)
        : GlRenderService(o.finish_frames), window_(w), context_(c) {
        note_fullscreen(o.fullscreen);
    }
    ~SdlWindow() override {
        shutdown();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Every pending SDL event, handed on to the listeners.
    void begin_frame() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) app::quit();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_size();
            auto list = listeners().list;  // a listener may add or remove listeners
            for (auto& l : list) l.fn(e);
        }
    }

    void set_fullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        note_fullscreen(on);
        update_size();
    }

protected:
    void drawable_size(int& w, int& h) const override { SDL_GL_GetDrawableSize(window_, &w, &h); }
    void swap() override { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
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

// SDL falls back to an invisible window when there is no display; that
// counts as none unless it was asked for by name (SDL_VIDEODRIVER). Its X11
// probe now and then fails on a display that is there, so a fallback is
// tried again a few times before giving up.
bool init_video() {
    // With no display named at all, probing every video driver only fills the
    // terminal with the drivers' own complaints.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        log::error("no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("no display could be opened: ") + SDL_GetError());
        return false;
    }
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
            return false;
        }
    }
    if (fallback()) {
        std::string name = SDL_GetCurrentVideoDriver();
        log::error("no display could be opened (only SDL's " + name + " video driver is available)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<RenderService> open_window(const WindowOptions& o) {
    if (!init_video()) return nullptr;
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
    auto window = std::make_unique<SdlWindow>(w, c, o);
    if (!window->init()) return nullptr;
    return window;
}

int add_listener(std::function<void(const SDL_Event&)> listener) {
    int id = listeners().next++;
    listeners().list.push_back({id, std::move(listener)});
    return id;
}

void remove_listener(int id) {
    std::erase_if(listeners().list, [id](const Listener& l) { return l.id == id; });
}

}  // namespace engine::sdl_gl
