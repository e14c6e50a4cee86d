// The graphics level: the machine's default, what a stored value does, and how HIGH smooths edges.
#include "platform/render/Graphics.h"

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
    // The rows sit on both sides of each threshold. With software rendering 2 cores give Low, 3
    // and 4 Medium and 5 High; with a GPU 2 give Medium and 3 High. In a browser, software
    // rendering gives Low even with 16 cores, while the GPU rows match those outside it.
    for (const Case& c : cases)
        EXPECT_EQ(engine::render::default_graphics(c.cores, c.software, c.browser), c.expect)
            << c.cores << " cores, software " << c.software << ", browser " << c.browser;
}

// HIGH multisamples on a GPU; on a software rasteriser, where four samples
// cost about as much as the rest of the view, it filters edges instead.
TEST(GraphicsCosts, HighSmoothsEdgesByTheRenderersMeans) {
    const bool was_software = engine::render::software_renderer();
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         true},
        {"Mali-G78", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        engine::render::note_renderer_name(c.renderer);
        // costs_of depends on the renderer name noted last, so the costs have to be read again
        // after each note_renderer_name. A null name counts as a GPU: 4 samples and no edge
        // filter.
        const auto high = engine::render::costs_of(Graphics::High);
        EXPECT_EQ(high.samples, c.software ? 1 : 4) << (c.renderer ? c.renderer : "none");
        EXPECT_EQ(high.edge_filter, c.software) << (c.renderer ? c.renderer : "none");
        EXPECT_EQ(engine::render::costs_of(Graphics::Medium).samples, 1);
    }
    // The noted name is process-wide. What is put back is the kind of renderer, software or not,
    // rather than the exact name.
    engine::render::note_renderer_name(was_software ? "llvmpipe" : "");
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
    // The level is now Low, so in the loop below a bad value that was merely ignored would leave
    // Low in place instead of the machine's level.
    EXPECT_EQ(engine::render::graphics(), Graphics::Low);

    for (int bad : {3, -1}) {
        // Cleared on each pass, so the count of one line belongs to this value's apply() alone.
        engine::log::clear();
        engine::settings::set_int("Graphics", bad);
        GraphicsChoice::apply();
        EXPECT_EQ(engine::render::graphics(), engine::render::machine_graphics()) << bad;
        EXPECT_EQ(engine::log::lines().size(), 1u) << bad;
    }
}

}  // namespace
