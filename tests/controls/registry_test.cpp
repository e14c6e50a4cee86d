// Scene files reach the in-game controls by these exact names: fields in
// declaration order, class-wide fields, and the operations controls bind to.
#include "platform/scene/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names expected for one behaviour. The vectors are compared whole, so a missing, extra,
// renamed or moved entry fails the test.
struct Registered {
    const char* type;
    std::vector<std::string> fields;
    std::vector<std::string> statics;
    std::vector<std::string> ops;
};

// A template because fields, statics and operations are separate lists; all it needs from an entry
// is a name.
template <class List>
std::vector<std::string> names(const List& l) {
    std::vector<std::string> out;
    for (auto& e : l) out.push_back(e.name);
    return out;
}

TEST(ControlsRegistry, BehavioursRegisterTheirFieldsInOrderAndTheirOperations) {
    // Each row gives the type, then fields, class-wide fields and operations. Empty braces are a
    // check too: CarMovenment must register no operation at all.
    const Registered types[] = {
        {"PauseGame",
         {"Paused", "ster", "tillt", "Both", "LoadingAd", "A1", "A2", "ThirdCanvas"},
         {"IsNextLevelButtonClick"},
         {"PGame", "PGameThird", "RGame", "Reload", "Home", "Next", "Steer", "Tilt", "BothWay", "A1_Active",
          "A2_Active", "OpenUrl"}},
        {"TractorUpDown", {"SliderGame"}, {}, {"Down", "DecIncSlider"}},
        {"CarMovenment", {"mainSlider", "WheelFL", "WheelFR", "FL", "FR"}, {}, {}},
        {"SteeringWheelRotation",
         {"steeringWheelRotationAmount", "wheelRotationDampening", "frontLeftWheel", "frontRightWheel"},
         {},
         {"SetAmount"}},
        {"WheelRotation", {"rotspeed"}, {"Flag"}, {}},
        {"CheckWheel", {"WheelLF", "WheelRf", "isGroundedLF", "isGroundedRF", "Camera", "pos"}, {}, {}},
        {"Rotate", {"target"}, {}, {}},
        {"Rotation", {"Ambulance"}, {}, {}},
    };
    for (const auto& r : types) {
        SCOPED_TRACE(r.type);
        const engine::TypeInfo* t = engine::Registry::instance().find(r.type);
        // Stops the whole test at the first unknown type, since the lines below read through the
        // pointer.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(names(t->fields), r.fields);
        EXPECT_EQ(names(t->statics), r.statics);
        EXPECT_EQ(names(t->ops), r.ops);
    }
    // Names alone do not show an operation's argument, so the one that takes a link is also
    // checked for its kind.
    EXPECT_EQ(engine::Registry::instance().find("PauseGame")->op("OpenUrl")->arg, engine::ArgKind::String);
}

}  // namespace
