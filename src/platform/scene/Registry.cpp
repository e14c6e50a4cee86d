/*
 * Stores type records by registered name, plus a map from C++ type to that name, so both kinds of
 * lookup end at the same record. Bindings rest on these records: converting a value looks up the
 * target's type and operation once and keeps the result, and invoke() then calls it directly.
 * Failed lookups give null, and a failed conversion gives a message.
 */
#include "platform/scene/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

// Built on first use, so types can be registered even during static initialization.
Registry& Registry::instance() {
    static Registry r;
    return r;
}

TypeInfo& Registry::add(const std::string& name, const std::type_info& t) {
    TypeInfo& info = types_[name];
    // Adding a name again empties its old record, so its fields, statics and operations must be
    // filled in anew.
    info = TypeInfo{};
    info.name = name;
    by_type_[std::type_index(t)] = name;
    return info;
}

void Registry::reset_class_fields() {
    for (auto& [name, info] : types_)
        for (auto& f : info.statics) f.reset();
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

// Goes through the name, so a type whose record was added again finds the new contents.
const TypeInfo* Registry::find(const std::type_info& t) const {
    auto it = by_type_.find(std::type_index(t));
    return it == by_type_.end() ? nullptr : find(it->second);
}

const std::string& registered_name(const std::type_info& t) {
    // Keeps the derived names alive, since callers get a reference; a std::map doesn't move its
    // strings as it grows.
    static std::map<std::type_index, std::string> cache;
    auto& reg = Registry::instance();
    // The registry is asked before the cache, so a type registered after its first lookup still
    // gets its registered name.
    if (const TypeInfo* info = reg.find(t)) return info->name;
    auto it = cache.find(std::type_index(t));
    if (it != cache.end()) return it->second;
    // Not registered (yet): the class name without its namespace.
    int status = 0;
    char* dm = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string n = (status == 0 && dm) ? dm : t.name();
    std::free(dm);
    // Cuts after the last "::", so "engine::GameObject" becomes "GameObject"; a name without one
    // stays whole.
    if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
    return cache[std::type_index(t)] = n;
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const StaticFieldInfo* TypeInfo::static_field(const std::string& n) const {
    for (auto& f : statics)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::op(const std::string& n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

std::string ValueType::describe() const {
    std::string s;
    switch (kind) {
        case ValueKind::Int:
            s = "integer";
            break;
        case ValueKind::Float:
            s = "number";
            break;
        case ValueKind::Bool:
            s = "boolean";
            break;
        case ValueKind::String:
            s = "string";
            break;
        case ValueKind::Color:
            s = "colour [r, g, b, a]";
            break;
        case ValueKind::Vec3:
            s = "vector [x, y, z]";
            break;
        case ValueKind::Object:
            s = "object path";
            break;
        case ValueKind::Component:
            s = detail + " path";
            break;
        case ValueKind::Asset:
            s = detail + " name";
            break;
        case ValueKind::Binding:
            s = "binding {target, op, arg}";
            break;
    }
    // An array of Vec3 reads "array of vector [x, y, z]".
    return array ? "array of " + s : s;
}

std::string type_error(const ValueType& want, const Value& got) {
    return "expected " + want.describe() + ", got " + got.to_string();
}

void Binding::invoke() const {
    Component* c = target.get();
    // A binding with no operation, or whose target is gone, does nothing and logs nothing.
    if (!c || !op) return;
    op->call(*c, arg);
}

// Returns an empty string on success and a message otherwise. The output is written only after
// every check has passed, so a failed conversion leaves it unchanged.
std::string Convert<Binding>::from(const Value& v, Binding& out) {
    // Bindings are built by the scene loader, which hands them over as a list
    // of [target, op-name, arg] resolved values.
    if (!v.is<ValueList>() || v.as<ValueList>().size() < 2) return "expected a binding";
    auto& l = v.as<ValueList>();
    if (!l[0].is<Ref<Component>>() || !l[1].is<std::string>()) return "expected a binding";
    Component* c = l[0].as<Ref<Component>>().get();
    if (!c) return "binding target does not exist";
    const TypeInfo* info = Registry::instance().find(c->type_name());
    if (!info) return "binding target type " + c->type_name() + " is not registered";
    const OperationInfo* op = info->op(l[1].as<std::string>());
    if (!op) return "unknown operation " + c->type_name() + "." + l[1].as<std::string>();
    out.target = l[0].as<Ref<Component>>();
    // Points into the type's record, so it is valid only while that record's operations stay in
    // place.
    out.op = op;
    // The argument is optional: a list of two gives an empty value.
    out.arg = l.size() > 2 ? l[2] : Value();
    return {};
}

Value Convert<Binding>::to(const Binding& b) {
    ValueList l{Value(b.target), Value(b.op ? b.op->name : std::string())};
    // Left out when empty, which gives the two-item form that from() also accepts.
    if (!b.arg.is_none()) l.push_back(b.arg);
    return Value(l);
}

}  // namespace engine
