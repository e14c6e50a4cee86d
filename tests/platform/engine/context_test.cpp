// What one engine sets stays with it: the next engine starts from defaults,
// and an engine made inside another leaves the outer one as it was.
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ControlMode.h"
#include "platform/vehicle/DriveInput.h"

namespace {

namespace vehicle = engine::vehicle;

// Keeps the log of these short-lived engines out of the test output.
engine::EngineOptions quiet() {
    engine::EngineOptions o;
    o.log_to_stderr = false;
    return o;
}

// Moves each setting that expect_defaults() checks away from its default. The two belong together:
// a setting added to only one of them proves nothing.
void change_everything() {
    engine::audio::set_volume(0.25f);
    vehicle::set_control_mode(vehicle::SteeringWheel);
    vehicle::DriveInput in;
    in.throttle = 1;
    vehicle::set_input(vehicle::InputSource::Script, in);
    engine::ui::set_screen_size({320, 200});
    engine::time::set_scale(0);
    engine::app::quit();
}

void expect_defaults() {
    EXPECT_FLOAT_EQ(engine::audio::volume(), 1.0f);
    EXPECT_EQ(vehicle::control_mode(), vehicle::TouchButtons);
    EXPECT_FLOAT_EQ(vehicle::combined_input().throttle, 0.0f);
    EXPECT_EQ(engine::ui::screen_size(), engine::Vec2(1280, 720));
    EXPECT_DOUBLE_EQ(engine::time::scale(), 1.0);
    EXPECT_FALSE(engine::app::quit_requested());
}

TEST(EngineContext, TheNextEngineStartsFromDefaults) {
    {
        engine::Engine first(quiet());
        change_everything();
    }
    engine::Engine second(quiet());
    expect_defaults();
}

// Engines nest: the inner one becomes current with fresh settings, and its end at the closing
// brace makes the outer one current again with the values it had. The inner engine must therefore
// go first.
TEST(EngineContext, AnInnerEngineLeavesTheOuterOneAsItWas) {
    engine::Engine outer(quiet());
    engine::World* outer_world = &outer.world();
    change_everything();
    {
        engine::Engine inner(quiet());
        expect_defaults();
        EXPECT_EQ(&engine::World::current(), &inner.world());
    }
    EXPECT_EQ(&engine::Engine::current(), &outer);
    EXPECT_EQ(&engine::World::current(), outer_world);
    EXPECT_FLOAT_EQ(engine::audio::volume(), 0.25f);
    EXPECT_EQ(vehicle::control_mode(), vehicle::SteeringWheel);
    EXPECT_TRUE(engine::app::quit_requested());
}

// An empty handle can still be dereferenced and written to. What is written stays with that one
// handle: neither another empty handle nor a copy made afterwards sees it.
TEST(EngineContext, EachEmptyHandleHasItsOwnStandIn) {
    engine::Engine eng(quiet());
    engine::Ref<engine::Text> a, b;
    a->text = "written through a";
    EXPECT_EQ(a->text, "written through a");
    EXPECT_EQ(b->text, "");
    engine::Ref<engine::Text> copy = a;
    EXPECT_EQ(copy->text, "");
}

// Static fields belong to the class and not to an engine or a component, so a changed value would
// outlast both unless it is reset.
struct Flagged : engine::Behaviour {
    inline static bool Armed = true;
    inline static int Count = 3;
};

// Registration ties each name to the address of its field. The values restored by the reset below
// are the initial ones, true and 3.
REGISTER_COMPONENT(Flagged) {
    t.static_field("Armed", &Flagged::Armed);
    t.static_field("Count", &Flagged::Count);
}

TEST(EngineContext, ClassFieldsGoBackToTheirRegisteredValues) {
    Flagged::Armed = false;
    Flagged::Count = 9;
    // Called directly, without an engine, to show that the registry alone can restore the fields.
    engine::Registry::instance().reset_class_fields();
    EXPECT_TRUE(Flagged::Armed);
    EXPECT_EQ(Flagged::Count, 3);
}

}  // namespace
