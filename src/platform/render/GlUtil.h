#pragma once
// Small OpenGL helpers shared by the renderer's passes. Only the renderer
// includes this (and through it, GL).
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "platform/assets/Material.h"
#include "platform/math/Math.h"

namespace engine::render::gl {

// "#version 330 core" on desktop GL, "#version 300 es" on GLES, plus default
// precision, so one shader source serves both.
const std::string& shader_header();
// Compiles and links; 0 with an error line naming the label on failure.
// fragment_prefix (shared functions) goes before the fragment source.
GLuint build_program(const char* vertex_src, const char* fragment_src, const char* label,
                     const char* fragment_prefix = "");
GLint uniform(GLuint program, const char* name);

// The GPU copy of a texture, uploaded when first asked for and again when its
// version changes. 0 for null or empty textures.
GLuint texture(const std::shared_ptr<Texture>& t);
// A 1x1 white texture for untextured draws.
GLuint white_texture();
// Frees the GPU copies of textures that are gone (once a frame).
void collect_textures();
// Frees every GPU texture (before the GL context goes).
void release_textures();

}  // namespace engine::render::gl
