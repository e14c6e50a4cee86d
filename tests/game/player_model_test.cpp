// The player model plays every level as a person would (PlayerModel.h),
// beside the bot: the careful driver wins every run with its loads, the
// reckless one loses every carrying cargo level to its load.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/PlayerModel.h"

namespace tractor_test {
namespace {

constexpr int kLevels = 14, kTractors = 3;
// Tractors 1 and 2 play the cargo missions.
bool cargo_tractor(int car) { return car >= 1; }

std::string cell(const PlayerRun& r) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%-9s %4.0f / %d", r.result_text().c_str(), r.used, r.limit);
    return buf;
}

TEST(PlayerModel, CarefulWinsEveryRunWithItsLoads) {
    std::printf("%-6s %-8s %-22s %-22s %s\n", "level", "tractor", "bot", "careful (18 km/h)", "reckless");
    for (int car = 0; car < kTractors; ++car)
        for (int level = 0; level < kLevels; ++level) {
            PlayerRun bot = play_as_player(level, car, bot_driver());
            PlayerRun careful = play_as_player(level, car, careful_driver());
            PlayerRun reckless = play_as_player(level, car, reckless_driver());
            std::printf("%-6d %-8d %-22s %-22s %s\n", level, car, cell(bot).c_str(), cell(careful).c_str(),
                        cell(reckless).c_str());
            EXPECT_TRUE(careful.won())
                << "careful, level " << level << " tractor " << car << ": " << careful.result_text();
        }
}

TEST(PlayerModel, RecklessLosesEveryCarriedLoad) {
    for (int car = 0; car < kTractors; ++car)
        for (int level = 0; level < kLevels; ++level) {
            if (!cargo_tractor(car) || !carries_from_start(level)) continue;
            PlayerRun reckless = play_as_player(level, car, reckless_driver());
            EXPECT_TRUE(reckless.lost_load())
                << "reckless, level " << level << " tractor " << car << ": " << reckless.result_text();
        }
}

// Between careful and reckless the outcome follows the corner speed: kept up
// to a speed, lost above it, never kept again faster; every load stays on at
// 20 km/h and none at 30.
TEST(PlayerModel, ALoadIsKeptOrLostByCornerSpeedWithOneThreshold) {
    std::printf("corner km/h:   ");
    for (int kmh = 10; kmh <= 30; kmh += 2) std::printf("%3d", kmh);
    std::printf("   (o kept, x lost)\n");
    for (int car = 1; car < kTractors; ++car)
        for (int level = 1; level < kLevels; level += 2) {  // the levels that carry a load from the start
            std::string row;
            int changes = 0;
            for (int kmh = 10; kmh <= 30; kmh += 2) {
                PlayerRun r = play_as_player(level, car, {float(kmh)});
                char mark = r.lost_load() ? 'x' : 'o';
                if (!row.empty() && row.back() != mark) ++changes;
                row += mark;
            }
            std::printf("level %2d car %d ", level, car);
            for (char c : row) std::printf("  %c", c);
            std::printf("\n");
            EXPECT_LE(changes, 1) << "level " << level << " tractor " << car << ": " << row;
            // 10..20 km/h are the first six speeds.
            EXPECT_EQ(row.substr(0, 6), "oooooo") << "level " << level << " tractor " << car << ": " << row;
            EXPECT_EQ(row.back(), 'x') << "level " << level << " tractor " << car << ": " << row;
        }
}

}  // namespace
}  // namespace tractor_test
