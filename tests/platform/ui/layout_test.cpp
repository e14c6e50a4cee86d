/*
 * Checks how UI rectangles follow from an anchor, an offset, a size and a pivot, and how a pointer
 * position then finds the object under it. The layout tests give objects reference units for a
 * 1280 x 720 window and compare what rect_of() returns in window pixels. The hit tests stack
 * canvases, panels and buttons, then query hit_test() or send pointer events and read the outcome
 * from the fixture's shared counter. Creation order matters there, since a later sibling lies on
 * top, and the counter adds up until a test resets it.
 */
#include <functional>
#include <tuple>

#include "UiFixture.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

using engine::Vec2;
using engine::ui::Rect;
using engine::ui::rect_of;

namespace {

struct LayoutTest : test::UiTest {};

// The small tolerance absorbs float rounding from scaling. A failure is reported at a line in
// here, so callers that loop need a SCOPED_TRACE to show which case it was.
void expect_rect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.w, w, 0.01f);
    EXPECT_NEAR(r.h, h, 0.01f);
}

// Each anchor at the reference size and at 1920 x 1080 (scale 1.5), and on a
// wide phone screen 2400 x 1080 (scale 1.5, 1600 reference units across).
TEST_F(LayoutTest, AnchorsPlaceRectanglesAtEveryWindowSize) {
    auto* c = canvas();
    struct Case {
        const char* anchor;
        Rect at_720, at_1080, at_phone;
    };
    // The anchor also sets the pivot when none is given, and positive offsets go right and down.
    // So "top-right" with x 20 ends 20 units past the right edge: 1280 - 100 + 20 = 1200. For
    // "center" on the phone, x is 2400 / 2 - 150 / 2 + 20 * 1.5 = 1155.
    const Case cases[] = {
        {"top-left", {20, 10, 100, 50}, {30, 15, 150, 75}, {30, 15, 150, 75}},
        {"top-right",
         {1280 - 100 + 20, 10, 100, 50},
         {1920 - 150 + 30, 15, 150, 75},
         {2400 - 150 + 30, 15, 150, 75}},
        {"center",
         {640 - 50 + 20, 360 - 25 + 10, 100, 50},
         {960 - 75 + 30, 540 - 37.5f + 15, 150, 75},
         {1200 - 75 + 30, 540 - 37.5f + 15, 150, 75}},
        {"bottom",
         {640 - 50 + 20, 720 - 50 + 10, 100, 50},
         {960 - 75 + 30, 1080 - 75 + 15, 150, 75},
         {1200 - 75 + 30, 1080 - 75 + 15, 150, 75}},
        {"bottom-right",
         {1280 - 100 + 20, 720 - 50 + 10, 100, 50},
         {1920 - 150 + 30, 1080 - 75 + 15, 150, 75},
         {2400 - 150 + 30, 1080 - 75 + 15, 150, 75}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.anchor);
        auto* o = rect(c, k.anchor, k.anchor, 20, 10, 100, 50);
        Rect a = rect_of(*o, {1280, 720}), b = rect_of(*o, {1920, 1080}), p = rect_of(*o, {2400, 1080});
        expect_rect(a, k.at_720.x, k.at_720.y, k.at_720.w, k.at_720.h);
        expect_rect(b, k.at_1080.x, k.at_1080.y, k.at_1080.w, k.at_1080.h);
        expect_rect(p, k.at_phone.x, k.at_phone.y, k.at_phone.w, k.at_phone.h);
    }
}

TEST_F(LayoutTest, StretchPivotAndNestingFollowTheParent) {
    auto* c = canvas();
    // A bar across the top, 20 units in from each side.
    auto* bar = rect(c, "Bar", "stretch-top", 0, 0, -40, 80, "top");
    // On a stretched axis the size is added to the parent's, so -40 gives 1280 - 40 = 1240,
    // centred with 20 left on each side. At scale 1.5 the margin grows too: 1920 - 60 = 1860.
    expect_rect(rect_of(*bar, {1280, 720}), 20, 0, 1240, 80);
    expect_rect(rect_of(*bar, {1920, 1080}), 30, 0, 1860, 120);
    // A full-screen backdrop with no margin.
    auto* back = rect(c, "Back", "stretch", 0, 0, 0, 0);
    expect_rect(rect_of(*back, {2400, 1080}), 0, 0, 2400, 1080);
    // A child centred on the bar's right end, by its centre pivot.
    auto* icon = rect(bar, "Icon", "right", 0, 0, 40, 40, "center");
    // The bar ends at 20 + 1240 = 1260 and its middle is at y 40. The centre pivot puts half of
    // the icon beyond that end, from 1240 to 1280.
    expect_rect(rect_of(*icon, {1280, 720}), 1260 - 20, 40 - 20, 40, 40);
    // An object without a UiRect fills its parent.
    auto* plain = world().create("Plain", icon);
    expect_rect(rect_of(*plain, {1280, 720}), 1240, 20, 40, 40);
}

TEST_F(LayoutTest, UnknownAnchorFallsBackToTheCentreWithOneErrorLine) {
    auto* c = canvas();
    auto* o = rect(c, "Odd", "middle-ish", 0, 0, 100, 100);
    size_t before = engine::log::lines().size();
    expect_rect(rect_of(*o, {1280, 720}), 590, 310, 100, 100);
    // The second call meets the same bad anchor again, yet the log may grow by one line over both
    // calls, so a layout repeated each frame does not flood it.
    rect_of(*o, {1280, 720});
    EXPECT_EQ(engine::log::lines().size(), before + 1);
}

struct HitTest : test::UiTest {};

