#pragma once
// Reading a scene file's JSON within bounds: a size cap, a nesting cap, no NUL
// bytes, no duplicate keys; every number must fit a double. Errors are LoadError
// texts "FILE: PLACE: what", PLACE the spot in the JSON ("objects[0].position[0]").
#include <new>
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

// Runs `work`; every failure, the parser's and the library's included,
// becomes one line in `error`. Returns whether the work finished.
template <class F>
bool guarded(const std::string& label, std::string& error, F&& work);

// At most `max` characters of `s`, control characters escaped, "..." when cut.
std::string printable(const std::string& s, size_t max = kMaxQuote);
// A value as it would be written in the file, cut as printable does.
std::string quote(const json& j);

template <class F>
bool guarded(const std::string& label, std::string& error, F&& work) {
    try {
        work();
        return true;
    } catch (const LoadError& e) {
        error = e.text;
    } catch (const std::bad_alloc&) {
        error = label + ": out of memory while loading";
    } catch (const std::exception& e) {
        error = label + ": " + printable(e.what(), 2 * kMaxQuote);
    }
    return false;
}

}  // namespace engine::scenefile
