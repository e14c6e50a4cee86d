// Height samples of the Terrain component: shared by its collider and its drawing.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/assets/Terrain.h"
#include "platform/core/GameFolders.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {

namespace {

// Two samples a side are the least that form a cell, and height_at relies on it when it reads the
// sample after x0.
constexpr int kMinResolution = 2;
constexpr int kMaxResolution = 4097;

// Smooth rolling hills, the same for the same seed on every machine.
std::vector<float> hills(int res, unsigned seed) {
    std::vector<float> h(size_t(res) * res);
    // Only the remainders by 7 and 5 matter, so there are 35 different landscapes: seed 38 gives
    // the same hills as seed 3.
    float a = 1.0f + float(seed % 7) * 0.37f, b = 2.0f + float(seed % 5) * 0.29f;
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            float u = float(x) / float(res - 1) * 6.2831853f, v = float(z) / float(res - 1) * 6.2831853f;
            float y =
                0.5f + 0.25f * std::sin(a * u) * std::cos(b * v) + 0.15f * std::sin(3.1f * u + 1.7f * v + a);
            // The waves add up to 0.5 plus or minus 0.40, so the clamp only holds the 0 to 1 range
            // if the formula changes.
            h[size_t(z) * res + x] = std::clamp(y, 0.0f, 1.0f);
        }
    return h;
}

// A grayscale image resampled to res x res; image rows run along z.
std::vector<float> image(const std::string& name, int res) {
    std::string path = app::asset_folder() + "/" + name;
    int w = 0, hgt = 0, n = 0;
    stbi_us* px = stbi_load_16(path.c_str(), &w, &hgt, &n, 1);
    if (!px) {
        log::error("terrain heightmap \"" + name + "\" could not be read; the terrain is flat");
        // A failed read still gives a full grid, so heights() caches it and does not try the file
        // again on each call.
        return std::vector<float>(size_t(res) * res, 0.0f);
    }
    std::vector<float> h(size_t(res) * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            // Takes one pixel without blending, and maps corners to corners: for 5 pixels and res
            // 3, x = 0, 1, 2 reads pixels 0, 2, 4.
            int ix = std::min(w - 1, x * (w - 1) / std::max(1, res - 1));
            int iz = std::min(hgt - 1, z * (hgt - 1) / std::max(1, res - 1));
            h[size_t(z) * res + x] = float(px[size_t(iz) * w + ix]) / 65535.0f;
        }
    stbi_image_free(px);
    return h;
}

}  // namespace

const std::vector<float>& Terrain::heights() const {
    int res = std::clamp(resolution, kMinResolution, kMaxResolution);
    std::string source = heightmap + "#" + std::to_string(res);
    // The key joins name and clamped resolution, so changing either field rebuilds the samples on
    // the next call. The returned reference shows the new samples after that.
    if (heights_source_ == source && heights_.size() == size_t(res) * res) return heights_;
    heights_source_ = source;
    // Six characters are skipped to reach the seed: "hills:42" gives 42, while plain "hills" gives
    // 0.
    if (heightmap.empty())
        heights_.assign(size_t(res) * res, 0.0f);
    else if (heightmap.rfind("hills", 0) == 0)
        heights_ = hills(
            res, heightmap.size() > 6 ? unsigned(std::strtoul(heightmap.c_str() + 6, nullptr, 10)) : 0u);
    else
        heights_ = image(heightmap, res);
    return heights_;
}

void Terrain::set_heights(std::vector<float> samples, int samples_per_side) {
    if (samples_per_side < kMinResolution || samples.size() != size_t(samples_per_side) * samples_per_side) {
        log::error("terrain heights: " + std::to_string(samples.size()) +
                   " samples do not make a square of side " + std::to_string(samples_per_side));
        return;
    }
    // std::clamp lets NaN through, hence the separate test.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 0.0f;
    // The resolution must be stored before the key is built from it, or heights() would see a
    // mismatch and replace these samples.
    resolution = samples_per_side;
    heights_ = std::move(samples);
    heights_source_ = heightmap + "#" + std::to_string(resolution);
}

bool Terrain::contains(float x, float z) const {
    Vec3 o = object_ptr() ? object().position() : Vec3(0);
    return x >= o.x && z >= o.z && x <= o.x + size.x && z <= o.z + size.z;
}

float Terrain::height_at(float x, float z) const {
    const auto& h = heights();
    int res = int(std::lround(std::sqrt(double(h.size()))));
    Vec3 o = object_ptr() ? object().position() : Vec3(0);
    // Without a usable extent the divisions below make no sense, so the ground is the object's own
    // height.
    if (res < kMinResolution || size.x <= 0 || size.z <= 0) return o.y;
    float fx = std::clamp((x - o.x) / size.x, 0.0f, 1.0f) * float(res - 1);
    float fz = std::clamp((z - o.z) / size.z, 0.0f, 1.0f) * float(res - 1);
    if (!std::isfinite(fx) || !std::isfinite(fz)) return o.y;
    // At the far edge fx is res - 1; capping x0 at res - 2 makes tx 1 and keeps x0 + 1 inside the
    // grid.
    int x0 = std::min(int(fx), res - 2), z0 = std::min(int(fz), res - 2);
    float tx = fx - float(x0), tz = fz - float(z0);
    auto at = [&](int ix, int iz) { return h[size_t(iz) * res + ix]; };
    // Split each cell along the same diagonal as the collider's triangles.
    float y;
    // With tx 0.25, tz 0.5 and corners 0.2, 0.4 along x and 0.6 along z, y is 0.2 + 0.05 + 0.2 =
    // 0.45. Both branches agree on the diagonal.
    if (tx + tz <= 1.0f)
        y = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx + (at(x0, z0 + 1) - at(x0, z0)) * tz;
    else
        y = at(x0 + 1, z0 + 1) + (at(x0, z0 + 1) - at(x0 + 1, z0 + 1)) * (1 - tx) +
            (at(x0 + 1, z0) - at(x0 + 1, z0 + 1)) * (1 - tz);
    return o.y + y * size.y;
}

}  // namespace engine
