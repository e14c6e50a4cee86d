// Every tag and object name the game's code looks up is in the generated
// scenes: renaming one in the generator without the code (or the other way
// round) fails here, not in a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/ObjectNames.h"

namespace {

struct Found {
    std::set<std::string> names, tags;
};

void collect(const nlohmann::json& object, Found& out) {
    if (!object.is_object()) return;
    if (object.contains("name") && object["name"].is_string()) out.names.insert(object["name"]);
    if (object.contains("tag") && object["tag"].is_string()) out.tags.insert(object["tag"]);
    if (object.contains("children"))
        for (const auto& child : object["children"]) collect(child, out);
}

Found generated_scenes() {
    Found out;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(TRACTOR_SOURCE_DIR) + "/data/scenes")) {
        std::ifstream in(file.path());
        const auto scene = nlohmann::json::parse(in, nullptr, true, true);
        for (const auto& object : scene["objects"]) collect(object, out);
        if (scene.contains("templates"))
            for (const auto& [name, object] : scene["templates"].items()) collect(object, out);
    }
    return out;
}

TEST(LookedUpNames, EveryTagAndObjectNameTheCodeLooksUpIsInTheGeneratedScenes) {
    const Found found = generated_scenes();
    ASSERT_FALSE(found.names.empty());
    for (const char* tag : Tags::kAll) EXPECT_TRUE(found.tags.count(tag)) << "no object is tagged " << tag;
    for (const char* name : ObjectNames::kAll)
        EXPECT_TRUE(found.names.count(name)) << "no object is named " << name;
}

}  // namespace
