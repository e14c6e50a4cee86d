#include "platform/render/Graphics.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine::render {

namespace {
Graphics current = Graphics::High;
bool software = false;
int browser_cores = 0;  // 0: not in a browser
}  // namespace

GraphicsCosts costs_of(Graphics g) {
    switch (g) {
        case Graphics::Low:
            return {0.5f, 1, false, false, false, false, true, 12.0f, 1, false};
        case Graphics::Medium:
            return {1.0f, 2, true, false, true, true, false, 0.0f, 1, true};
        case Graphics::High:
            break;
    }
    // Four samples a pixel cost a software rasteriser about as much as the
    // rest of the view; it gets the edge pass instead, which costs little.
    if (software) return {1.0f, 3, true, true, true, true, false, 0.0f, 1, true};
    return {1.0f, 3, true, true, true, true, false, 0.0f, 4, false};
}

Graphics graphics() { return current; }
void set_graphics(Graphics g) { current = g; }

bool graphics_from_int(int v, Graphics& out) {
    // On failure out is left untouched, so a caller can preset its fallback there.
    if (v < int(Graphics::Low) || v > int(Graphics::High)) return false;
    out = Graphics(v);
    return true;
}

const char* graphics_name(Graphics g) {
    switch (g) {
        case Graphics::Low:
            return "LOW";
        case Graphics::Medium:
            return "MEDIUM";
        case Graphics::High:
            break;
    }
    return "HIGH";
}

Graphics default_graphics(int cores, bool software_renderer, bool browser) {
    if (software_renderer && browser) return Graphics::Low;
    if (software_renderer) return cores <= 2 ? Graphics::Low : cores <= 4 ? Graphics::Medium : Graphics::High;
    return cores <= 2 ? Graphics::Medium : Graphics::High;
}

// The cores this process may run on (a pinned run counts its own), or those
// the browser told.
int usable_cores() {
    if (browser_cores > 0) return browser_cores;
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void note_browser_cores(int cores) { browser_cores = std::max(0, cores); }

Graphics machine_graphics() { return default_graphics(usable_cores(), software, browser_cores > 0); }

bool software_renderer() { return software; }

void note_renderer_name(const char* name) {
    // A null name becomes empty text, matches nothing below and so counts as a GPU.
    std::string n = name ? name : "";
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    software = n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
               n.find("swiftshader") != std::string::npos || n.find("software") != std::string::npos;
}

}  // namespace engine::render
