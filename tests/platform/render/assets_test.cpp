/*
 * Loads materials and textures by name and checks their identity, size and colours on the pixel
 * bytes in memory. Loads of one name share one object across the process, so what a test changes
 * or registers can be seen by the tests after it.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/assets/Material.h"
#include "platform/log/Log.h"

using engine::AssetTraits;
using engine::Material;
using engine::Texture;

namespace {

// Average brightness from 0 to 1 over four-byte pixels, with alpha left out. The weights add up to
// 1, so a grey of 51 in all three channels gives 51 / 255 = 0.2.
float mean_luma(const Texture& t) {
    double sum = 0;
    for (size_t i = 0; i + 3 < t.pixels.size(); i += 4)
        sum += 0.3 * t.pixels[i] + 0.59 * t.pixels[i + 1] + 0.11 * t.pixels[i + 2];
    return float(sum / double(t.pixels.size() / 4) / 255.0);
}

}  // namespace

TEST(MaterialAssets, ComeFromTheMaterialsFileWithColourAndTexture) {
    auto ring = AssetTraits<Material>::load("Checkpoint");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->name, "Checkpoint");
    EXPECT_FLOAT_EQ(ring->color.a, 0.55f);
    EXPECT_FALSE(ring->main_texture);
    auto grass = AssetTraits<Material>::load("Grass");
    ASSERT_TRUE(grass && grass->main_texture);
    EXPECT_EQ(grass->main_texture->name, "grass");
    EXPECT_EQ(grass->main_texture, AssetTraits<Texture>::load("grass")) << "textures are shared by name";
    EXPECT_FALSE(AssetTraits<Material>::load("NoSuchMaterial"));
}

// One material per name for the whole process: a texture put on it is seen
// by every later load (every object drawn with it).
TEST(MaterialAssets, AreProcessWideByName) {
    auto a = AssetTraits<Material>::load("Wood");
    auto b = AssetTraits<Material>::load("Wood");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    auto old = a->main_texture;
    a->main_texture = AssetTraits<Texture>::load("checker");
    EXPECT_EQ(AssetTraits<Material>::load("Wood")->main_texture->name, "checker");
    // The shared material would otherwise keep the checker texture for later tests. The check
    // above is an EXPECT, so this line still runs when it fails.
    a->main_texture = old;
}

// Loading must return the very object that was registered, not a copy: the comparisons are between
// pointers.
TEST(MaterialAssets, MadeInCodeCanBeRegisteredByName) {
    auto m = std::make_shared<Material>();
    m->name = "CodePaint";
    m->color = {0.1f, 0.2f, 0.3f, 1};
    engine::render::register_material(m);
    EXPECT_EQ(AssetTraits<Material>::load("CodePaint"), m);
    auto t = std::make_shared<Texture>();
    t->name = "code_texture";
    t->width = t->height = 1;
    t->pixels = {1, 2, 3, 4};
    engine::render::register_texture(t);
    EXPECT_EQ(AssetTraits<Texture>::load("code_texture"), t);
}

TEST(TextureAssets, PngFilesAreReadWithoutAWindow) {
    auto t = AssetTraits<Texture>::load("badge");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 64);
    EXPECT_EQ(t->height, 64);
    ASSERT_EQ(t->pixels.size(), 64u * 64u * 4u);
    // Row 32, column 32: pixel 32 * 64 + 32 = 2080, at byte 8320. The size is asserted first, so
    // this index is inside the data.
    const unsigned char* centre = &t->pixels[(32 * 64 + 32) * 4];
    EXPECT_EQ(centre[0], 245);
    EXPECT_EQ(centre[1], 195);
    EXPECT_EQ(t->pixels[3], 0) << "the corner is transparent";
}

TEST(TextureAssets, GeneratedByNameAndUnknownNamesAreNone) {
    for (const char* name :
         {"grass",      "dirt",       "road",        "checker",      "noise",   "wood",
          "water",      "sand",       "hay",         "metal",        "sky_day", "sky_night",
          "paint_red",  "paint_blue", "paint_green", "paint_yellow", "white",   "sky_layers",
          "road_lanes", "rows_wheat", "rows_corn",   "rows_hay",     "furrows"}) {
        auto t = AssetTraits<Texture>::load(name);
        ASSERT_TRUE(t) << name;
        EXPECT_GT(t->width, 0) << name;
        EXPECT_EQ(t->pixels.size(), size_t(t->width) * size_t(t->height) * 4) << name;
    }
    EXPECT_FALSE(AssetTraits<Texture>::load("no_such_texture"));
    EXPECT_FALSE(AssetTraits<Texture>::load("../materials")) << "names stay inside the textures folder";
}

TEST(TextureAssets, DaySkyIsBrightAndNightSkyDark) {
    float day = mean_luma(*AssetTraits<Texture>::load("sky_day"));
    float night = mean_luma(*AssetTraits<Texture>::load("sky_night"));
    EXPECT_GT(day, 0.6f);
    EXPECT_LT(night, 0.15f);
}

TEST(TextureAssets, PaintColoursAreTheirHue) {
    auto hue = [](const char* name) {
        auto t = AssetTraits<Texture>::load(name);
        const unsigned char* p =
            &t->pixels[(size_t(t->height / 2) * size_t(t->width) + size_t(t->width / 2)) * 4];
        // Copied out as values, because p points into pixels that t may be the last to own.
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Each paint's own channel must lead another by a margin, which a grey of any brightness
    // fails, its channels being equal. Red at 200 passes with green below 120.
    auto r = hue("paint_red"), g = hue("paint_green"), b = hue("paint_blue");
    EXPECT_GT(r[0], r[1] + 80);
    EXPECT_GT(g[1], g[0] + 60);
    EXPECT_GT(b[2], b[0] + 80);
}
