#include "platform/scenes/SceneLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/scene/Registry.h"

namespace engine {

using nlohmann::json;

namespace {

struct LoadError {
    std::string text;
};

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

json parse(const std::string& text, const std::string& label) {
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw LoadError{label + ": not valid JSON: " + e.what()};
    }
}

Vec3 read_vec3(const json& j, const std::string& where) {
    if (j.is_number()) {
        float f = j.get<float>();
        return {f, f, f};
    }
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw LoadError{where + ": expected [x, y, z], got " + j.dump()};
    Vec3 v{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    if (!is_finite(v) || glm::length(v) > 1e6f) throw LoadError{where + ": value out of range: " + j.dump()};
    return v;
}

// One object of the file while it is being built.
struct Pending {
    GameObject* obj;
    json def;
    std::vector<std::pair<Component*, json>> comps;
};

class Builder {
public:
    Builder(World& world, Scene& scene, std::string label, const json& templates)
        : world_(world), scene_(scene), label_(std::move(label)), templates_(templates) {}

    void create(const json& def_in, GameObject* parent) {
        json def = expand(def_in);
        std::string name = def.value("name", "");
        std::string where = (parent ? parent->path() : "") + "/" + name;
        if (name.empty()) throw LoadError{label_ + ": " + where + ": object without a name"};
        GameObject* o = scene_.create(name, parent);
        for (auto& [key, val] : def.items()) {
            if (key == "name" || key == "children" || key == "components" || key == "template") continue;
            if (key == "tag") o->set_tag(val.get<std::string>());
            else if (key == "active") o->set_active(as_bool(val, where, key));
            else if (key == "position") o->set_local_position(read_vec3(val, err_at(o, key)));
            else if (key == "rotation") o->set_local_euler_angles(read_vec3(val, err_at(o, key)));
            else if (key == "scale") o->set_local_scale(read_vec3(val, err_at(o, key)));
            else if (key == "persistent") { if (as_bool(val, where, key)) persistent_.push_back(o); }
            else throw LoadError{err_at(o, key) + ": unknown object key"};
        }
        Pending p{o, def, {}};
        if (def.contains("components")) {
            const json& cs = def["components"];
            if (!cs.is_array()) throw LoadError{err_at(o, "components") + ": expected an array"};
            for (size_t i = 0; i < cs.size(); ++i) p.comps.emplace_back(add_component(o, cs[i], i), cs[i]);
        }
        pending_.push_back(std::move(p));
        if (def.contains("children")) {
            const json& ch = def["children"];
            if (!ch.is_array()) throw LoadError{err_at(o, "children") + ": expected an array"};
            for (auto& c : ch) create(c, o);
        }
    }

    void set_fields() {
        for (auto& p : pending_)
            for (auto& [c, def] : p.comps) set_component_fields(*p.obj, *c, def);
    }

    const std::vector<GameObject*>& persistent() const { return persistent_; }

private:
    std::string err_at(GameObject* o, const std::string& field) const {
        return label_ + ": " + o->path() + ": " + field;
    }

    bool as_bool(const json& v, const std::string& where, const std::string& key) const {
        if (!v.is_boolean()) throw LoadError{label_ + ": " + where + ": " + key + ": expected true or false"};
        return v.get<bool>();
    }

    json expand(const json& def) const {
        if (!def.is_object()) throw LoadError{label_ + ": object definition is not a JSON object: " + def.dump()};
        if (!def.contains("template")) return def;
        std::string t = def["template"].get<std::string>();
        if (!templates_.contains(t)) throw LoadError{label_ + ": " + def.value("name", "?") + ": template: unknown template \"" + t + "\""};
        json merged = expand(templates_[t]);
        for (auto& [k, v] : def.items())
            if (k != "template") merged[k] = v;
        return merged;
    }

    Component* add_component(GameObject* o, const json& def, size_t index) {
        std::string where = err_at(o, "components[" + std::to_string(index) + "]");
        if (!def.is_object() || !def.contains("type") || !def["type"].is_string())
            throw LoadError{where + ": a component needs a \"type\""};
        std::string type = def["type"].get<std::string>();
        const TypeInfo* info = Registry::instance().find(type);
        if (!info || !info->create) throw LoadError{where + ": unknown component type \"" + type + "\""};
        auto c = info->create();
        return o->add_component(std::move(c), type);
    }

    void set_component_fields(GameObject& o, Component& c, const json& def) {
        const TypeInfo* info = Registry::instance().find(c.type_name());
        for (auto& [key, val] : def.items()) {
            if (key == "type") continue;
            std::string where = err_at(&o, c.type_name() + "." + key);
            if (key == "enabled") {
                c.set_enabled(as_bool(val, o.path(), key));
                continue;
            }
            const FieldInfo* f = info->field(key);
            if (!f) throw LoadError{where + ": unknown field"};
            Value v = to_value(val, f->type, o, where);
            std::string err = f->set(c, v);
            if (!err.empty()) throw LoadError{where + ": " + err};
        }
    }

    GameObject* resolve(const std::string& path, GameObject& from) const {
        if (path.empty()) return nullptr;
        GameObject* cur = nullptr;
        size_t pos = 0;
        if (path[0] == '/') pos = 1;
        else cur = &from;
        bool at_root = (path[0] == '/');
        while (pos <= path.size()) {
            size_t next = path.find('/', pos);
            std::string part = path.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
            if (part == "..") {
                if (!cur) return nullptr;
                cur = cur->parent();
                if (!cur) at_root = true;
            } else if (part != "." && !part.empty()) {
                GameObject* found = nullptr;
                if (at_root && !cur) {
                    for (auto& r : scene_.roots())
                        if (r->name() == part) { found = r.get(); break; }
                    if (!found)
                        for (auto& r : world_.persistent().roots())
                            if (r->name() == part) { found = r.get(); break; }
                } else if (cur) {
                    found = cur->find_child(part);
                }
                if (!found) return nullptr;
                cur = found;
                at_root = false;
            }
            if (next == std::string::npos) break;
            pos = next + 1;
        }
        return cur;
    }

    Value to_value(const json& j, const ValueType& t, GameObject& o, const std::string& where) {
        if (t.array) {
            if (!j.is_array()) throw LoadError{where + ": expected " + t.describe() + ", got " + j.dump()};
            ValueType et = t;
            et.array = false;
            ValueList l;
            for (size_t i = 0; i < j.size(); ++i) l.push_back(to_value(j[i], et, o, where + "[" + std::to_string(i) + "]"));
            return Value(l);
        }
        auto bad = [&]() { return LoadError{where + ": expected " + t.describe() + ", got " + j.dump()}; };
        switch (t.kind) {
            case ValueKind::Int:
                if (!j.is_number_integer()) throw bad();
                return Value(int64_t(j.get<int64_t>()));
            case ValueKind::Float:
                if (!j.is_number()) throw bad();
                return Value(j.get<double>());
            case ValueKind::Bool:
                if (!j.is_boolean()) throw bad();
                return Value(j.get<bool>());
            case ValueKind::String:
                if (!j.is_string()) throw bad();
                return Value(j.get<std::string>());
            case ValueKind::Color: return Value(read_color(j, where));
            case ValueKind::Vec3: return Value(read_vec3(j, where));
            case ValueKind::Object: {
                if (j.is_null()) return Value();
                if (!j.is_string()) throw bad();
                GameObject* target = resolve(j.get<std::string>(), o);
                if (!target) throw LoadError{where + ": no object at \"" + j.get<std::string>() + "\""};
                return Value(target->ref());
            }
            case ValueKind::Component: {
                if (j.is_null()) return Value();
                if (!j.is_string()) throw bad();
                GameObject* target = resolve(j.get<std::string>(), o);
                if (!target) throw LoadError{where + ": no object at \"" + j.get<std::string>() + "\""};
                Ref<Component> c = t.pick ? t.pick(*target) : Ref<Component>();
                if (!c) throw LoadError{where + ": " + target->path() + " has no " + t.detail};
                return Value(c);
            }
            case ValueKind::Asset: {
                if (j.is_null()) return Value();
                if (!j.is_string()) throw bad();
                Value v = t.load_asset ? t.load_asset(j.get<std::string>()) : Value();
                if (v.is_none()) throw LoadError{where + ": unknown " + t.detail + " \"" + j.get<std::string>() + "\""};
                return v;
            }
            case ValueKind::Binding: return read_binding(j, o, where);
        }
        throw bad();
    }

    Color read_color(const json& j, const std::string& where) const {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s.size() == 7 || s.size() == 9) {
                if (s[0] == '#') {
                    try {
                        unsigned long v = std::stoul(s.substr(1), nullptr, 16);
                        if (s.size() == 7) v = (v << 8) | 0xff;
                        return {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f,
                                (v & 255) / 255.f};
                    } catch (...) {
                    }
                }
            }
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            bool ok = true;
            for (auto& e : j) ok = ok && e.is_number();
            if (ok) return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
        }
        throw LoadError{where + ": expected a colour [r, g, b, a] or \"#rrggbb\", got " + j.dump()};
    }

