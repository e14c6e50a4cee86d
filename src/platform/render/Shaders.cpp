/*
 * Holds the GLSL source of the render passes as string constants, some of them whole stages and
 * some of them pieces to be joined in front of a stage. The mesh and terrain vertex stages read
 * attributes declared in their inputs piece and call shadow_coord from shadow_space; their
 * fragment stages call light and fog from the lighting piece, so those pieces have to come earlier
 * in the joined source. Stages hand values on through in and out variables matched by name, and
 * the program's user sets uniforms by name, so a rename has to be made on both sides. None of the
 * strings has a version line; it must be put first when a program is built.
 */
#include "platform/render/Shaders.h"

namespace engine::render::shaders {

// Where a world point falls in the sun's shadow map (0..1 on each axis). The
// sun's projection is orthographic, so this is linear across a triangle: the
// vertex shaders work it out and the pixels get it interpolated.
const char* const shadow_space = R"(
uniform mat4 u_shadow_matrix;
vec3 shadow_coord(vec3 world) {
    vec4 p = u_shadow_matrix * vec4(world, 1.0);
    return p.xyz / p.w * 0.5 + 0.5;
}
)";

// Lighting shared by meshes and terrain: a hemisphere ambient (sky colour from
// above, a darker bounce from below), a soft wrapped sun that shadows darken
// (the shadow map read with the hardware's bilinear compare, four such taps
// where FOUR_TAP_SHADOWS is defined; fading out toward the map's edge), up to
// four spot lamps (only where LAMPS is defined: a software rasteriser runs a
// loop's first pass on every pixel even with no lamp lit), gentle highlight
// roll-off and distance fog.
const char* const lighting = R"(
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform vec3 u_fog;
uniform vec3 u_camera_pos;
uniform highp sampler2DShadow u_shadow;
uniform int u_shadows;
uniform float u_shadow_texel;
uniform int u_lamp_count;
uniform vec4 u_lamp_pos[4];    // xyz, w: range
uniform vec4 u_lamp_dir[4];    // xyz, w: cosine of half the cone
uniform vec3 u_lamp_color[4];
float sun_visibility(vec3 q) {
    if (u_shadows == 0) return 1.0;
    if (q.x <= 0.0 || q.y <= 0.0 || q.x >= 1.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
#ifdef FOUR_TAP_SHADOWS
    // Each tap blends four compares; four taps on a rotated square soften the edge.
    float t = u_shadow_texel;
    float v = (texture(u_shadow, q + vec3(-0.4 * t, -1.2 * t, 0.0)) + texture(u_shadow, q + vec3(1.2 * t, -0.4 * t, 0.0)) +
               texture(u_shadow, q + vec3(0.4 * t, 1.2 * t, 0.0)) + texture(u_shadow, q + vec3(-1.2 * t, 0.4 * t, 0.0))) * 0.25;
#else
    float v = texture(u_shadow, q);
#endif
    vec2 edge = abs(q.xy - 0.5) * 2.0;
    return mix(v, 1.0, smoothstep(0.8, 1.0, max(edge.x, edge.y)));
}
vec3 lamps(vec3 n, vec3 world) {
    vec3 sum = vec3(0.0);
#ifdef LAMPS
    for (int i = 0; i < 4; ++i) {
        if (i >= u_lamp_count) break;
        vec3 to = u_lamp_pos[i].xyz - world;
        float d = length(to);
        vec3 l = to / max(d, 0.001);
        float cone = smoothstep(u_lamp_dir[i].w, mix(u_lamp_dir[i].w, 1.0, 0.4), dot(-l, u_lamp_dir[i].xyz));
        float fall = clamp(1.0 - d / u_lamp_pos[i].w, 0.0, 1.0);
        sum += u_lamp_color[i] * (cone * fall * fall * max(dot(n, l) * 0.8 + 0.2, 0.0));
    }
#endif
    return sum;
}
vec3 light(vec3 albedo, vec3 n, vec3 world, vec3 shadow) {
    float wrap = max((dot(n, -u_light_dir) + 0.25) / 1.25, 0.0);
    if (wrap > 0.0) wrap *= mix(0.35, 1.0, sun_visibility(shadow));
    vec3 hemi = mix(u_ambient * vec3(0.55, 0.5, 0.45), u_ambient, n.y * 0.5 + 0.5);
    vec3 c = albedo * (hemi + u_light_color * wrap * 0.8 + lamps(n, world)) * 1.35;
    return c * (1.0 + c * 0.25) / (1.0 + c);
}
float fog_amount(vec3 world) {
    float d = length(world - u_camera_pos);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0) * u_fog.z;
    return f * f * (3.0 - 2.0 * f);
}
vec3 fog(vec3 c, vec3 world) { return mix(c, u_fog_color, fog_amount(world)); }
)";

