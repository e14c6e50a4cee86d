#pragma once
// The graphics level the renderer draws at, and what each level costs. LOW is
// for two-core phones with a software or weak renderer: the 3D view drawn at
// half the width and height and stretched (the UI stays sharp), terrain and
// meshes lit per vertex with one colour sample a pixel from one mip level, a
// third of the rain and no sun shadows; the opaque meshes are submitted on
// their own and round shapes a few pixels wide are drawn with fewer faces.
// MEDIUM draws at full size with shadows, one terrain sample, two thirds of
// the rain and a cheap screen pass over edges; HIGH everything, multisampled
// on a GPU (a software renderer gets MEDIUM's edge pass instead).
namespace engine::render {

enum class Graphics : int { Low = 0, Medium = 1, High = 2 };

struct GraphicsCosts {
    float scene_scale;     // 3D view size against the window
    int particle_keep;     // particles drawn out of every 3
    bool shadows;          // sun shadows allowed
    bool layered_terrain;  // every terrain layer sampled per pixel
    bool pixel_lit;        // terrain and meshes lit per pixel (else per vertex)
    bool blended_mips;     // 3D textures blend two mip levels (else read one)
    // The opaque meshes are handed to the rasteriser before the rest of the
    // view is prepared: a software rasteriser's threads then shade them while
    // the main thread works on the terrain, instead of one core idling.
    bool flush_after_opaque;
    // Meshes whose bounding sphere is fewer pixels of the 3D view across than
    // this draw their coarse copy (0: never).
    float coarse_below_px;
    int samples;       // multisampling of the 3D view (1: none)
    bool edge_filter;  // a screen pass that softens the 3D view's edges
};

GraphicsCosts costs_of(Graphics g);
// The process's level; HIGH until something sets it.
Graphics graphics();
void set_graphics(Graphics g);
// A level from a stored number: out of range is none (false).
bool graphics_from_int(int v, Graphics& out);
const char* graphics_name(Graphics g);

// The level for a machine, until the player picks one: a software renderer
// on 2 cores LOW, on 3 or 4 MEDIUM, HIGH above; a GPU on 2 cores or fewer
// MEDIUM, HIGH above.
// In a browser a software renderer gets LOW whatever the cores: it draws on
// few of them.
Graphics default_graphics(int cores, bool software_renderer, bool browser = false);
// The level for this machine: its core count and the running renderer (a GPU
// is assumed until a window has opened).
Graphics machine_graphics();
// Set by the window when it learns its GL renderer's name.
void note_renderer_name(const char* name);
// Whether that name was a software rasteriser's (false until a window opened).
bool software_renderer();
// Set by the browser's page, whose process cannot count the machine's cores
// itself (it sees one): the cores the browser tells, and the browser's rule
// (0: none told, not a browser).
void note_browser_cores(int cores);

}  // namespace engine::render
