#pragma once
// Immediate 2D drawing for overlay passes (render/Overlay.h): pixel
// coordinates, origin at the window's top-left corner, y down. Calls are
// batched and flushed when a pass returns. Outside an overlay pass they do
// nothing.
//
// Text: the UI layer draws text itself by putting its glyphs in a Texture
// (RGBA pixels, see render/Material.h; raise `version` after changing them)
// and drawing each glyph with draw_texture and a uv rectangle.
#include <memory>
#include <string>

#include "platform/assets/Material.h"
#include "platform/math/Math.h"

namespace engine::draw2d {

// A filled rectangle; radius > 0 rounds its corners (pixels).
void fill_rect(float x, float y, float w, float h, Color color, float radius = 0);
// A textured rectangle, tinted; uv = (u0, v0, u1, v1) with v0 at the top of
// the image. An unknown texture name draws the tint alone.
void draw_texture(float x, float y, float w, float h, const std::string& texture, Color tint = {1, 1, 1, 1},
                  Vec4 uv = {0, 0, 1, 1}, float radius = 0);
void draw_texture(float x, float y, float w, float h, const std::shared_ptr<Texture>& texture,
                  Color tint = {1, 1, 1, 1}, Vec4 uv = {0, 0, 1, 1}, float radius = 0);
// Clips the following calls to a rectangle (w or h <= 0: no clipping).
void set_clip(float x, float y, float w, float h);

}  // namespace engine::draw2d