// Locations 0 to 3 advance per vertex, 4 to 10 per instance. An attribute holds at most four
// floats, so the world matrix arrives as four columns and the normal matrix as three. depth_vs
// declares locations 0 and 4 to 7 again for itself with the same meaning, so a vertex array laid
// out for meshes also fits the shadow pass; renumbering here means changing it there too.
const char* const mesh_inputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec3 a_color;
layout(location = 4) in vec4 a_model0;  // per instance: the object's world matrix
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec3 a_normal0;  // per instance: inverse transpose of the matrix
layout(location = 9) in vec3 a_normal1;
layout(location = 10) in vec3 a_normal2;
)";

// Rebuilds the instance's matrices from their columns and takes the vertex to world space once,
// for the lighting, the shadow lookup and the projection alike. Normals go through the inverse
// transpose so that uneven scaling keeps them square to the surface: under a scale of (2, 1, 1)
// the normal (1, 1, 0) becomes (0.5, 1, 0). Its length is no longer 1, which mesh_fs puts right
// per pixel. Tiling multiplies the texture coordinates, so a tiling of 4 turns 0..1 into 0..4.
const char* const mesh_vs = R"(
uniform mat4 u_view_proj;
uniform vec2 u_tiling;
out vec3 v_world;
out vec3 v_shadow;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_color;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_shadow = shadow_coord(world.xyz);
    v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
    v_uv = a_uv * u_tiling;
    v_color = a_color;
    gl_Position = u_view_proj * world;
}
)";

// The normal is normalised here because interpolating between vertices shortens it. The glow is
// added after light has applied its highlight roll-off, which takes a value of 1.0 down to 1.25 /
// 2 = 0.625, so a glowing surface keeps its full brightness whatever the sun does; it still comes
// before the fog, so distant lamps fade like everything else. Fog changes the colour only: the
// alpha stays the material's times the texture's.
const char* const mesh_fs = R"(
in vec3 v_world;
in vec3 v_shadow;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_color;
uniform vec4 u_color;
uniform float u_glow;  // light of its own (a lamp at night)
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 tex = texture(u_texture, v_uv);
    vec3 albedo = tex.rgb * u_color.rgb * v_color;
    vec3 c = light(albedo, normalize(v_normal), v_world, v_shadow) + albedo * u_glow;
    o_color = vec4(fog(c, v_world), u_color.a * tex.a);
}
)";

// Location 2 carries four layer weights where a mesh has its texture coordinates, so the two
// vertex layouts are not interchangeable. There are no texture coordinates because terrain_fs
// derives them from the world position, and no instance matrices because a chunk is drawn where
// its vertices say.
const char* const terrain_inputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_weights;
layout(location = 3) in vec3 a_color;
)";