TEST_F(HitTest, FindsTheButtonUnderThePointAtTwoWindowSizes) {
    auto* c = canvas();
    auto* b = button(c, "Pause", "top-right", -20, 20, 100, 100);
    for (Vec2 window : {Vec2(1280, 720), Vec2(1920, 1080)}) {
        // The button covers 20 to 120 units from the right edge, so 70 units in is its centre and
        // 130 is 10 units past its left side. At 1920 x 1080 the scale is 1.5: the button spans x
        // 1740 to 1890, and the points fall at 1815 and 1725.
        float s = window.y / 720;
        Vec2 inside{window.x - (20 + 50) * s, (20 + 50) * s};
        Vec2 outside{window.x - (20 + 110) * s, (20 + 50) * s};
        EXPECT_EQ(engine::ui::hit_test(inside, window), &b->object());
        EXPECT_EQ(engine::ui::hit_test(outside, window), nullptr);
    }
}

TEST_F(HitTest, TopmostWinsAndPanelsBlockWhatIsBeneath) {
    auto* low = canvas(0);
    auto* high = canvas(5);
    auto* under = button(low, "Under", "center", 0, 0, 200, 200);
    Vec2 mid{640, 360};
    EXPECT_EQ(engine::ui::hit_test(mid, {1280, 720}), &under->object());

    // A later sibling in the same canvas draws over it and takes the hit.
    auto* over = button(low, "Over", "center", 0, 0, 50, 50);
    EXPECT_EQ(engine::ui::hit_test(mid, {1280, 720}), &over->object());

    // A panel on a higher canvas covers both: nothing reacts there.
    auto* panel = rect(high, "Panel", "stretch", 0, 0, 0, 0);
    // The Image is what makes the panel take hits. It belongs to no button, so the answer is null
    // rather than the button beneath.
    panel->add_component<engine::Image>();
    EXPECT_EQ(engine::ui::hit_test(mid, {1280, 720}), nullptr);

    // A panel that lets taps through, or a hidden one, does not block.
    panel->get_component<engine::Image>()->raycast_target = false;
    EXPECT_EQ(engine::ui::hit_test(mid, {1280, 720}), &over->object());
    panel->get_component<engine::Image>()->raycast_target = true;
    high->set_active(false);
    EXPECT_EQ(engine::ui::hit_test(mid, {1280, 720}), &over->object());
}

TEST_F(HitTest, ALabelOrIconInsideAButtonCountsAsTheButton) {
    auto* c = canvas();
    auto* b = button(c, "Play", "center", 0, 0, 300, 100);
    auto* icon = rect(&b->object(), "Icon", "left", 10, 0, 60, 60, "left");
    icon->add_component<engine::Image>();
    auto* label = rect(&b->object(), "Label", "stretch", 0, 0, 0, 0);
    label->add_component<engine::Text>()->text = "PLAY";
    // The button starts at x 490 and the icon covers 500 to 560, so 520 lies on the icon. The next
    // point, 740, lies on the label alone. Both climb to the button that holds them.
    EXPECT_EQ(engine::ui::hit_test({640 - 150 + 30, 360}, {1280, 720}), &b->object());
    EXPECT_EQ(engine::ui::hit_test({640 + 100, 360}, {1280, 720}), &b->object());
}

// A button that does not react ignores taps from every path, and still
// covers what lies beneath it.
TEST_F(HitTest, ButtonsThatDoNotReactIgnoreTaps) {
    auto* c = canvas();
    auto* below = button(c, "Below", "center", 0, 0, 400, 400);
    auto* b = button(c, "Level2", "center", 0, 0, 100, 100);
    // Bound to Down instead of the usual Hit, so a tap that wrongly gets through shows in presses,
    // while hits counts the button below.
    b->on_click = {bind("Down")};
    const std::tuple<const char*, std::function<void()>> ways[] = {
        {"not interactable", [&] { b->interactable = false; }},
        {"component disabled", [&] { b->set_enabled(false); }},
        {"object hidden", [&] { b->object().set_active(false); }},
    };
    for (auto& [why, make_dead] : ways) {
        SCOPED_TRACE(why);
        // Undo the previous case first, so that each pass tests a single reason for not reacting.
        b->interactable = true;
        b->set_enabled(true);
        b->object().set_active(true);
        make_dead();
        counter->hits = 0;
        EXPECT_FALSE(b->tap());
        engine::ui::pointer_down(0, {640, 360});
        engine::ui::pointer_up(0, {640, 360});
        EXPECT_FALSE(engine::ui::click_object(b->object()));
        EXPECT_EQ(counter->presses, 0);
        // Only a hidden button stops covering the one below.
        EXPECT_EQ(counter->hits, b->object().active_self() ? 0 : 1);
    }
    // The count carries on from the last case, where the hidden button let one tap through to
    // Below: 1 + 1 = 2. The hidden case must therefore stay last in the list.
    EXPECT_TRUE(engine::ui::click_object(below->object()));
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(HitTest, AClickTapsOnlyWhenReleasedOverTheButton) {
    auto* c = canvas();
    auto* b = button(c, "Home", "center", 0, 0, 100, 100);
    engine::ui::pointer_down(0, {640, 360});
    EXPECT_TRUE(b->pressed());
    // The button spans x 590 to 690, so 900 is off it. Leaving clears the pressed state, and the
    // release out there does not tap.
    engine::ui::pointer_move(0, {900, 360});
    EXPECT_FALSE(b->pressed());
    engine::ui::pointer_up(0, {900, 360});
    EXPECT_EQ(counter->hits, 0);

    engine::ui::pointer_down(0, {640, 360});
    engine::ui::pointer_move(0, {900, 360});
    // Coming back before the release arms the same press again, so this one counts as a tap.
    engine::ui::pointer_move(0, {650, 370});
    engine::ui::pointer_up(0, {650, 370});
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(counter->hits, 1);
}

}  // namespace
