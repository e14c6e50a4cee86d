/*
 * Runs scene and template files through a real engine and checks what they build or which error
 * they give. Holder is a test component whose registered names are the keys the JSON uses, so the
 * tests can write a field in a file and read it back from the object. Scenes are loaded at once,
 * or requested and swapped in by the next frame. Errors of scene loading are read from the
 * engine's log, which a test must clear before the step it checks; template functions return
 * theirs as text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/TemplateFile.h"

using engine::Engine;

namespace {

// Has a field for each kind of value the tests load: numbers, text, lists, vectors, references to
// objects and to a component, and bindings that call operations.
class Holder : public engine::Behaviour {
public:
    int count = 0;
    float speed = 1;
    bool on = false;
    std::string label;
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> points;
    std::vector<int> limits;
    engine::Color tint;
    engine::Vec3 offset{0, 0, 0};
    engine::Ref<Holder> other;
    std::vector<engine::Binding> on_poke;
    // Starts at -1, so a Pick that was not called can be told from one that was.
    int last_arg = -1;
    void Pick(int k) { last_arg = k; }
    void Poke() { ++count; }
};

// The strings are what a scene file must spell, and they come back in error messages, as in
// "Holder.count". The C++ member is reached through the pointer beside it.
REGISTER_COMPONENT(Holder) {
    t.field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("on", &Holder::on)
        .field("label", &Holder::label)
        .field("target", &Holder::target)
        .field("points", &Holder::points)
        .field("limits", &Holder::limits)
        .field("tint", &Holder::tint)
        .field("offset", &Holder::offset)
        .field("other", &Holder::other)
        .field("on_poke", &Holder::on_poke);
    // Makes the methods callable from a file: an entry of on_poke names its target object and one
    // of these operations.
    t.op("Pick", &Holder::Pick).op("Poke", &Holder::Poke);
}

engine::EngineOptions with_scenes() {
    engine::EngineOptions o;
    // The engine looks for scenes by name in this folder, so "good" and "other" below must be
    // there.
    o.scene_dirs = {CORE_SCENES_DIR};
    o.log_to_stderr = false;
    return o;
}

TEST(SceneFiles, FieldsReferencesAndTemplatesAreSetByName) {
    Engine eng(with_scenes());
    ASSERT_TRUE(eng.load_scene_now("GOOD"));  // letter case ignored
    auto* h = eng.world().find("Controller")->get_component<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_TRUE(h->on);
    EXPECT_EQ(h->label, "GO TO LOCATION\nFOLLOW CHECKPOINT ");
    EXPECT_EQ(h->target.get(), eng.world().find("P1"));
    ASSERT_EQ(h->points.size(), 2u);
    // P2 is inactive, yet the reference to it is resolved.
    EXPECT_EQ(h->points[1]->name(), "P2");
    EXPECT_EQ(h->limits, (std::vector<int>{60, 90}));
    EXPECT_FLOAT_EQ(h->tint.g, 1.0f);
    EXPECT_EQ(h->offset, engine::Vec3(1, 2, 3));
    // A reference to a component may lead back to the component that holds it.
    EXPECT_EQ(h->other.get(), h);
    ASSERT_EQ(h->on_poke.size(), 2u);
    // One binding is Pick with argument 4, the other is Poke. That is why last_arg becomes 4 and
    // count goes from the loaded 3 to 4.
    for (auto& b : h->on_poke) b.invoke();
    EXPECT_EQ(h->last_arg, 4);
    EXPECT_EQ(h->count, 4);
    // The inactive P2 is not found by name, but its path resolves.
    EXPECT_EQ(eng.world().find("P2"), nullptr);
    EXPECT_NE(eng.world().find_path("/CheckPoints/P2"), nullptr);
    EXPECT_EQ(eng.world().find("Tree1")->tag(), "Scenery");
}

TEST(SceneFiles, LoadsHappenAfterTheCurrentFrame) {
    Engine eng(with_scenes());
    ASSERT_TRUE(eng.load_scene_now("good"));
    // Just requests the scene. Objects of the current one stay valid for the rest of the frame,
    // and step_frame makes the switch.
    engine::scenes::load("Other");
    EXPECT_EQ(eng.world().scene_name(), "good");
    eng.step_frame(1.0 / 60);
    EXPECT_EQ(eng.world().scene_name(), "other");
}

struct BadCase {
    const char* name;  // the case's name in the test list
    const char* text;
    const char* expect;  // part of the one error line
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would dump the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadSceneFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSceneFiles, FailWithOneLineNamingFileObjectAndField) {
    Engine eng(with_scenes());
    // Puts a working scene in place, so the last check can show that a failed load leaves it
    // there.
    ASSERT_TRUE(eng.load_scene_now("good"));
    // ctest runs cases in parallel processes: one file per case.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test contains a slash, which would be taken for a folder in the
    // path.
    std::replace(name.begin(), name.end(), '/', '_');
    std::string path = ::testing::TempDir() + "bad_scene_" + name + ".json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the loader opens it.
    std::ofstream(path) << GetParam().text;
    engine::log::clear();
    EXPECT_FALSE(eng.load_scene_file(path));
    ASSERT_EQ(engine::log::lines().size(), 1u);
    const std::string& line = engine::log::lines()[0];
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().expect), std::string::npos) << line;
    EXPECT_EQ(eng.world().scene_name(), "good");  // the previous scene is kept
}

// The expected text starts with the object's path, then the component and field, with an index for
// list entries. In WrongArrayEntry "/A" resolves and 5 does not, so the error is at points[1], and
// B inside A gives "/A/B". Broken JSON has no object to name. The case names become part of the
// test names, so they must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFiles,
    ::testing::Values(
        BadCase{"UnknownType", R"({"scene":"x","objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                "/A: components[0]: unknown component type \"Nope\""},
        BadCase{"UnknownField",
                R"({"scene":"x","objects":[{"name":"A","components":[{"type":"Holder","cnt":1}]}]})",
                "/A: Holder.cnt: unknown field"},
        BadCase{"WrongValueType",
                R"({"scene":"x","objects":[{"name":"A","components":[{"type":"Holder","count":"3"}]}]})",
                "/A: Holder.count: expected integer"},
        BadCase{
            "MissingReference",
            R"({"scene":"x","objects":[{"name":"A","components":[{"type":"Holder","target":"/Nowhere"}]}]})",
            "/A: Holder.target: no object at \"/Nowhere\""},
        BadCase{
            "WrongArrayEntry",
            R"({"scene":"x","objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Holder","points":["/A",5]}]}]}]})",
            "/A/B: Holder.points[1]: expected object path"},
        BadCase{"ShortVector", R"({"scene":"x","objects":[{"name":"A","position":[1,2]}]})",
                "/A: position: expected [x, y, z]"},
        BadCase{"UnknownOperation", R"({"scene":"x","objects":[{"name":"A","components":[{"type":"Holder"}]},
                   {"name":"B","components":[{"type":"Holder","on_poke":[{"target":"/A","op":"Fly"}]}]}]})",
                "/B: Holder.on_poke[0]: unknown operation \"Fly\" on /A"},
        BadCase{"MissingArgument", R"({"scene":"x","objects":[{"name":"A","components":[{"type":"Holder"}]},
                   {"name":"B","components":[{"type":"Holder","on_poke":[{"target":"/A","op":"Pick"}]}]}]})",
                "/B: Holder.on_poke[0]: Pick needs an \"arg\""},
        BadCase{"BrokenJson", R"({"scene":"x", "objects": [ {"name":"A"} )", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFiles, DuplicateSceneNamesAreRefused) {
    std::string dir = ::testing::TempDir() + "dup_scenes_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/a.json") << R"({"scene":"main"})";
    // Differs from the first name in letter case alone, which is enough to count as the same
    // scene.
    std::ofstream(dir + "/b.json") << R"({"scene":"Main"})";
    // Must come before the engine is made, because its constructor reads the folders and logs the
    // clash.
    engine::log::clear();
    engine::EngineOptions o;
    o.scene_dirs = {dir};
    o.log_to_stderr = false;
    Engine eng(o);
    // One of the two files keeps the name; the other is refused without stopping the engine.
    EXPECT_EQ(eng.scene_names().size(), 1u);
    ASSERT_EQ(engine::log::lines().size(), 1u);
    EXPECT_NE(engine::log::lines()[0].find("already used"), std::string::npos);
}

// Rigs are built onto an object the code made (inactive until it is whole);
// a template reached through another one counts, and a bad name or key says
// which file and what.
TEST(TemplateFiles, BuildOntoAnObjectAndNameTheFileOnError) {
    Engine eng(with_scenes());
    // The process id keeps test processes running at the same time from writing the same file.
    const std::string path = ::testing::TempDir() + "rigs_" + std::to_string(::getpid()) + ".json";
    // The file opens with a // line, so the reader has to accept comments. Rig has no components
    // or children of its own: the Holder and the wheel can come just from Base, while the tag is
    // Rig's.
    std::ofstream(path) << R"(// rigs
        {"hitch": [0, 0.8, -2.3],
         "templates": {
           "Base": {"components": [{"type": "Holder", "count": 2}],
                    "children": [{"name": "Wheel", "position": [1, 0, 0]}]},
           "Rig": {"template": "Base", "tag": "Player"}}})";
    engine::GameObject* o = eng.world().create("Built");
    o->set_active(false);
    EXPECT_EQ(engine::build_from_template(*o, path, "Rig"), "");
    ASSERT_NE(o->get_component<Holder>(), nullptr);
    EXPECT_EQ(o->get_component<Holder>()->count, 2);
    EXPECT_EQ(o->tag(), "Player");
    ASSERT_EQ(o->children().size(), 1u);
    // The position in a template is relative to the parent object.
    EXPECT_EQ(o->children()[0]->local_position(), engine::Vec3(1, 0, 0));
    engine::Vec3 hitch;
    // "hitch" stands beside "templates" at the top of the file, so such a value is read without
    // building anything.
    EXPECT_EQ(engine::read_template_vec3(path, "hitch", hitch), "");
    EXPECT_EQ(hitch, engine::Vec3(0, 0.8f, -2.3f));

    // Uses a fresh object, so the failed build does not touch the one checked above.
    const std::string unknown = engine::build_from_template(*eng.world().create("Other"), path, "Nope");
    EXPECT_NE(unknown.find(path), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("unknown template \"Nope\""), std::string::npos) << unknown;
    const std::string missing = engine::read_template_vec3(path, "anchor", hitch);
    EXPECT_NE(missing.find(path + ": missing \"anchor\""), std::string::npos) << missing;
    // A file that does not exist is reported through the returned text too, with its path.
    const std::string no_file = engine::read_template_vec3(path + ".gone", "hitch", hitch);
    EXPECT_NE(no_file.find(path + ".gone"), std::string::npos) << no_file;
}

}  // namespace
