// Hostile scene files: each gives one short line naming the file and the
// place, the scene does not start and the previous one is kept. Uses the
// Holder component of scenes_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Engine;

// Makes the good scene available by name and keeps the expected error lines off stderr; tests read
// them from the log.
engine::EngineOptions core_scenes() {
    engine::EngineOptions o;
    o.scene_dirs = {CORE_SCENES_DIR};
    o.log_to_stderr = false;
    return o;
}

// Loads `path` after the good scene and checks the one line it gives.
void expect_refused(const std::string& path, const std::string& expect) {
    SCOPED_TRACE(path);
    // A new engine for each file keeps one case from affecting the next.
    Engine eng(core_scenes());
    ASSERT_TRUE(eng.load_scene_now("good"));
    // Cleared after the good scene has loaded, so the single line counted below can only come from
    // the refused file.
    engine::log::clear();
    EXPECT_FALSE(eng.load_scene_file(path));
    ASSERT_EQ(engine::log::lines().size(), 1u);
    const std::string& line = engine::log::lines()[0];
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find(expect), std::string::npos) << line;
    // Line breaks taken from the file have to show up escaped.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // The path is counted apart because its length differs between machines; the rest must stay
    // short even when the file holds a huge value.
    EXPECT_LT(line.size(), path.size() + 400) << line;
    EXPECT_EQ(eng.world().scene_name(), "good");
}

// The file is given without folder or extension, and expect is any part of the logged line.
struct CorpusCase {
    const char* file;
    const char* expect;
};

TEST(BadSceneCorpus, EachFileGivesItsLine) {
    // Each number breaks a different limit: 1e400 is too large even for a double and fails while
    // parsing, 1e+39 fits a double but not a float, and 4294967296 is 2 to the 32nd, which would
    // wrap to 0 in a 32-bit integer. Doubled backslashes mean that the log shows a visible escape,
    // not the raw character.
    const CorpusCase cases[] = {
        {"number_overflow", ": objects[0].position[0]: number overflow parsing '1e400'"},
        {"template_self", "/A: template: templates name each other in a loop: \"T\" -> \"T\""},
        {"template_mutual", "/A: template: templates name each other in a loop: \"T\" -> \"U\" -> \"T\""},
        {"template_in_own_children", "/A/C: template: template \"T\" is used inside its own children"},
        {"int_wraps", "/A: Holder.count: integer out of range: 4294967296"},
        {"int_beyond_64_bits", "/A: Holder.count: expected integer"},
        {"float_overflow", "/A: Holder.speed: number out of range: 1e+39"},
        {"colour_bad_hex", "/A: Holder.tint: expected a colour [r, g, b, a] or \"#rrggbb\", got \"#12345g\""},
        {"colour_out_of_range", "/A: Holder.tint: colour components go from 0 to 1, got [1.5,0,0]"},
        {"duplicate_key", ": objects[0].name: duplicate key"},
        {"duplicate_sibling", "/A/B: name: another object here is already named \"B\""},
        {"name_with_slash", "/A/B: name: a name holds no '/' or \"..\""},
        {"name_with_dots", "/A/..: name: a name holds no '/' or \"..\""},
        {"name_with_nul", ": name: a name holds no control characters: \"A\\x00B\""},
        {"nul_after_json", ": line 2: a NUL byte"},
        {"number_for_string", "/A: tag: expected a string, got 5"},
        {"objects_hold_a_number", ": objects[0]: expected an object definition, got 5"},
        {"unknown_template_nested", "/A/B: template: unknown template \"Nope\""},
        {"long_value_quoted_short", "/A: Holder.count: expected integer, got \"yyyy"},
        {"key_with_line_break", "/A: bad\\nkey: unknown object key"},
        {"template_bomb", ": the scene has more than 100000 objects"},
    };
    for (const auto& c : cases)
        expect_refused(std::string(BAD_SCENES_DIR) + "/" + c.file + ".json", c.expect);
}

// Files too large to keep: made here, one per case.
std::string scene_with_objects(const std::string& objects) {
    return R"({"scene":"x","objects":[)" + objects + "]}";
}

// Opening and closing parts grow together, so the brackets always match. Two levels give L0
// holding L1, whose own children list is empty.
std::string nested_children(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name":"L)" + std::to_string(i) + R"(","children":[)";
        close += "]}";
    }
    return open + close;
}

