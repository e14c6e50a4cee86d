#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"

namespace {

TEST(FontTest, FontsLoadByNameAndUnknownOrUnsafeNamesDoNot) {
    auto bold = engine::AssetTraits<engine::Font>::load("DejaVuSans-Bold");
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->name, "DejaVuSans-Bold");
    EXPECT_TRUE(engine::AssetTraits<engine::Font>::load("DejaVuSans"));
    EXPECT_FALSE(engine::AssetTraits<engine::Font>::load("NoSuchFont"));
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
    EXPECT_NEAR(huge->measure("0 / 5"), 7.5f * big->measure("0 / 5"), 0.03f * huge->measure("0 / 5"));
    EXPECT_NEAR(big->line_height(), 2 * small->line_height(), 1.0);
    EXPECT_EQ(small->measure(""), 0);
    EXPECT_GT(small->texture()->width, 0);
    EXPECT_EQ(small->texture()->pixels.size(),
              size_t(small->texture()->width * small->texture()->height * 4));
    EXPECT_EQ(engine::ui::FontAtlas::get(font->path, 0), nullptr);
    EXPECT_EQ(engine::ui::FontAtlas::get("/no/such/font.ttf", 20), nullptr);
}

TEST(FontTest, Utf8AndLineBreaks) {
    using engine::ui::decode_utf8;
    EXPECT_EQ(decode_utf8("A\u25B6"), (std::vector<uint32_t>{'A', 0x25B6}));
    // A cut-off sequence reads as a question mark, never past the end.
    EXPECT_EQ(decode_utf8(std::string("A\xE2\x96")), (std::vector<uint32_t>{'A', '?', '?'}));
    auto lines = engine::ui::split_lines("GO TO LOCATION\nFOLLOW CHECKPOINT ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "FOLLOW CHECKPOINT ");
    EXPECT_EQ(engine::ui::split_lines("").size(), 1u);
    EXPECT_EQ(engine::ui::split_lines("a\n").size(), 2u);
}

}  // namespace
