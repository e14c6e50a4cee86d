#pragma once
// Scene file values that fit the game's types: numbers that fit their field,
// vectors, colours, strings and names. Each refusal is a LoadError naming `where`.
#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Value.h"
#include "platform/scenes/SceneJson.h"

namespace engine::scenefile {

constexpr int kMaxValueDepth = 16;
constexpr size_t kMaxNameLength = 128;

[[noreturn]] void refuse(const std::string& where, const std::string& what);

const std::string& read_string(const json& j, const std::string& where);
bool read_bool(const json& j, const std::string& where);
int64_t read_int(const json& j, const std::string& where);    // fits an int
double read_number(const json& j, const std::string& where);  // fits a float
Vec3 read_vec3(const json& j, const std::string& where);      // [x, y, z] or one number for all
Color read_color(const json& j, const std::string& where);    // [r, g, b(, a)] in 0..1, "#rrggbb(aa)"
// An object's name: not empty, short, no '/', "..", control characters.
const std::string& read_name(const json& j, const std::string& where);
// Refuses a value nested deeper than kMaxValueDepth.
void check_value_depth(const json& j, const std::string& where);

}  // namespace engine::scenefile
