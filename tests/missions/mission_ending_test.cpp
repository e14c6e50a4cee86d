// The close every mission ending awaits: the panel at once, the interstitial
// after its wait, the cover around it, and the ending's scale last (or first,
// for the dropped cargo); the awaiting routine goes on once it is over. The
// tests run without an ad manager, so each ad call leaves its error line.
#include <ostream>
#include <string>
#include <utility>

#include "MissionFixture.h"
#include "missions/MissionEnding.h"
#include "missions/RunOutcome.h"
#include "platform/scene/Registry.h"

namespace {

using engine::GameObject;
using engine::Ref;
using missions::MissionEnding;

class Ender : public engine::Behaviour {
public:
    MissionEnding ending;
    void start() override { start_routine("end", Run()); }

private:
    engine::Routine Run() {
        engine::Routine close = missions::play_ending(ending);
        co_await std::move(close);
        engine::log::info("ending over");
    }
};

struct EndingCase {
    const char* name;
    double before_ad, after_ad;
    bool cover, banner, mute, settle_first;
    double scale;
    double scale_at;  // seconds from the start until the scale is set
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

const EndingCase kCases[] = {
    {"checkpoint completion", 0, 1, false, false, false, false, RunOutcome::kEndingScale, 1},
    {"checkpoint failure", 0, 1, false, false, true, false, RunOutcome::kEndingScale, 1},
    {"cargo ending", 1, 1, true, true, true, false, RunOutcome::kEndingScale, 2},
    {"finish cube", 1, 0, false, false, false, false, RunOutcome::kEndingScale, 1},
    {"dropped cargo", 0, 0, false, false, true, true, RunOutcome::kCargoDropScale, 0},
};

class EndingTest : public mtest::MissionFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, ShowsThePanelCallsTheAdsAndSetsTheScaleInItsOrder) {
    const EndingCase& c = GetParam();
    GameObject* result = panel("Panel");
    GameObject* cover = panel("AdLoad");
    auto* ender = make("Ender")->add_component<Ender>();
    ender->ending = {.panel = result->ref(),
                     .ad_load = c.cover ? cover->ref() : Ref<GameObject>(),
                     .before_ad = c.before_ad,
                     .after_ad = c.after_ad,
                     .banner = c.banner,
                     .mute_with_scale = c.mute,
                     .settle_first = c.settle_first,
                     .scale = c.scale};
    engine::audio::set_volume(1);
    const std::string interstitial = "no ad manager: ShowInterstitial skipped";
    const double t0 = engine::time::game_time();
    play();
    frames(1);

    EXPECT_TRUE(shown(result));
    EXPECT_EQ(shown(cover), c.cover);
    if (c.before_ad > 0) {
        seconds(c.before_ad / 2);
        EXPECT_EQ(logged(interstitial), 0) << "the interstitial waits " << c.before_ad << " s";
    }
    const double at = seconds_until([] { return engine::time::scale() != 1; }, 5, t0);
    mtest::expect_at(at, c.scale_at);
    frames(1);
    EXPECT_DOUBLE_EQ(engine::time::scale(), c.scale);
    EXPECT_FLOAT_EQ(engine::audio::volume(), c.mute ? 0.0f : 1.0f);
    EXPECT_EQ(logged(interstitial), 1);
    EXPECT_EQ(logged("no ad manager: ShowBottomRightLargeBanner skipped"), c.banner ? 1 : 0);
    EXPECT_FALSE(shown(cover));
    EXPECT_TRUE(shown(result));
    EXPECT_EQ(logged("ending over"), 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

}  // namespace
