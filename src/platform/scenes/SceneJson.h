#pragma once
// Reading a scene file's JSON within bounds: a size cap, a nesting cap, no NUL
// bytes, no duplicate keys; every number must fit a double. Errors are LoadError
// texts "FILE: PLACE: what", PLACE the spot in the JSON ("objects[0].position[0]").
#include <nlohmann/json.hpp>
#include <string>

namespace engine::scenefile {

using nlohmann::json;

constexpr size_t kMaxFileBytes = 64u << 20;
constexpr int kMaxJsonDepth = 200;
constexpr size_t kMaxQuote = 80;

struct LoadError {
    std::string text;
};

// The file's bytes, or a LoadError when it cannot be read or is too large.
std::string read_scene_text(const std::string& path);
json parse_scene_json(const std::string& text, const std::string& label);

// At most `max` characters of `s`, control characters escaped, "..." when cut.
std::string printable(const std::string& s, size_t max = kMaxQuote);
// A value as it would be written in the file, cut as printable does.
std::string quote(const json& j);

}  // namespace engine::scenefile
