#include "platform/render/Shaders.h"

namespace engine::render::shaders {

const char* const layer_blend = R"(
vec3 layer_blend(vec4 weights, int count, vec3 means[4]) {
    vec4 w = weights * vec4(1.0, count > 1 ? 1.0 : 0.0, count > 2 ? 1.0 : 0.0, count > 3 ? 1.0 : 0.0);
    w.x = max(w.x, 0.001);
    return (means[0] * w.x + means[1] * w.y + means[2] * w.z + means[3] * w.w) / (w.x + w.y + w.z + w.w);
}
)";

// The low graphics level's terrain: lit and fogged per vertex (the lighting
// functions and layer_blend are put in front of this vertex shader), then one
// sample of the first layer for its grain per pixel.
const char* const terrain_low_vs = R"(
uniform mat4 u_view_proj;
uniform highp int u_layer_count;
uniform vec3 u_plain;
uniform vec3 u_layer_mean[4];
out vec3 v_lit;
out vec2 v_world_xz;
out float v_fog;
void main() {
    vec3 albedo = u_layer_count > 0 ? layer_blend(a_weights, u_layer_count, u_layer_mean) : u_plain;
    v_lit = light(albedo * a_color, normalize(a_normal), a_position, shadow_coord(a_position));
    v_fog = fog_amount(a_position);
    v_world_xz = a_position.xz;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// The medium level's terrain (after the lighting functions and layer_blend):
// lit per pixel, colour from the layers' mean colours blended by the vertex
// weights, one sample of the first layer for its grain.
const char* const terrain_medium_fs = R"(
in vec3 v_world;
in vec3 v_shadow;
in vec3 v_normal;
in vec4 v_weights;
in vec3 v_color;
uniform sampler2D u_layer0;
uniform vec2 u_tile[4];
uniform int u_layer_count;
uniform vec3 u_plain;
uniform vec3 u_layer_mean[4];
layout(location = 0) out vec4 o_color;
void main() {
    vec3 albedo = u_plain;
    if (u_layer_count > 0) {
        vec3 mean = layer_blend(v_weights, u_layer_count, u_layer_mean);
        vec3 grain = texture(u_layer0, v_world.xz / u_tile[0]).rgb / max(u_layer_mean[0], vec3(0.02));
        albedo = mean * clamp(grain, 0.0, 2.0);
    }
    vec3 c = light(albedo * v_color, normalize(v_normal), v_world, v_shadow);
    o_color = vec4(fog(c, v_world), 1.0);
}
)";

const char* const terrain_low_fs = R"(
in vec3 v_lit;
in vec2 v_world_xz;
in float v_fog;
uniform sampler2D u_layer0;
uniform vec2 u_tile[4];
uniform highp int u_layer_count;
uniform vec3 u_layer_mean[4];
uniform vec3 u_fog_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 grain = vec3(1.0);
    if (u_layer_count > 0)
        grain = clamp(texture(u_layer0, v_world_xz / u_tile[0]).rgb / max(u_layer_mean[0], vec3(0.02)), 0.0, 2.0);
    o_color = vec4(mix(v_lit * grain, u_fog_color, v_fog), 1.0);
}
)";

// The low level's meshes: lit and fogged per vertex (the lighting functions go
// in front of this vertex shader), one texture sample a pixel. The models are
// flat-shaded, so sun and sky light per vertex match per pixel; only lamps and
// fog come out coarser.
const char* const mesh_low_vs = R"(
uniform mat4 u_view_proj;
uniform vec2 u_tiling;
uniform vec4 u_color;
uniform float u_glow;
out vec3 v_lit;
out vec2 v_uv;
out float v_fog;
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(a_normal0, a_normal1, a_normal2) * a_normal);
    v_lit = light(u_color.rgb * a_color, n, world.xyz, shadow_coord(world.xyz)) + u_color.rgb * a_color * u_glow;
    v_fog = fog_amount(world.xyz);
    v_uv = a_uv * u_tiling;
    gl_Position = u_view_proj * world;
}
)";

const char* const mesh_low_fs = R"(
in vec3 v_lit;
in vec2 v_uv;
in float v_fog;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform vec3 u_fog_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 tex = texture(u_texture, v_uv);
    o_color = vec4(mix(v_lit * tex.rgb, u_fog_color, v_fog), u_color.a * tex.a);
}
)";

}  // namespace engine::render::shaders