// The position is used as the world position without any model matrix, so the vertex buffer has to
// hold world coordinates already; moving a terrain means rebuilding its vertices. Normals and
// weights pass through untouched, and terrain_fs normalises both after interpolation.
const char* const terrain_vs = R"(
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_shadow;
out vec3 v_normal;
out vec4 v_weights;
out vec3 v_color;
void main() {
    v_world = a_position;
    v_shadow = shadow_coord(a_position);
    v_normal = a_normal;
    v_weights = a_weights;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Blends up to four ground textures by weight and divides by the sum of the weights used, so they
// need not add up to 1: with two layers weighted 0.5 and 0.25 the total is 0.75, giving two thirds
// of the first and one third of the second. The floor of 0.001 on the first weight avoids a
// division by zero and lets layer 0 show where all weights are zero. With no layers u_plain is the
// colour. u_tile is the world distance one repeat covers, so at 8 the point x = 20 reads 2.5, and
// it must not be zero for a layer in use. The branches test a uniform, which keeps the derivatives
// behind mip selection defined; skipping layers by a pixel's weight would not.
const char* const terrain_fs = R"(
in vec3 v_world;
in vec3 v_shadow;
in vec3 v_normal;
in vec4 v_weights;
in vec3 v_color;
uniform sampler2D u_layer0;
uniform sampler2D u_layer1;
uniform sampler2D u_layer2;
uniform sampler2D u_layer3;
uniform vec2 u_tile[4];
uniform int u_layer_count;
uniform vec3 u_plain;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 albedo = u_plain;
    // Only the layers there are get sampled (the count is the same for every pixel).
    if (u_layer_count > 0) {
        vec2 p = v_world.xz;
        float total = max(v_weights.x, 0.001);
        vec3 sum = texture(u_layer0, p / u_tile[0]).rgb * total;
        if (u_layer_count > 1) {
            sum += texture(u_layer1, p / u_tile[1]).rgb * v_weights.y;
            total += v_weights.y;
        }
        if (u_layer_count > 2) {
            sum += texture(u_layer2, p / u_tile[2]).rgb * v_weights.z;
            total += v_weights.z;
        }
        if (u_layer_count > 3) {
            sum += texture(u_layer3, p / u_tile[3]).rgb * v_weights.w;
            total += v_weights.w;
        }
        albedo = sum / total;
    }
    vec3 c = light(albedo * v_color, normalize(v_normal), v_world, v_shadow);
    o_color = vec4(fog(c, v_world), 1.0);
}
)";

// Shadow casters: depth only.
const char* const depth_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_view_proj;
void main() {
    gl_Position = u_view_proj * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
}
)";

// The shadow map gets its depth from the rasterised position, so the colour written here matters
// only if a colour buffer is attached. Nothing is discarded and no texture is read: a caster
// throws the shadow of its whole triangles, even where its texture is see-through.
const char* const depth_fs = R"(
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(1.0);
}
)";

// One triangle covering the screen; the view direction comes from the
// inverse view-projection.
const char* const sky_vs = R"(
uniform mat4 u_inv_view_proj;
uniform vec3 u_eye;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far-plane point minus the eye, kept homogeneous: it is linear across
    // the screen, so the fragment shader only normalises it.
    vec4 far_point = u_inv_view_proj * vec4(p, 1.0, 1.0);
    v_dir = far_point.xyz - u_eye * far_point.w;
    gl_Position = vec4(p, 1.0, 1.0);  // at the far plane: drawn last, only where nothing else is
}
)";

