// Scene files reach the front end's behaviours by these exact names: fields
// in declaration order, and the operations controls bind to.
#include "platform/scene/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares what the engine's registry holds for three behaviours with lists written out by hand.
// Each type is looked up by name, its field and operation names are copied out in registry order,
// and both lists must match exactly. The argument kinds of four menu operations are checked last.
struct Registered {
    const char* type;
    std::vector<std::string> fields;
    std::vector<std::string> ops;
};

std::vector<std::string> field_names(const engine::TypeInfo& t) {
    std::vector<std::string> out;
    for (auto& f : t.fields) out.push_back(f.name);
    return out;
}

std::vector<std::string> op_names(const engine::TypeInfo& t) {
    std::vector<std::string> out;
    for (auto& o : t.ops) out.push_back(o.name);
    return out;
}

// Whole vectors are compared, so an added, missing, renamed or moved entry fails. A new field or
// operation has to be entered here at the same position as in the registry.
TEST(FrontendRegistry, BehavioursRegisterTheirFieldsInOrderAndTheirOperations) {
    const Registered types[] = {
        {"levelSelection",
         {"main",     "mission",  "levelsel", "SoundOn", "SoundOff",      "loding",       "Tractor1",
          "Tractor2", "Tractor3", "Next",     "Back",    "VechilePannel", "LockedButton", "LockedButton2",
          "Lnext1",   "Lnext2",   "Lback1",   "Lback2",  "one",           "two",          "three",
          "b",        "aud",      "clip",     "num",     "Tractor1_M",    "Tractor1_T",   "MoreTractors",
          "MoreLocks"},
         {"ActiveMissionFromMain",
          "ActiveLevelFromMain",
          "BackToMissionFromLevel",
          "BackMainFromMission",
          "BackMainFromLevel",
          "setlevel",
          "SetSound",
          "Sound",
          "PlayAudio",
          "OpenUrl",
          "Quit",
          "Back1",
          "Back2",
          "next2",
          "NextCar",
          "BackCar",
          "BackVechile",
          "SetTractorTexture",
          "PlayGame",
          "AdShow"}},
        {"RotateCar", {}, {}},
        {"Loading", {}, {}},
    };
    for (const auto& r : types) {
        SCOPED_TRACE(r.type);
        const engine::TypeInfo* t = engine::Registry::instance().find(r.type);
        // An assertion, since the pointer is dereferenced next; an unregistered type ends the test
        // and the types after it go unchecked.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(field_names(*t), r.fields);
        EXPECT_EQ(op_names(*t), r.ops);
    }
    const engine::TypeInfo* menu = engine::Registry::instance().find("levelSelection");
    // Names alone would not show a changed parameter type, so one operation for each of Float and
    // String and two for Int are pinned by kind.
    EXPECT_EQ(menu->op("setlevel")->arg, engine::ArgKind::Int);
    EXPECT_EQ(menu->op("Sound")->arg, engine::ArgKind::Float);
    EXPECT_EQ(menu->op("OpenUrl")->arg, engine::ArgKind::String);
    EXPECT_EQ(menu->op("SetTractorTexture")->arg, engine::ArgKind::Int);
}

}  // namespace