    Value read_binding(const json& j, GameObject& o, const std::string& where) {
        if (!j.is_object() || !j.contains("target") || !j.contains("op"))
            throw LoadError{where + ": a binding needs \"target\" and \"op\""};
        GameObject* target = resolve(j["target"].get<std::string>(), o);
        if (!target) throw LoadError{where + ": no object at \"" + j["target"].get<std::string>() + "\""};
        std::string op = j["op"].get<std::string>();
        std::string type = j.value("type", "");
        Component* chosen = nullptr;
        for (auto& c : target->components()) {
            const TypeInfo* info = Registry::instance().find(c->type_name());
            if (!info || (!type.empty() && c->type_name() != type)) continue;
            if (info->op(op)) { chosen = c.get(); break; }
        }
        if (!chosen) throw LoadError{where + ": unknown operation \"" + op + "\" on " + target->path()};
        const OperationInfo* info = Registry::instance().find(chosen->type_name())->op(op);
        Value arg;
        if (j.contains("arg")) {
            const json& a = j["arg"];
            switch (info->arg) {
                case ArgKind::None: throw LoadError{where + ": " + op + " takes no argument"};
                case ArgKind::Int:
                    if (!a.is_number_integer()) throw LoadError{where + ": " + op + " takes an integer"};
                    arg = Value(a.get<int64_t>());
                    break;
                case ArgKind::Float:
                    if (!a.is_number()) throw LoadError{where + ": " + op + " takes a number"};
                    arg = Value(a.get<double>());
                    break;
                case ArgKind::Bool:
                    if (!a.is_boolean()) throw LoadError{where + ": " + op + " takes true or false"};
                    arg = Value(a.get<bool>());
                    break;
                case ArgKind::String:
                    if (!a.is_string()) throw LoadError{where + ": " + op + " takes a string"};
                    arg = Value(a.get<std::string>());
                    break;
            }
        } else if (info->arg != ArgKind::None) {
            throw LoadError{where + ": " + op + " needs an \"arg\""};
        }
        ValueList l{Value(chosen->ref<Component>()), Value(op)};
        if (!arg.is_none()) l.push_back(arg);
        return Value(l);
    }