// The sky's colours (a wrapped texture or a gradient), then its layers: far
// hills in the fog's colour along the horizon, clouds drifting over a flat
// ceiling by day, the sun, and by night the moon and stars. Each layer is a
// read of one small texture; the only angle is the one round the horizon.
const char* const sky_fs = R"(
in vec3 v_dir;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_hills;
uniform int u_textured;
uniform float u_night;  // 0 by day, 1 by night
uniform vec2 u_drift;   // the clouds' offset
uniform sampler2D u_texture;
uniform sampler2D u_layers;  // r: clouds, g: stars, b: hill heights round the horizon
layout(location = 0) out vec4 o_color;
// Polynomial angle functions (errors under 0.01 degrees): a software
// rasteriser pays dearly for the library ones on every sky pixel.
float fast_atan2(float y, float x) {
    float ax = abs(x), ay = abs(y);
    float a = min(ax, ay) / max(max(ax, ay), 1e-8);
    float s = a * a;
    float r = ((-0.0464964749 * s + 0.15931422) * s - 0.327622764) * s * a + a;
    if (ay > ax) r = 1.57079637 - r;
    if (x < 0.0) r = 3.14159274 - r;
    return y < 0.0 ? -r : r;
}
float fast_acos(float x) {
    float a = abs(x);
    float r = sqrt(1.0 - a) * (1.5707288 + a * (-0.2121144 + a * (0.0742610 - 0.0187293 * a)));
    return x < 0.0 ? 3.14159265 - r : r;
}
void main() {
    vec3 dir = normalize(v_dir);
    float u = fast_atan2(dir.x, dir.z) / 6.2831853 + 0.5;
    vec3 c;
    if (u_textured == 1) {
        float v = fast_acos(clamp(dir.y, -1.0, 1.0)) / 3.14159265;
        c = textureLod(u_texture, vec2(u, v), 0.0).rgb * u_zenith;
    } else {
        c = mix(u_horizon, u_zenith, sqrt(max(dir.y, 0.0)));
    }
    float up = max(dir.y, 0.0);
    // Sun: a bright disc and a soft glow, without pow() per pixel.
    float s = max(dot(dir, -u_sun_dir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s12 = s4 * s4 * s4;
    if (u_night < 0.5) {
        c += u_sun_color * (smoothstep(0.9986, 0.9993, s) * 1.2 + s12 * 0.18);
        // Clouds on a ceiling: thinner toward the horizon, lit by the sun.
        vec2 p = dir.xz / (up + 0.12) * 0.16 + u_drift;
        float d = texture(u_layers, p).r;
        float cover = smoothstep(0.48, 0.72, d) * smoothstep(0.0, 0.22, up);
        vec3 cloud = mix(vec3(1.0, 0.99, 0.97), u_horizon * 0.8, smoothstep(0.6, 0.9, d) * 0.5);
        c = mix(c, cloud * (0.75 + 0.25 * s), cover * 0.9);
    } else {
        // Moon where the night light comes from, stars away from the horizon.
        float mottle = textureLod(u_layers, dir.xy * 7.0, 0.0).r;
        vec3 moon = vec3(0.9, 0.92, 0.86) * (0.8 + 0.3 * mottle);
        c = mix(c, moon, smoothstep(0.99915, 0.99935, s)) + vec3(0.10, 0.12, 0.18) * s12;
        float star = textureLod(u_layers, dir.xz / (1.0 + up) * 2.5, 0.0).g;
        c += vec3(0.9, 0.92, 1.0) * star * smoothstep(0.03, 0.25, up);
    }
    // Far hills: two bands of the fog's colour, the nearer one a little darker.
    float far_h = 0.02 + 0.05 * textureLod(u_layers, vec2(u * 3.0, 0.3), 0.0).b;
    float near_h = 0.005 + 0.04 * textureLod(u_layers, vec2(u * 5.0 + 0.37, 0.7), 0.0).b;
    c = mix(c, mix(u_horizon, u_hills, 0.35), smoothstep(far_h + 0.002, far_h - 0.002, dir.y));
    c = mix(c, mix(u_horizon, u_hills, 0.6), smoothstep(near_h + 0.002, near_h - 0.002, dir.y));
    // Below the horizon the sky is the fog itself, so the far ground meets it.
    if (dir.y < 0.0) c = mix(mix(u_horizon, u_hills, 0.6), u_horizon, smoothstep(0.0, 0.1, -dir.y));
    o_color = vec4(c, 1.0);
}
)";

// Corners arrive in world space, already turned toward the viewer, so only the projection is left
// to do. The attributes add up to 3 + 1 + 2 = 6 floats, the kParticleFloats of Renderer.h; a new
// attribute changes both. Alpha belongs to the vertex, so it can vary across one particle, as
// along a streak.
const char* const particle_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in float a_alpha;
layout(location = 2) in vec2 a_sprite;
uniform mat4 u_view_proj;
out float v_alpha;
out vec2 v_sprite;
void main() {
    v_alpha = a_alpha;
    v_sprite = a_sprite;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// The fade is the square of 1 - d * d, where d is the distance from the sprite's centre: 1 in the
// middle, 0.75 * 0.75 = 0.5625 halfway out and 0 at the rim. The clamp matters in a quad's
// corners, where d * d is 2: the unclamped -1 would square to 1 and make them solid. The colour is
// not multiplied by alpha, so the blend function has to do that.
const char* const particle_fs = R"(
in float v_alpha;
in vec2 v_sprite;
uniform vec4 u_color;
uniform vec3 u_tint;  // the light on puffs (streaks keep their colour)
layout(location = 0) out vec4 o_color;
// Soft toward the sprite's rim: a round puff, or a streak's two sides.
void main() {
    float r = clamp(1.0 - dot(v_sprite, v_sprite), 0.0, 1.0);
    o_color = vec4(u_color.rgb * u_tint, u_color.a * v_alpha * r * r);
}
)";

// Makes one triangle from the vertex number alone: vertices 0, 1 and 2 land at (-1, -1), (3, -1)
// and (-1, 3), with texture coordinates (0, 0), (2, 0) and (0, 2). Clipping cuts it to the screen,
// where the coordinates run exactly 0 to 1. A single triangle has no diagonal seam, along which
// two would shade some pixel blocks twice. It has to be drawn with three vertices starting at 0.
const char* const edge_vs = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Where the four diagonal neighbours' brightness differs enough, the pixel is
// blended with samples along the edge (its direction from the neighbours'
// brightness gradient). The pixel and its neighbours are read unfiltered,
// which costs a software rasteriser a quarter of a filtered read.
const char* const edge_fs = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec2 u_texel;
layout(location = 0) out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 last = textureSize(u_scene, 0) - 1;
    ivec2 at = clamp(ivec2(v_uv * vec2(last + 1)), ivec2(0), last);
    vec3 m = texelFetch(u_scene, at, 0).rgb;
    float nw = luma(texelFetch(u_scene, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float ne = luma(texelFetch(u_scene, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float sw = luma(texelFetch(u_scene, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float se = luma(texelFetch(u_scene, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lm = luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.12)) {
        o_color = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -6.0, 6.0) * u_texel;
    vec3 a = 0.5 * (textureLod(u_scene, v_uv - dir * 0.1667, 0.0).rgb + textureLod(u_scene, v_uv + dir * 0.1667, 0.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (textureLod(u_scene, v_uv - dir * 0.5, 0.0).rgb + textureLod(u_scene, v_uv + dir * 0.5, 0.0).rgb);
    float lb = luma(b);
    o_color = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// Positions are in the units of u_screen with y running down from the top, the reverse of GL,
// hence the flipped y: on an 800x600 screen (0, 0) goes to (-1, 1) and (400, 150) to (0, 0.5).
// a_local is measured from the box's centre, and a_shape has to be the same at all its vertices so
// that interpolation leaves it constant. In ui_fs a radius of 0 skips the corner cut. For a half
// size of (50, 20) and radius 8, the extreme corner lies about 3.3 outside the rounded outline and
// vanishes, while a point right on the outline gets half its alpha.
const char* const ui_vs = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec3 a_shape;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec3 v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_shape = a_shape;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Rounded corners from the distance to a rounded box (v_shape: half size, radius).
const char* const ui_fs = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec3 v_shape;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    if (v_shape.z > 0.0) {
        vec2 q = abs(v_local) - v_shape.xy + v_shape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_shape.z;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    o_color = c;
}
)";

}  // namespace engine::render::shaders
