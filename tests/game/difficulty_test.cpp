// The time limits tighten level by level: each is the careful player model's
// time times a slack that falls, with room for the bot (data/levels.json
// "limits"). Prints the table the limits are read against.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "content/Content.h"
#include "game/PlayerModel.h"

namespace tractor_test {
namespace {

constexpr double kBotMargin = 1.05;     // the bot finishes with this much of its time to spare
constexpr double kCarefulSpare = 0.05;  // and the careful model with this share of the limit left

struct Row {
    PlayerRun careful, bot;
    double slack() const { return careful.used > 0 ? careful.limit / careful.used : 0; }
};

// The checkpoint runs with the starter tractor, the cargo runs with each other one.
const char* kind_of(int car) { return car == 0 ? "checkpoint" : "cargo"; }

TEST(Difficulty, EachLevelIsNoLooserThanTheOneBefore) {
    const int levels = content::level_count(), tractors = content::tractor_count();
    std::printf("%-6s %-11s %-8s %-10s %-6s %-6s %s\n", "level", "kind", "tractor", "careful s", "bot s",
                "limit", "slack");
    std::vector<std::vector<Row>> rows(tractors);
    for (int car = 0; car < tractors; ++car)
        for (int level = 0; level < levels; ++level) {
            Row r{play_as_player(level, car, careful_driver()), play_as_player(level, car, bot_driver())};
            std::printf("%-6d %-11s %-8d %-10.0f %-6.0f %-6d %.2f\n", level, kind_of(car), car,
                        r.careful.used, r.bot.used, r.careful.limit, r.slack());
            EXPECT_TRUE(r.careful.won() && r.careful.used <= (1 - kCarefulSpare) * r.careful.limit)
                << "careful, level " << level << " tractor " << car << ": " << r.careful.result_text()
                << " in " << r.careful.used << " of " << r.careful.limit << " s";
            EXPECT_TRUE(r.bot.won() && r.bot.used * kBotMargin <= r.bot.limit)
                << "bot, level " << level << " tractor " << car << ": " << r.bot.result_text() << " in "
                << r.bot.used << " of " << r.bot.limit << " s";
            if (level > 0) {
                EXPECT_LE(r.slack(), rows[car].back().slack()) << "level " << level << " tractor " << car;
            }
            rows[car].push_back(r);
        }
    for (int car = 0; car < tractors; ++car) {
        // Roomy to learn on, tight at the end.
        EXPECT_GE(rows[car].front().slack(), 1.8) << "tractor " << car;
        EXPECT_LE(rows[car].back().slack(), 1.35) << "tractor " << car;
    }
    // A faster hauler is given no more time than a slower one before it.
    for (int car = 2; car < tractors; ++car)
        for (int level = 0; level < levels; ++level)
            EXPECT_LE(rows[car][level].careful.limit, rows[car - 1][level].careful.limit)
                << "cargo level " << level << ", tractor " << car << " against tractor " << car - 1;
}

}  // namespace
}  // namespace tractor_test
