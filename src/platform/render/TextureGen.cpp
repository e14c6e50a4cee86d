/*
 * Paints the renderer's built-in textures from code. A name picks a maker from a table; the maker
 * hands a colour function to make(), which calls it for each pixel and stores the result as 8-bit
 * RGBA. Most patterns rest on one chain: hash() gives a lattice point's value, value_noise()
 * smooths between points and fractal() sums octaves. Seeds are fixed, so a name gives the same
 * image each time, but every call builds a new texture.
 */
#include "platform/render/TextureGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace engine::render {

namespace {

using Rgb = Vec3;

uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Uses 24 bits because a float holds every integer up to 0xffffff exactly, so the result spans 0
// to 1 with both ends included.
float rand01(int x, int y, uint32_t seed) { return float(hash(x, y, seed) & 0xffffff) / float(0xffffff); }

// Value noise that tiles with the given lattice period.
float value_noise(float x, float y, int period, uint32_t seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) {
        // The second modulo handles negative indices, since % keeps the sign: with period 4, -1
        // becomes 3. Index 4 becomes 0, which joins the far edge to the near one.
        return rand01(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Fractal noise in 0..1 over a tile of `size` pixels, tiling seamlessly.
float fractal(int px, int py, int size, int base_period, int octaves, uint32_t seed) {
    // Each octave halves the strength and doubles the period, which stays a whole number so that
    // every octave tiles. With size 128 and base period 4, lattice cells are 32, 16, 8 and 4
    // pixels wide. Dividing by the summed strengths (0.9375 for four octaves) keeps the result in
    // 0..1; at least one octave is needed, or this divides zero by zero.
    float sum = 0, amp = 0.5f, norm = 0;
    int period = base_period;
    for (int o = 0; o < octaves; ++o) {
        float scale = float(period) / float(size);
        sum += amp * value_noise(float(px) * scale, float(py) * scale, period, seed + uint32_t(o));
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

// Calls `pixel` row by row from y = 0 and stores four bytes a pixel with no row padding.
std::shared_ptr<Texture> make(const std::string& name, int w, int h,
                              const std::function<Vec4(int, int)>& pixel) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->pixels.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Makers may overshoot: hay's light red of 0.95 times a speckle of 1.06 exceeds 1.
            // Without the clamp such a value would wrap round to a dark byte.
            Vec4 c = glm::clamp(pixel(x, y), Vec4(0), Vec4(1));
            unsigned char* p = &t->pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(std::lround(c[i] * 255.0f));
        }
    return t;
}

Vec4 opaque(Rgb c) { return Vec4(c, 1); }

// Noise below 0.25 gives the dark colour and from 0.55 the base; above 0.6 the light colour comes
// in, up to 70%. The per-pixel speckle of 6% either way has its own seed offset, clear of the
// octaves' seeds. A higher period makes finer blotches, as for hay.
std::shared_ptr<Texture> speckled(const std::string& name, Rgb base, Rgb dark, Rgb light, uint32_t seed,
                                  int period = 4) {
    const int n = 128;
    return make(name, n, n, [=](int x, int y) {
        float f = fractal(x, y, n, period, 4, seed);
        float s = rand01(x, y, seed + 99);
        Rgb c = glm::mix(dark, base, glm::smoothstep(0.25f, 0.55f, f));
        c = glm::mix(c, light, glm::smoothstep(0.6f, 0.85f, f) * 0.7f);
        c *= 0.94f + 0.12f * s;
        return opaque(c);
    });
}

std::shared_ptr<Texture> paint(const std::string& name, Rgb base) {
    const int n = 32;
    return make(name, n, n, [=](int x, int y) {
        float f = fractal(x, y, n, 4, 2, 7);
        // Brightness falls from 1.04 in the first row to about 0.96 in the last, with noise adding
        // at most 0.025 either way.
        float shade = 1.04f - 0.08f * float(y) / float(n) + (f - 0.5f) * 0.05f;
        return opaque(base * shade);
    });
}

std::shared_ptr<Texture> wood() {
    const int n = 128;
    return make("wood", n, n, [=](int x, int y) {
        int plank = y / 16;
        // Scaling y by 6 squeezes the noise across the plank, so the grain runs along x. The plank
        // number in the seed gives neighbouring planks different grain.
        float grain = fractal(x, y * 6, n, 8, 3, 31u + uint32_t(plank));
        Rgb c = glm::mix(Rgb(0.45f, 0.29f, 0.16f), Rgb(0.66f, 0.46f, 0.27f), grain);
        c *= 0.9f + 0.2f * rand01(plank, 0, 5);
        // The first row of each 16-pixel plank is darkened as the gap between boards.
        if (y % 16 == 0) c *= 0.55f;
        return opaque(c);
    });
}

std::shared_ptr<Texture> road() {
    const int n = 128;
    return make("road", n, n, [=](int x, int y) {
        float f = fractal(x, y, n, 16, 3, 11);
        float grit = rand01(x, y, 12);
        // About 7% of the pixels pass the threshold and become lighter grit.
        Rgb c = Rgb(0.30f, 0.31f, 0.33f) * (0.85f + 0.25f * f) + Rgb(0.06f) * (grit > 0.93f ? 1.f : 0.f);
        return opaque(c);
    });
}

// A road across u (0..1 edge to edge), one 8 m tile along v: worn shoulders,
// a solid line near each edge and a centre dash over half the tile.
std::shared_ptr<Texture> road_lanes() {
    const int w = 64, h = 128;
    return make("road_lanes", w, h, [=](int x, int y) {
        float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
        // The noise tile is the width, 64, so it repeats exactly twice over the 128 rows and both
        // directions still wrap.
        float f = fractal(x, y, w, 8, 3, 11);
        Rgb c = Rgb(0.30f, 0.31f, 0.33f) * (0.85f + 0.25f * f);
        float edge = std::min(u, 1 - u);
        c = glm::mix(Rgb(0.40f, 0.37f, 0.31f) * (0.85f + 0.3f * f), c, glm::smoothstep(0.0f, 0.05f, edge));
        // At 64 pixels across, each side line is one column (x = 4 and x = 59, edge 0.070) and the
        // dash is two (x = 31 and 32). Narrower limits or a smaller width could make a line
        // vanish.
        bool side_line = edge > 0.055f && edge < 0.085f;
        bool dash = std::fabs(u - 0.5f) < 0.018f && v < 0.5f;
        if (side_line || dash) c = glm::mix(Rgb(0.92f, 0.91f, 0.85f), c, 0.15f * f);
        return opaque(c);
    });
}

// A field's crop rows along v, four a tile: the crop over the soil between.
std::shared_ptr<Texture> rows(const std::string& name, Rgb crop, Rgb soil, uint32_t seed) {
    const int n = 64;
    return make(name, n, n, [=](int x, int y) {
        float across = std::fabs(std::fmod(float(x) + 0.5f, 16.0f) - 8.0f) / 8.0f;  // 0 mid-row, 1 between
        float f = fractal(x, y, n, 8, 3, seed);
        // Noise moves the start of the crop's ragged edge between 0.45 and 0.65, while anything
        // past 0.85 is bare soil, such as x = 0 where `across` is 0.94.
        float cover = 1 - glm::smoothstep(0.45f + 0.2f * f, 0.85f, across);
        Rgb c = glm::mix(soil, crop * (0.85f + 0.3f * f), cover);
        return opaque(c * (0.94f + 0.12f * rand01(x, y, seed + 3)));
    });
}

std::shared_ptr<Texture> checker() {
    const int n = 64;
    return make("checker", n, n, [](int x, int y) {
        // Eight squares a side, an even number, so the colours still alternate where the tile
        // repeats.
        bool on = ((x / 8) + (y / 8)) % 2 == 0;
        return opaque(on ? Rgb(0.92f) : Rgb(0.18f));
    });
}

std::shared_ptr<Texture> water() {
    const int n = 128;
    return make("water", n, n, [=](int x, int y) {
        float f = fractal(x, y, n, 4, 4, 21);
        // Eight whole waves along y, bent by up to three turns of noise. The count must stay whole
        // for the wave to meet itself at the tile's edge; only crests above 0.85 are brightened
        // below.
        float ripple = std::sin((float(y) / float(n) * 8.f + f * 3.f) * 6.2831853f) * 0.5f + 0.5f;
        Rgb c = glm::mix(Rgb(0.10f, 0.36f, 0.55f), Rgb(0.22f, 0.55f, 0.72f), f);
        c += Rgb(0.12f, 0.14f, 0.14f) * glm::smoothstep(0.85f, 1.0f, ripple);
        return Vec4(c, 1);
    });
}

std::shared_ptr<Texture> metal() {
    const int n = 64;
    return make("metal", n, n, [](int x, int y) {
        // Scaling y by 8 moves two or more lattice steps a row, so rows share no smoothing and
        // form streaks along x. The pattern repeats every 8 rows.
        float streak = fractal(x, y * 8, n, 16, 2, 41);
        return opaque(Rgb(0.62f, 0.64f, 0.67f) * (0.9f + 0.15f * streak));
    });
}

// Skies wrap around the horizon: u runs round it, v from the zenith (0)
// through the horizon (0.5) to straight down (1).
std::shared_ptr<Texture> sky(bool day) {
    const int w = 512, h = 256;
    return make(day ? "sky_day" : "sky_night", w, h, [=](int, int y) {
        float v = (float(y) + 0.5f) / float(h);
        float up = std::cos(v * 3.14159265f);  // 1 at zenith, 0 at horizon
        Rgb zenith = day ? Rgb(0.24f, 0.50f, 0.86f) : Rgb(0.015f, 0.025f, 0.08f);
        Rgb horizon = day ? Rgb(0.78f, 0.88f, 0.97f) : Rgb(0.09f, 0.11f, 0.22f);
        Rgb ground = day ? Rgb(0.62f, 0.68f, 0.66f) : Rgb(0.04f, 0.05f, 0.08f);
        // The power below 1 lifts the zenith colour quickly: at up = 0.5 the mix is already 68%.
        // It applies only from the horizon up, as a negative base would give NaN. Below, the
        // ground colour is full once up reaches -0.25, at v of about 0.58.
        Rgb c = up >= 0 ? glm::mix(horizon, zenith, std::pow(up, 0.55f))
                        : glm::mix(horizon, ground, std::min(1.f, -up * 4));
        return opaque(c);
    });
}

// What the sky draws over its colours, one layer a channel, each tiling:
// red the clouds' density, green the stars, blue the far hills' height along
// the horizon.
std::shared_ptr<Texture> sky_layers() {
    const int n = 256;
    return make("sky_layers", n, n, [=](int x, int y) {
        float cloud = fractal(x, y, n, 4, 5, 77);
        float s = rand01(x, y, 91);
        // About 0.4% of the pixels, some 260 of 65536, become stars, with brightness spread from
        // 0.35 to 1 so that none is too faint.
        float star = s > 0.996f ? 0.35f + 0.65f * (s - 0.996f) / 0.004f : 0.0f;
        // Passing 0 for y makes every row alike, so the hill height depends on x alone.
        float hill = fractal(x, 0, n, 6, 3, 55);
        return Vec4(cloud, star, hill, 1);
    });
}

std::shared_ptr<Texture> white() {
    return make("white", 4, 4, [](int, int) { return Vec4(1); });
}

}  // namespace

std::shared_ptr<Texture> generate_texture(const std::string& name) {
    // The table is built once, on the first call, and holds makers rather than textures, so unused
    // names cost no pixels. Where a maker takes a name, it repeats the key and ends up as the
    // texture's own name; keep the two the same.
    static const std::map<std::string, std::function<std::shared_ptr<Texture>()>> makers = {
        {"grass",
         [] {
             return speckled("grass", {0.42f, 0.62f, 0.26f}, {0.35f, 0.55f, 0.22f}, {0.50f, 0.68f, 0.30f}, 3);
         }},
        {"dirt",
         [] {
             return speckled("dirt", {0.56f, 0.41f, 0.27f}, {0.42f, 0.30f, 0.20f}, {0.66f, 0.52f, 0.36f}, 5);
         }},
        {"sand",
         [] {
             return speckled("sand", {0.86f, 0.78f, 0.56f}, {0.76f, 0.67f, 0.47f}, {0.93f, 0.87f, 0.68f}, 9);
         }},
        {"hay",
         [] {
             return speckled("hay", {0.86f, 0.72f, 0.34f}, {0.70f, 0.55f, 0.22f}, {0.95f, 0.85f, 0.50f}, 13,
                             16);
         }},
        {"noise",
         [] {
             return speckled("noise", {0.6f, 0.6f, 0.6f}, {0.35f, 0.35f, 0.35f}, {0.85f, 0.85f, 0.85f}, 17);
         }},
        {"road", road},
        {"checker", checker},
        {"wood", wood},
        {"water", water},
        {"metal", metal},
        {"sky_day", [] { return sky(true); }},
        {"sky_night", [] { return sky(false); }},
        {"paint_red",
         [] {
             return paint("paint_red", {0.82f, 0.16f, 0.12f});
         }},
        {"paint_blue",
         [] {
             return paint("paint_blue", {0.16f, 0.38f, 0.78f});
         }},
        {"paint_green",
         [] {
             return paint("paint_green", {0.20f, 0.58f, 0.22f});
         }},
        {"paint_yellow",
         [] {
             return paint("paint_yellow", {0.96f, 0.76f, 0.14f});
         }},
        {"white", white},
        {"sky_layers", sky_layers},
        {"road_lanes", road_lanes},
        {"rows_wheat",
         [] {
             return rows("rows_wheat", {0.90f, 0.75f, 0.36f}, {0.62f, 0.48f, 0.28f}, 61);
         }},
        {"rows_corn",
         [] {
             return rows("rows_corn", {0.36f, 0.62f, 0.22f}, {0.45f, 0.33f, 0.22f}, 62);
         }},
        {"rows_hay",
         [] {
             return rows("rows_hay", {0.88f, 0.78f, 0.45f}, {0.58f, 0.62f, 0.32f}, 63);
         }},
        {"furrows",
         [] {
             return rows("furrows", {0.55f, 0.40f, 0.26f}, {0.36f, 0.25f, 0.16f}, 64);
         }},
    };
    auto it = makers.find(name);
    // An unknown name gives null, so callers must check before using the result.
    if (it == makers.end()) return nullptr;
    return it->second();
}

}  // namespace engine::render
