// The graphics level: the machine's default, and what a stored value does.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "frontend/GraphicsChoice.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace {

using engine::render::Graphics;

TEST(GraphicsDefault, FollowsCoresAndRenderer) {
    struct Case {
        int cores;
        bool software;
        bool browser;
        Graphics expect;
    } cases[] = {
        {1, true, false, Graphics::Low},     {2, true, false, Graphics::Low},
        {3, true, false, Graphics::Medium},  {4, true, false, Graphics::Medium},
        {5, true, false, Graphics::High},    {1, false, false, Graphics::Medium},
        {2, false, false, Graphics::Medium}, {3, false, false, Graphics::High},
        {16, false, false, Graphics::High},  {16, true, true, Graphics::Low},
        {2, false, true, Graphics::Medium},  {16, false, true, Graphics::High},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::render::default_graphics(c.cores, c.software, c.browser), c.expect)
            << c.cores << " cores, software " << c.software << ", browser " << c.browser;
}

// The graphics level is the process's own, not the engine's: put it back.
struct GraphicsChoiceTest : test::EngineFixture {
    ~GraphicsChoiceTest() override { engine::render::set_graphics(Graphics::High); }
};

TEST_F(GraphicsChoiceTest, StoredLevelIsUsedAndABadOneFallsBackToTheDefaultWithOneLine) {
    GraphicsChoice::apply();
    EXPECT_EQ(engine::render::graphics(), engine::render::machine_graphics()) << "nothing stored";
    EXPECT_FALSE(engine::settings::has_key("Graphics")) << "the default is not stored";

    engine::settings::set_int("Graphics", 0);
    GraphicsChoice::apply();
    EXPECT_EQ(engine::render::graphics(), Graphics::Low);

    for (int bad : {3, -1}) {
        engine::log::clear();
        engine::settings::set_int("Graphics", bad);
        GraphicsChoice::apply();
        EXPECT_EQ(engine::render::graphics(), engine::render::machine_graphics()) << bad;
        EXPECT_EQ(engine::log::lines().size(), 1u) << bad;
    }
}

}  // namespace