    World& world_;
    Scene& scene_;
    std::string label_;
    const json& templates_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> persistent_;
};

}  // namespace

std::string read_scene_name(const std::string& path, std::string& error) {
    std::string text;
    if (!read_file(path, text)) {
        error = path + ": cannot be read";
        return {};
    }
    try {
        json j = parse(text, path);
        if (!j.is_object() || !j.contains("scene") || !j["scene"].is_string() || j["scene"].get<std::string>().empty()) {
            error = path + ": missing \"scene\" name";
            return {};
        }
        return j["scene"].get<std::string>();
    } catch (const LoadError& e) {
        error = e.text;
        return {};
    }
}

SceneBuild build_scene_from_text(World& world, const std::string& text, const std::string& label) {
    SceneBuild out;
    try {
        json j = parse(text, label);
        if (!j.is_object() || !j.contains("scene") || !j["scene"].is_string())
            throw LoadError{label + ": missing \"scene\" name"};
        static const json no_templates = json::object();
        const json& templates = j.contains("templates") ? j["templates"] : no_templates;
        auto scene = world.new_scene(j["scene"].get<std::string>());
        Builder b(world, *scene, label, templates);
        if (j.contains("objects")) {
            if (!j["objects"].is_array()) throw LoadError{label + ": \"objects\" must be an array"};
            for (auto& o : j["objects"]) b.create(o, nullptr);
        }
        b.set_fields();
        for (GameObject* p : b.persistent()) p->mark_persistent();
        out.scene = std::move(scene);
    } catch (const LoadError& e) {
        out.error = e.text;
    } catch (const json::exception& e) {
        out.error = label + ": " + e.what();
    }
    return out;
}

SceneBuild build_scene(World& world, const std::string& path) {
    std::string text;
    if (!read_file(path, text)) return {nullptr, path + ": cannot be read"};
    return build_scene_from_text(world, text, path);
}

}  // namespace engine
