// The load cue: amber above 0.7, red above 0.9, cleared only below 0.6,
// judged on the strain smoothed over 0.2 s.
#include <gtest/gtest.h>

#include <cmath>

#include "missions/LoadCue.h"

namespace {

using Level = LoadCue::Level;

// Holds a strain for a second (the smoothing has settled) at 60 frames a second.
void hold(LoadCue& cue, float strain, double seconds = 1.0) {
    for (double t = 0; t < seconds; t += 1.0 / 60) cue.update(strain, 1.0f / 60);
}

TEST(LoadCue, ThresholdsWithHysteresis) {
    const struct {
        float from, to;
        Level expected;
    } cases[] = {
        {0.0f, 0.65f, Level::Clear},  // rising: nothing below 0.7
        {0.0f, 0.75f, Level::Amber},  {0.0f, 0.95f, Level::Red},
        {0.75f, 0.65f, Level::Amber},  // falling: amber stays above 0.6
        {0.75f, 0.55f, Level::Clear}, {0.95f, 0.8f, Level::Amber},
        {0.95f, 0.65f, Level::Amber},  // red falls back to amber, not to clear
        {0.95f, 0.5f, Level::Clear},
    };
    for (const auto& c : cases) {
        LoadCue cue;
        hold(cue, c.from);
        hold(cue, c.to);
        EXPECT_EQ(cue.level(), c.expected) << c.from << " -> " << c.to;
    }
}

TEST(LoadCue, AJoltShorterThanTheSmoothingDoesNotWarn) {
    LoadCue cue;
    hold(cue, 0.3f);
    hold(cue, 2.0f, 0.05);  // three frames of a hard jolt
    EXPECT_EQ(cue.level(), Level::Clear);
    hold(cue, 2.0f, 0.3);  // a real push shows within a few tenths
    EXPECT_EQ(cue.level(), Level::Red);
    LoadCue bad;
    hold(bad, std::nanf(""));
    EXPECT_EQ(bad.smoothed(), 0.0f);
}

}  // namespace
