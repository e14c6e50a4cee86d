/*
 * Turns one JSON value into a Value of the type a component field declares, or refuses it with the
 * place in the file. to_value picks the conversion by kind and calls itself for array elements;
 * object, component and binding values go through resolve, which walks a path over the objects
 * that exist at that moment. Objects and components that a field names must therefore be created
 * before it is converted.
 */
#include "platform/scenes/SceneFields.h"

#include "platform/scenes/SceneValues.h"

namespace engine::scenefile {

namespace {

GameObject* root_named(const Scene& scene, const std::string& name) {
    for (auto& r : scene.roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

// The None case has no return and relies on refuse not coming back; otherwise it would run on into
// Int.
Value binding_arg(const json& a, ArgKind kind, const std::string& op, const std::string& where) {
    switch (kind) {
        case ArgKind::None:
            refuse(where, printable(op) + " takes no argument");
        case ArgKind::Int:
            return Value(read_int(a, where + ".arg"));
        case ArgKind::Float:
            return Value(read_number(a, where + ".arg"));
        case ArgKind::Bool:
            return Value(read_bool(a, where + ".arg"));
        case ArgKind::String:
            return Value(read_string(a, where + ".arg"));
    }
    refuse(where, printable(op) + ": unknown argument kind");
}

}  // namespace

// A path starting with "/" begins at the roots, any other at `from`. From /Canvas/Panel,
// "../Title" steps up to Canvas and then looks for its child Title. Inactive objects are not
// filtered out among the roots.
GameObject* SceneFields::resolve(const std::string& path, GameObject& from) const {
    if (path.empty()) return nullptr;
    GameObject* cur = path[0] == '/' ? nullptr : &from;
    // A null cur with at_root set means standing above the roots, where the next name is looked up
    // among them.
    bool at_root = path[0] == '/';
    size_t pos = at_root ? 1 : 0;
    while (pos <= path.size()) {
        const size_t next = path.find('/', pos);
        const std::string part = path.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        if (part == "..") {
            // One ".." from a root reaches the root level, so "../Other" finds another root; a
            // second ".." has nowhere to go and fails.
            if (!cur) return nullptr;
            cur = cur->parent();
            if (!cur) at_root = true;
        } else if (part != "." && !part.empty()) {
            GameObject* found = nullptr;
            if (at_root && !cur) {
                // The scene's own root hides a persistent one of the same name.
                found = root_named(scene_, part);
                if (!found) found = root_named(world_.persistent(), part);
            } else if (cur) {
                found = cur->find_child(part);
            }
            if (!found) return nullptr;
            cur = found;
            at_root = false;
        }
        if (next == std::string::npos) break;
        // With a trailing slash pos equals the path's size here. The loop runs once more, reads an
        // empty part and skips it, so "/A/" gives the same object as "/A".
        pos = next + 1;
    }
    // Null when the path ends above the roots, as "/" does.
    return cur;
}

// An empty string finds nothing and is refused. A field that should refer to no object takes JSON
// null, which to_value handles before coming here.
GameObject* SceneFields::resolve_or_refuse(const json& j, GameObject& o, const std::string& where) const {
    GameObject* target = resolve(read_string(j, where), o);
    if (!target) refuse(where, "no object at " + quote(j));
    return target;
}

Value SceneFields::to_value(const json& j, const ValueType& t, GameObject& o,
                            const std::string& where) const {
    if (t.array) {
        if (!j.is_array()) refuse(where, "expected " + t.describe() + ", got " + quote(j));
        ValueType et = t;
        // Elements keep the kind but lose the array flag, so a type has one array level. For an
        // Int array, [1, "a"] is refused at index 1, and an empty array gives an empty list.
        et.array = false;
        ValueList l;
        for (size_t i = 0; i < j.size(); ++i)
            l.push_back(to_value(j[i], et, o, where + "[" + std::to_string(i) + "]"));
        return Value(l);
    }
    auto bad = [&]() { refuse(where, "expected " + t.describe() + ", got " + quote(j)); };
    switch (t.kind) {
        case ValueKind::Int:
            // 2.0 is refused for an Int field, as the library stores it as a float; a Float field
            // takes both 2 and 2.0.
            if (!j.is_number_integer()) bad();
            return Value(read_int(j, where));
        case ValueKind::Float:
            if (!j.is_number()) bad();
            return Value(read_number(j, where));
        case ValueKind::Bool:
            if (!j.is_boolean()) bad();
            return Value(j.get<bool>());
        case ValueKind::String:
            if (!j.is_string()) bad();
            return Value(j.get<std::string>());
        case ValueKind::Color:
            return Value(read_color(j, where));
        case ValueKind::Vec3:
            return Value(read_vec3(j, where));
        case ValueKind::Object:
            if (j.is_null()) return Value();
            if (!j.is_string()) bad();
            return Value(resolve_or_refuse(j, o, where)->ref());
        case ValueKind::Component: {
            if (j.is_null()) return Value();
            if (!j.is_string()) bad();
            GameObject* target = resolve_or_refuse(j, o, where);
            // The type's own pick chooses the component on the target. An empty result is refused,
            // so a wrong reference stops the load here.
            Ref<Component> c = t.pick ? t.pick(*target) : Ref<Component>();
            if (!c) refuse(where, target->path() + " has no " + t.detail);
            return Value(c);
        }
        case ValueKind::Asset: {
            if (j.is_null()) return Value();
            if (!j.is_string()) bad();
            Value v = t.load_asset ? t.load_asset(j.get<std::string>()) : Value();
            if (v.is_none()) refuse(where, "unknown " + t.detail + " " + quote(j));
            return v;
        }
        case ValueKind::Binding:
            return read_binding(j, o, where);
    }
    bad();
    return Value();
}

// Gives a list of two or three items: the component, the operation's name and, if the operation
// takes one, the argument.
Value SceneFields::read_binding(const json& j, GameObject& o, const std::string& where) const {
    if (!j.is_object() || !j.contains("target") || !j.contains("op"))
        refuse(where, "a binding needs \"target\" and \"op\"");
    GameObject* target = resolve_or_refuse(j["target"], o, where + ".target");
    const std::string& op = read_string(j["op"], where + ".op");
    const std::string type = j.contains("type") ? read_string(j["type"], where + ".type") : std::string();
    Component* chosen = nullptr;
    for (auto& c : target->components()) {
        const TypeInfo* info = Registry::instance().find(c->type_name());
        if (!info || (!type.empty() && c->type_name() != type)) continue;
        // The first component offering the operation wins. If two on the target offer it, "type"
        // chooses between them.
        if (info->op(op)) {
            chosen = c.get();
            break;
        }
    }
    if (!chosen) refuse(where, "unknown operation \"" + printable(op) + "\" on " + target->path());
    const OperationInfo* info = Registry::instance().find(chosen->type_name())->op(op);
    Value arg;
    // The argument must match the operation both ways: one that is given but not taken is refused
    // in binding_arg, one that is needed but absent just below.
    if (j.contains("arg"))
        arg = binding_arg(j["arg"], info->arg, op, where);
    else if (info->arg != ArgKind::None)
        refuse(where, printable(op) + " needs an \"arg\"");
    ValueList l{Value(chosen->ref<Component>()), Value(op)};
    if (!arg.is_none()) l.push_back(arg);
    return Value(l);
}

}  // namespace engine::scenefile
