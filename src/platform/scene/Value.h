#pragma once
// Values of component fields as scene files, the script runner and the
// registry see them.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace engine {

class GameObject;
class Component;

// A named asset (material, texture, clip, font, mesh) by kind and name.
struct AssetName {
    std::string kind;
    std::string name;
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    using Data = std::variant<std::monostate, int64_t, double, bool, std::string, Color, Vec3,
                              Ref<GameObject>, Ref<Component>, AssetName, ValueList>;
    Data data;

    Value() = default;
    template <class T>
    Value(T v) : data(std::move(v)) {}
    Value(int v) : data(int64_t(v)) {}
    Value(float v) : data(double(v)) {}
    Value(const char* s) : data(std::string(s)) {}

    bool is_none() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(data);
    }
    template <class T>
    const T& as() const {
        return std::get<T>(data);
    }
    // Human-readable form for messages ("12", "true", "\"GO\"", "/Canvas/Panel").
    std::string to_string() const;
};

}  // namespace engine
