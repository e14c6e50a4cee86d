/*
 * Checks the stored progress from both sides, writing through SavedProgress and reading the raw
 * settings keys, and then the rules that move MissionCheck when a level is completed. The unlock
 * rule raises MissionCheck by one when it equals Level and otherwise leaves it. The rule tests
 * therefore store both keys first, apply the rule, and compare its return value, the new
 * MissionCheck and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "MissionFixture.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "progress/SavedProgress.h"

namespace {

struct SavedProgressTest : test::EngineFixture {
    SavedProgressTest() : EngineFixture(mtest::quiet_options()) {}
    // Counts lines equal to `text` as a whole, so a missing trailing blank or an added prefix
    // would make the count 0.
    int lines_with(const std::string& text) {
        auto& l = engine::log::lines();
        return static_cast<int>(std::count(l.begin(), l.end(), text));
    }
};

// Level and MissionCheck both read 0 here, which is why a fresh installation already counts as
// being at the frontier.
TEST_F(SavedProgressTest, FreshStoreReadsZeroForEveryKey) {
    EXPECT_EQ(SavedProgress::level(), 0);
    EXPECT_EQ(SavedProgress::mission_check(), 0);
    EXPECT_EQ(SavedProgress::car_no(), 0);
    EXPECT_EQ(SavedProgress::sound(), 0.0f);
    EXPECT_EQ(SavedProgress::s1(), 0);
    EXPECT_EQ(SavedProgress::remove_ads(), 0);
    EXPECT_EQ(SavedProgress::remove_ad(), 0);
}

// RemoveAds and RemoveAD are two separate keys, so they get different values, 1 and 7, to show a
// mix-up.
TEST_F(SavedProgressTest, WritersUseTheSevenKeys) {
    SavedProgress::set_level(3);
    SavedProgress::set_mission_check(4);
    SavedProgress::set_car_no(2);
    SavedProgress::set_sound(0.5f);
    SavedProgress::set_s1(1);
    SavedProgress::set_remove_ads(1);
    SavedProgress::set_remove_ad(7);
    EXPECT_EQ(engine::settings::get_int("Level"), 3);
    EXPECT_EQ(engine::settings::get_int("MissionCheck"), 4);
    EXPECT_EQ(engine::settings::get_int("CarNo"), 2);
    EXPECT_EQ(engine::settings::get_float("Sound"), 0.5f);
    EXPECT_EQ(engine::settings::get_int("S1"), 1);
    EXPECT_EQ(engine::settings::get_int("RemoveAds"), 1);
    EXPECT_EQ(engine::settings::get_int("RemoveAD"), 7);
}

// `wrote` is what the logged unlock rule returns, not whether MissionCheck changed: the end-point
// rule can raise it while `wrote` stays false.
struct RuleCase {
    int level;
    int before;
    int after;
    bool wrote;
};

TEST_F(SavedProgressTest, CompletionUnlockRule) {
    const RuleCase cases[] = {
        {3, 3, 4, true},     // first completion of the frontier level
        {2, 5, 5, false},    // replay below the frontier
        {13, 13, 14, true},  // last level
        {0, 0, 1, true},     // fresh installation
        {4, 3, 3, false},    // level above the frontier
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level) + " MissionCheck " + std::to_string(c.before));
        // The cases share one log, and the size check below must count this case's lines alone.
        engine::log::clear();
        SavedProgress::set_level(c.level);
        SavedProgress::set_mission_check(c.before);
        EXPECT_EQ(SavedProgress::apply_unlock_rule_logged(), c.wrote);
        EXPECT_EQ(SavedProgress::mission_check(), c.after);
        EXPECT_EQ(lines_with(std::to_string(c.after) + " is the next mission "), c.wrote ? 1 : 0);
        EXPECT_EQ(engine::log::lines().size(), c.wrote ? 1u : 0u);
    }
}

TEST_F(SavedProgressTest, UnloggedUnlockRuleWritesWithoutALine) {
    SavedProgress::set_level(5);
    SavedProgress::set_mission_check(5);
    EXPECT_TRUE(SavedProgress::apply_unlock_rule());
    EXPECT_EQ(SavedProgress::mission_check(), 6);
    EXPECT_TRUE(engine::log::lines().empty());
}

// A run through the final point applies the end-point rule, then the
// completion rule.
TEST_F(SavedProgressTest, EndPointThenCompletionRules) {
    // With Level 3 and MissionCheck 4, the end-point rule raises 4 to 5, and the unlock rule then
    // finds 3 against 5 and refuses. With 3 and 3, the end-point rule leaves the match alone, so
    // the unlock rule makes it 4 and logs.
    const RuleCase cases[] = {
        {3, 3, 4, true},   // first completion: logged
        {3, 4, 5, false},  // replay right below the frontier: two up, no line
        {3, 7, 7, false},  // anything else: unchanged
        {3, 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("MissionCheck " + std::to_string(c.before));
        engine::log::clear();
        SavedProgress::set_level(c.level);
        SavedProgress::set_mission_check(c.before);
        SavedProgress::apply_end_point_rule();
        EXPECT_EQ(SavedProgress::apply_unlock_rule_logged(), c.wrote);
        EXPECT_EQ(SavedProgress::mission_check(), c.after);
        EXPECT_EQ(lines_with(std::to_string(c.after) + " is the next mission "), c.wrote ? 1 : 0);
    }
}

// The blank matters because the other tests look for this line by exact match.
TEST_F(SavedProgressTest, NextMissionLineEndsInABlank) {
    EXPECT_EQ(SavedProgress::next_mission_line(5), "5 is the next mission ");
}

}  // namespace