std::string deep_value(int levels) {
    // Two levels give "count":[[1]], an array where the field wants an integer.
    return R"({"name":"A","components":[{"type":"Holder","count":)" + std::string(levels, '[') + "1" +
           std::string(levels, ']') + "}]}";
}

TEST(BadSceneFiles, DeepAndLargeFilesAreRefusedWithShortLines) {
    // Several limits apply and each case aims at one. Ten thousand nested children break the limit
    // of 200 for the file as a whole, while 70 stay below it, at two brackets a level, and break
    // the limit of 64 for children; numbering starts at L0, so L64 is the 65th. The fifteen arrays
    // lie inside a component object and its list, which makes 17 levels.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"scene\":\"x\",\"objects\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         ": objects[0][0][0]"},
        {scene_with_objects(nested_children(10000)), "nested deeper than 200 levels"},
        {scene_with_objects(nested_children(70)), "/L64: children nested deeper than 64 levels"},
        {scene_with_objects(deep_value(15)), "/A: components: value nested deeper than 16 levels"},
        {scene_with_objects(R"({"name":"A","components":[{"type":"Holder","label":5}]},)"
                            R"({"name":"B","components":[{"type":"Holder","count":")" +
                            std::string(1 << 20, 'z') + "\"}]}"),
         "/A: Holder.label: expected string"},
    };
    int n = 0;
    for (const auto& [text, expect] : cases) {
        // Process id and counter keep parallel test processes and the cases of this loop from
        // sharing a file.
        const std::string path = ::testing::TempDir() + "deep_scene_" + std::to_string(getpid()) + "_" +
                                 std::to_string(n++) + ".json";
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before the file is loaded.
        std::ofstream(path) << text;
        // A failed ASSERT in the helper returns only from the helper, so the file is still
        // removed.
        expect_refused(path, expect);
        fs::remove(path);
    }
}

TEST(BadSceneFiles, AFlatSceneAtTheObjectCapStillLoads) {
    std::string objects;
    // O0 to O99999 are exactly 100000 objects, the highest number allowed.
    for (int i = 0; i < 100000; ++i)
        objects += (i ? ",{\"name\":\"O" : "{\"name\":\"O") + std::to_string(i) + "\"}";
    const std::string path = ::testing::TempDir() + "flat_scene_" + std::to_string(getpid()) + ".json";
    std::ofstream(path) << scene_with_objects(objects);
    Engine eng(core_scenes());
    EXPECT_TRUE(eng.load_scene_file(path));
    // Opening the file again replaces its text, now with one object too many.
    std::ofstream(path) << scene_with_objects(objects + ",{\"name\":\"Over\"}");
    expect_refused(path, "/Over: the scene has more than 100000 objects");
    fs::remove(path);
}

// A bad file in the scene folder is reported once, when the scenes are first
// looked up at start-up, and the others load.
TEST(BadSceneFiles, ABadFileInTheFolderDoesNotStopTheOthers) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("bad_folder_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "a.json") << R"({"scene":"broken","objects":[{"name":"A","position":[1e400,0,0]}]})";
    std::ofstream(dir / "b.json") << R"({"scene":"fine","objects":[{"name":"A"}]})";
    // A folder whose name ends in .json must be reported, not read.
    fs::create_directories(dir / "c.json");
    engine::log::clear();
    engine::EngineOptions o;
    o.scene_dirs = {dir.string()};
    o.log_to_stderr = false;
    Engine eng(o);
    EXPECT_EQ(eng.scene_names(), std::vector<std::string>{"fine"});
    // Two lines for two bad entries, expected in the order of their names: a.json, then c.json.
    ASSERT_EQ(engine::log::lines().size(), 2u);
    EXPECT_NE(engine::log::lines()[0].find((dir / "a.json").string() + ": objects[0].position[0]"),
              std::string::npos)
        << engine::log::lines()[0];
    EXPECT_EQ(engine::log::lines()[1], (dir / "c.json").string() + ": not a regular file");
    EXPECT_TRUE(eng.load_scene_now("fine"));
    EXPECT_EQ(engine::log::lines().size(), 2u) << "reported once";
    fs::remove_all(dir);
}

}  // namespace
