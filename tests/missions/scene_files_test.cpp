/*
 * Loads mission scenes from JSON, from fixture files and from text written in the tests, and
 * checks what the loader and the components make of complete, missing and rarely used fields. A
 * load hands back a scene or an error; the scene can be inspected at that point, and its
 * components start to run only after it is given to the world and frames are played. Load warnings
 * and step messages go to the same engine log, so the tests tell them apart by their wording and
 * by whether the scene was activated yet.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MissionFixture.h"
#include "missions/ActiveText.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "platform/scenes/SceneLoader.h"

using namespace mtest;

namespace {

// The name "inline.json" passed here is the file name that the expected log lines begin with, so
// changing it breaks those comparisons.
class SceneFileTest : public MissionFixture {
protected:
    engine::SceneBuild build_text(const std::string& text) {
        return engine::build_scene_from_text(world(), text, "inline.json");
    }
};

TEST_F(SceneFileTest, FixtureLevelsLoadWithEveryReference) {
    for (const char* file : {"missions_checkpoint.json", "missions_cargo.json"}) {
        SCOPED_TRACE(file);
        auto built = engine::build_scene(world(), std::string(MISSIONS_SCENES_DIR) + "/" + file);
        ASSERT_TRUE(built.scene) << built.error;
        world().activate_scene(std::move(built.scene));
        frames(1);
        // Spelled as the game logs it. The line shows that the mission's own code ran in the
        // loaded scene, beyond the file merely parsing.
        EXPECT_TRUE(logged_prefix("chechpointCount "));
    }
}

// A reference the scene left out is said once per object and field, with
// the scene file, however many steps go by without it.
TEST_F(SceneFileTest, AMissingReferenceIsSaidOnceWithItsFileObjectAndField) {
    // Car sets Camera to null and Van leaves the field out; both must be reported alike. Neither
    // mentions the two wheels.
    auto built = build_text(R"({ "scene": "t", "objects": [
        { "name": "Car", "components": [ { "type": "CheckWheel", "Camera": null, "pos": -1 } ] },
        { "name": "Van", "components": [ { "type": "CheckWheel", "pos": -1 } ] } ] })");
    ASSERT_TRUE(built.scene) << built.error;
    world().activate_scene(std::move(built.scene));
    // Sixty frames give the skipped step many chances to repeat its message, which must still
    // appear once.
    frames(60);
    for (const char* obj : {"Car", "Van"}) {
        const std::string at = std::string("inline.json: /") + obj + ": CheckWheel.";
        EXPECT_EQ(logged(at + "WheelLF: missing reference to a engine::WheelCollider: step skipped"), 1)
            << obj;
        EXPECT_EQ(logged(at + "WheelRf: missing reference to a engine::WheelCollider: step skipped"), 1)
            << obj;
        EXPECT_EQ(logged(at + "Camera: missing reference to a engine::GameObject: step skipped"), 1) << obj;
    }
    // Besides the load's one warning per required field left out.
    const auto& lines = engine::log::lines();
    // Two objects with three missing fields each give 2 x 3 = 6 lines, so a message about some
    // further field or a repeat would show here.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("missing reference") != std::string::npos; }),
        6);
}

// Fields that no operation reads are still settable from a scene, and the
// class-wide ones are reachable by name.
TEST_F(SceneFileTest, UnusedFieldsAreSettable) {
    auto built = build_text(R"({ "scene": "t", "objects": [
        { "name": "Humer" },
        { "name": "A", "components": [ { "type": "GamePlay", "num": 7, "Humer": "/Humer", "time": 1.5,
                                         "PickdPoints": 2 } ] },
        { "name": "B", "components": [ { "type": "GamePlay1", "number": 4, "Door": "/Humer",
                                         "insideFlag": false, "BusPark": false } ] } ] })");
    ASSERT_TRUE(built.scene) << built.error;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    // Read straight from the built scene, which is never activated, so the values below come from
    // loading alone and no start step could have changed them.
    for (auto& r : built.scene->roots()) {
        if (r->name() == "A") a = r.get();
        if (r->name() == "B") b = r.get();
    }
    ASSERT_TRUE(a && b);
    auto* gp = a->get_component<GamePlay>();
    EXPECT_EQ(gp->num, 7);
    EXPECT_EQ(gp->Humer.get()->name(), "Humer");
    EXPECT_FLOAT_EQ(gp->time, 1.5f);
    EXPECT_EQ(gp->PickdPoints, 2);
    auto* gp1 = b->get_component<GamePlay1>();
    EXPECT_EQ(gp1->number, 4);
    EXPECT_EQ(gp1->Door.get()->name(), "Humer");
    EXPECT_FALSE(gp1->insideFlag);
    EXPECT_FALSE(gp1->BusPark);

    // Class-wide fields belong to the type and not to an object, so they are looked up through the
    // registry without an ActiveText in the scene. set returns an error text, and an empty one
    // means success.
    const engine::TypeInfo* text = engine::Registry::instance().find("ActiveText");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->static_field("color"), nullptr);
    EXPECT_TRUE(text->static_field("color")->set(engine::Value(std::string("Green"))).empty());
    EXPECT_EQ(ActiveText::color, "Green");
    for (const char* name : {"StopCo", "Inside"}) {
        EXPECT_NE(engine::Registry::instance().find("GamePlay")->static_field(name), nullptr) << name;
        EXPECT_NE(engine::Registry::instance().find("GamePlay1")->static_field(name), nullptr) << name;
    }
    EXPECT_NE(engine::Registry::instance().find("GamePlay1")->static_field("ins"), nullptr);
}

// A required reference left unset loads with one warning naming file, object
// and field; the scene still starts and the switch does nothing.
TEST_F(SceneFileTest, AnUnsetRequiredReferenceWarnsOnceAndTheSceneStillStarts) {
    // Compared with whole log lines, so the wording has to match to the letter.
    const std::string warning =
        "warning: inline.json: /Switch: OnOff.tractor: not set, its steps are skipped";
    struct Case {
        const char* fields;
        bool warns;
    };
    // Left out, explicitly null, and wired to a real object: the first two must behave the same.
    const Case cases[] = {{"", true}, {R"(, "tractor": null)", true}, {R"(, "tractor": "/Panel")", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Cleared for each case, otherwise the warning of the case before would be counted again.
        engine::log::clear();
        // The fields go right after the type, which is why the non-empty ones begin with a comma.
        // The third case reads "type": "OnOff", "tractor": "/Panel" before the brackets close.
        auto built =
            build_text(std::string(R"({ "scene": "t", "objects": [ { "name": "Panel", "active": false },
            { "name": "Switch", "components": [ { "type": "OnOff")") +
                       c.fields + " } ] } ] }");
        ASSERT_TRUE(built.scene) << built.error;
        const auto& lines = engine::log::lines();
        // Counted before the scene is activated, so the warning has to come from the load itself.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), c.warns ? 1 : 0);
        world().activate_scene(std::move(built.scene));
        frames(1);
        engine::GameObject* panel = world().find_path("/Panel");
        ASSERT_NE(panel, nullptr);
        // The panel is inactive in the file, so finding it active proves that the wired switch
        // worked; in the two warning cases it must stay as loaded.
        EXPECT_EQ(panel->active_self(), !c.warns);
    }
}

}  // namespace
