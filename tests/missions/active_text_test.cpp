/*
 * Drives the typewriter label through the real frame loop: request() fills static fields, the next
 * frame picks them up, and a routine then shows one character more for each 0.1 s of game time.
 * The shared SetUp runs one frame after play(), so start-up has already cleared the label when a
 * test body begins. Times are measured from just before the frame that takes the request. The last
 * test needs no scene and checks the string helpers on UTF-8 text counted in 16-bit units.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "missions/ActiveText.h"
#include "missions/TextUnits.h"

using namespace mtest;

namespace {

class ActiveTextTest : public MissionFixture {
protected:
    ActiveText* at = nullptr;
    engine::Text* area = nullptr;
    std::shared_ptr<engine::Font> bold = std::make_shared<engine::Font>(engine::Font{"bold", ""});

    void SetUp() override {
        MissionFixture::SetUp();
        // Starts non-empty, so an empty label later proves that start-up cleared it.
        area = label("Instruction", "scene text");
        area->color = {0.2f, 0.3f, 0.4f, 1};
        at = make("Typewriter")->add_component<ActiveText>();
        at->textArea = ref(area);
        at->strings = {"GO TO FARM", "", "DRIVE"};
        // Entry 0 is null and entry 1 is the bold font that request() selects by default.
        at->font = {nullptr, bold};
        at->stringIndex = 0;
        play();
        frames(1);
    }
    // Only stores the request in statics; typing starts when a later frame runs.
    void request(int index, const std::string& colour, int font_no = 1) {
        ActiveText::IndexNo = index;
        ActiveText::FontNo = font_no;
        ActiveText::color = colour;
        ActiveText::isText = true;
    }
    // Every text the label shows from now on, one entry per change.
    std::vector<std::string> record(double s) {
        // Seeding with the current text keeps seen.back() valid and leaves out a first frame that
        // changes nothing.
        std::vector<std::string> seen{area->text};
        for (long f = std::lround(s / kFrame); f > 0; --f) {
            frames(1);
            if (area->text != seen.back()) seen.push_back(area->text);
        }
        return seen;
    }
};

TEST_F(ActiveTextTest, StartClearsTheLabelAndRaisesTheFlags) {
    EXPECT_EQ(area->text, "");
    EXPECT_TRUE(ActiveText::isLevel);
    EXPECT_TRUE(ActiveText::CompCheck);
    // "GO TO FARM", the string at index 0, has 10 characters.
    EXPECT_EQ(at->myLength, 10);
}

TEST_F(ActiveTextTest, TypesNPlusOneStepsAndIsCompleteAfterThem) {
    request(0, "Red");
    const double t = engine::time::game_time();
    frames(1);
    EXPECT_EQ(area->font, bold);
    // Ten characters take eleven steps of 0.1 s, because the first step writes the empty prefix:
    // 11 * 0.1 = 1.1 s.
    expect_at(seconds_until([&] { return area->text == "GO TO FARM"; }, 3, t), 1.1);
    EXPECT_EQ(at->characterIndex, 11);
    // The flags are checked one frame after the full text appears, when the routine has ended.
    frames(1);
    EXPECT_FALSE(ActiveText::isLevel);
    EXPECT_FALSE(ActiveText::CompCheck);
    EXPECT_EQ(world().routine_count(), 0u);
}

TEST_F(ActiveTextTest, EachStepShowsOneMoreCharacter) {
    request(2, "Green");
    auto seen = record(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "D", "DR", "DRI", "DRIV", "DRIVE"}));
}

TEST_F(ActiveTextTest, EmptyTextWaitsOnceAndEnds) {
    request(1, "Red");
    frames(1);
    // Even an empty string keeps the routine alive for one 0.1 s wait; the 0.2 s below outlasts
    // it.
    EXPECT_EQ(world().routine_count(), 1u);
    seconds(0.2);
    EXPECT_EQ(area->text, "");
    EXPECT_EQ(at->characterIndex, 1);
    EXPECT_EQ(world().routine_count(), 0u);
}

TEST_F(ActiveTextTest, ColourByExactName) {
    struct Case {
        const char* name;
        engine::Color want;
    };
    const engine::Color keep{0.2f, 0.3f, 0.4f, 1};
    const Case cases[] = {
        {"Red", {1, 0, 0, 1}}, {"Green", {0, 1, 0, 1}}, {"Yellow", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
        {"yellow", keep},      {"Blue", keep},          {"", keep}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a colour set by the case before cannot pass as the kept one.
        area->color = keep;
        request(2, c.name);
        frames(1);
        EXPECT_EQ(area->color, c.want);
    }
}

TEST_F(ActiveTextTest, RequestAndClearInOneFrameTypeAsTheRequestAlone) {
    request(2, "Red");
    ActiveText::textClear = true;
    const double t = engine::time::game_time();
    frames(1);
    EXPECT_FALSE(ActiveText::textClear);
    EXPECT_EQ(area->text, "");
    // DRIVE needs 5 + 1 steps, so 0.6 s, the same as without the clear.
    expect_at(seconds_until([&] { return area->text == "DRIVE"; }, 2, t), 0.6);
}

TEST_F(ActiveTextTest, ClearEmptiesAndTheRunningRoutineWritesAgain) {
    request(0, "Red");
    seconds(0.55);
    ActiveText::textClear = true;
    frames(1);
    EXPECT_EQ(area->text, "");
    // Long enough for at least one more 0.1 s step, which writes the label again.
    seconds(0.2);
    EXPECT_FALSE(area->text.empty());
}

TEST_F(ActiveTextTest, FrozenGameTimeStopsTyping) {
    engine::time::set_scale(0);
    request(0, "Red");
    // seconds() counts frames, so 180 frames still run while game time stands still.
    seconds(3);
    EXPECT_EQ(area->text, "");
    EXPECT_EQ(at->characterIndex, 0);
}

TEST_F(ActiveTextTest, ANewRequestReplacesTheTextBeingTyped) {
    request(0, "Red");
    seconds(0.45);
    request(2, "Red");
    seconds(1.0);
    EXPECT_EQ(area->text, "DRIVE");
    // Five characters plus one: the index restarted for the new text and the old routine no longer
    // moves it.
    EXPECT_EQ(at->characterIndex, 6);
}

TEST_F(ActiveTextTest, MissingTextOrFontIsSkippedWithAnError) {
    // Both numbers lie past the tables (three strings, two fonts), and both errors appear, so the
    // missing font does not stop the text lookup.
    request(9, "Red", 5);
    seconds(0.5);
    EXPECT_TRUE(logged_prefix("ActiveText.font has no entry 5"));
    EXPECT_TRUE(logged_prefix("ActiveText.strings has no entry 9"));
    EXPECT_EQ(area->text, "");
}

TEST(TextUnitsTest, CountsAndCutsSixteenBitUnits) {
    EXPECT_EQ(missions::utf16_length(""), 0);
    EXPECT_EQ(missions::utf16_length("GO"), 2);
    EXPECT_EQ(missions::utf16_length("\xC3\xA9t\xC3\xA9"), 3);  // été
    // The literal is split because a hex escape takes every hex digit after it, and b is one.
    EXPECT_EQ(missions::utf16_length("a\xF0\x9F\x9A\x9C"
                                     "b"),
              4);  // a, tractor emoji (a pair), b
    EXPECT_EQ(missions::utf16_prefix("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    EXPECT_EQ(missions::utf16_prefix("a\xF0\x9F\x9A\x9C"
                                     "b",
                                     2),
              "a");  // half a pair is left out
    EXPECT_EQ(missions::utf16_prefix("a\xF0\x9F\x9A\x9C"
                                     "b",
                                     3),
              "a\xF0\x9F\x9A\x9C");
    EXPECT_EQ(missions::utf16_prefix("GO", 5), "GO");
}

}  // namespace
