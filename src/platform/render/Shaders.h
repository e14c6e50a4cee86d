#pragma once
// Shader sources of the renderer's passes, without their #version line (see
// gl::shader_header), valid as GLSL 3.30 core and GLSL ES 3.00.
namespace engine::render::shaders {

// shadow_coord(): a world point's place in the sun's shadow map, for the lit
// vertex shaders (put in front of them, and of any with `lighting`).
extern const char* const shadow_space;
// Prepended to the mesh and terrain fragment shaders: light() and fog(); with
// "#define LAMPS" in front, light() adds the spot lamps, with
// "#define FOUR_TAP_SHADOWS" it reads the shadow map four times for softer edges.
extern const char* const lighting;
// The vertex inputs of every mesh and every terrain vertex shader, put in
// front of each (the buffers' layouts, kept in one place).
extern const char* const mesh_inputs;
extern const char* const terrain_inputs;
extern const char* const mesh_vs;
extern const char* const mesh_fs;
extern const char* const terrain_vs;
extern const char* const terrain_fs;
// The lower graphics levels' terrain (ShadersLow.cpp): the medium level's
// fragment shader goes with terrain_vs; `lighting` and `layer_blend` (the
// layers' mean colours blended by vertex weights) go in front of the medium
// level's fragment shader and the low level's vertex shader.
extern const char* const layer_blend;
extern const char* const terrain_medium_fs;
extern const char* const terrain_low_vs;
extern const char* const terrain_low_fs;
// The low level's meshes (ShadersLow.cpp): `lighting` goes in front of the
// vertex shader.
extern const char* const mesh_low_vs;
extern const char* const mesh_low_fs;
extern const char* const depth_vs;
extern const char* const depth_fs;
extern const char* const sky_vs;
extern const char* const sky_fs;
extern const char* const particle_vs;
extern const char* const particle_fs;
// The medium level's screen pass: the 3D view's texture with its edges
// blended along their direction.
extern const char* const edge_vs;
extern const char* const edge_fs;
extern const char* const ui_vs;
extern const char* const ui_fs;

}  // namespace engine::render::shaders
