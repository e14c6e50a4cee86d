/*
 * Checks loading fonts by name, measuring and baking their glyph atlases, and the text helpers
 * that decode UTF-8 and split lines. A font asset supplies a file path, and atlases are then asked
 * for by that path and a pixel size. Expected widths come from comparing sizes with each other, so
 * the tests do not depend on exact glyph measurements. The baking test works on copies of the
 * font, to keep its atlases apart from those of other tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/core/Threads.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"

namespace {

TEST(FontTest, FontsLoadByNameAndUnknownOrUnsafeNamesDoNot) {
    auto bold = engine::AssetTraits<engine::Font>::load("DejaVuSans-Bold");
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->name, "DejaVuSans-Bold");
    EXPECT_TRUE(engine::AssetTraits<engine::Font>::load("DejaVuSans"));
    EXPECT_FALSE(engine::AssetTraits<engine::Font>::load("NoSuchFont"));
    // A name with a path in it is refused, even though its last part is a font that loads by its
    // plain name.
    EXPECT_FALSE(engine::AssetTraits<engine::Font>::load("../fonts/DejaVuSans"));
    EXPECT_FALSE(engine::AssetTraits<engine::Font>::load(""));
}

TEST(FontTest, AtlasMeasuresLinesAndScalesWithSize) {
    auto font = engine::AssetTraits<engine::Font>::load("DejaVuSans-Bold");
    ASSERT_TRUE(font);
    auto* small = engine::ui::FontAtlas::get(font->path, 20);
    auto* big = engine::ui::FontAtlas::get(font->path, 40);
    auto* huge = engine::ui::FontAtlas::get(font->path, 300);  // baked smaller and scaled up
    ASSERT_TRUE(small && big && huge);
    EXPECT_GT(small->measure("WWW"), small->measure("iii"));
    EXPECT_NEAR(big->measure("GO TO LOCATION"), 2 * small->measure("GO TO LOCATION"), 3.0);
    // 300 / 40 is 7.5. The margin is 3 percent of the width because stretching a smaller bake also
    // stretches its rounding.
    EXPECT_NEAR(huge->measure("0 / 5"), 7.5f * big->measure("0 / 5"), 0.03f * huge->measure("0 / 5"));
    EXPECT_NEAR(big->line_height(), 2 * small->line_height(), 1.0);
    EXPECT_EQ(small->measure(""), 0);
    EXPECT_GT(small->texture()->width, 0);
    // Four bytes are stored for each pixel.
    EXPECT_EQ(small->texture()->pixels.size(),
              size_t(small->texture()->width * small->texture()->height * 4));
    // A size of 0 and a file that does not exist both give null, so callers have to check the
    // result.
    EXPECT_EQ(engine::ui::FontAtlas::get(font->path, 0), nullptr);
    EXPECT_EQ(engine::ui::FontAtlas::get("/no/such/font.ttf", 20), nullptr);
}

// Sizes baked ahead on their own thread, asked for while under way or after,
// are the atlases a bake on demand makes; a second bake ahead has nothing to do.
TEST(FontTest, SizesBakedAheadMatchBakesOnDemand) {
    auto font = engine::AssetTraits<engine::Font>::load("DejaVuSans-Bold");
    ASSERT_TRUE(font);
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("bake_ahead_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Two copies of the same font under different paths: only the first is baked ahead, so the
    // second has to bake on demand and gives something independent to compare with.
    const std::string ahead = (dir / "ahead.ttf").string(), on_demand = (dir / "on_demand.ttf").string();
    fs::copy_file(font->path, ahead, fs::copy_options::overwrite_existing);
    fs::copy_file(font->path, on_demand, fs::copy_options::overwrite_existing);
    // Where the build has no threads, nothing bakes ahead: the sizes bake when drawn.
    auto baking = engine::ui::FontAtlas::bake_ahead(ahead);
    ASSERT_EQ(baking.valid(), engine::app::kThreads);
    // These requests do not wait for the bake ahead, so some may arrive while it is still working;
    // the result must be the same pixel for pixel either way.
    for (float px : {96.0f, 33.0f, 57.5f, 40.0f, 20.0f}) {
        auto* a = engine::ui::FontAtlas::get(ahead, px);
        auto* b = engine::ui::FontAtlas::get(on_demand, px);
        ASSERT_TRUE(a && b) << px;
        EXPECT_EQ(a->texture()->width, b->texture()->width) << px;
        EXPECT_EQ(a->texture()->height, b->texture()->height) << px;
        EXPECT_TRUE(a->texture()->pixels == b->texture()->pixels) << px;
        EXPECT_EQ(a->measure("GO TO LOCATION"), b->measure("GO TO LOCATION")) << px;
    }
    if (baking.valid()) {
        // The bake must be over before it is asked for again and before the folder is removed. The
        // limit makes a stuck thread fail the test instead of hanging it.
        ASSERT_EQ(baking.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
    // With every size already made there is no work to start, so the future comes back without a
    // task, as it does for a missing file.
    EXPECT_FALSE(engine::ui::FontAtlas::bake_ahead(ahead).valid());
    EXPECT_FALSE(engine::ui::FontAtlas::bake_ahead("/no/such/font.ttf").valid());
    fs::remove_all(dir);
}

TEST(FontTest, Utf8AndLineBreaks) {
    using engine::ui::decode_utf8;
    // U+25B6 takes three bytes, E2 96 B6. The next check drops the last one, and each of the two
    // left over becomes its own question mark.
    EXPECT_EQ(decode_utf8("A\u25B6"), (std::vector<uint32_t>{'A', 0x25B6}));
    // A cut-off sequence reads as a question mark, never past the end.
    EXPECT_EQ(decode_utf8(std::string("A\xE2\x96")), (std::vector<uint32_t>{'A', '?', '?'}));
    auto lines = engine::ui::split_lines("GO TO LOCATION\nFOLLOW CHECKPOINT ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "FOLLOW CHECKPOINT ");
    // Empty text still counts as one line, and a newline at the end opens a further, empty one.
    EXPECT_EQ(engine::ui::split_lines("").size(), 1u);
    EXPECT_EQ(engine::ui::split_lines("a\n").size(), 2u);
}

}  // namespace
