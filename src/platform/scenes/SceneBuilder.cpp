/*
 * Turns parsed scene JSON into live objects in two passes. The first, entered through create_root
 * or fill, goes depth first: it applies an object's own keys, adds its components, queues them in
 * pending_ with their JSON, then builds its children. set_fields is the second pass and must come
 * after the last object is created, because a field may refer to an object that appears later in
 * the file. The queue and the layers hold pointers into the caller's JSON, which must stay alive
 * and unmoved until set_fields returns. Bad input goes to refuse, and the code after such calls
 * relies on it not returning.
 */
#include "platform/scenes/SceneBuilder.h"

#include <algorithm>
#include <cstdio>

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scenes/SceneFields.h"
#include "platform/scenes/SceneValues.h"

namespace engine::scenefile {

namespace {

// Paths of objects 64 deep can be long; the end names the object.
std::string short_path(const std::string& p) {
    // With kMaxQuote at 80 the limit is 240 bytes, so a 300 byte path comes out as "..." and its
    // last 240 bytes.
    constexpr size_t kMax = 3 * kMaxQuote;
    return p.size() <= kMax ? p : "..." + p.substr(p.size() - kMax);
}

// A key missing from this list is refused by set_keys before its branch is reached, so a new key
// has to be added in both places. "name" and "template" pass here but have no branch there, since
// create and layers_of read them.
bool is_object_key(const std::string& k) {
    static const char* const keys[] = {"name",   "template", "children", "components", "tag",
                                       "active", "position", "rotation", "scale",      "persistent"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* s) { return k == s; });
}

std::string number(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// Both ends are allowed: with a range of 0 to 1, 1 passes and 1.5 is refused. Vectors are checked
// per component and lists per element, by recursion; values of other types pass unchecked.
void check_range(const Value& v, const std::pair<double, double>& r, const std::string& where) {
    auto check = [&](double d) {
        if (d < r.first || d > r.second)
            refuse(where, "out of range: " + number(d) + " (from " + number(r.first) + " to " +
                              number(r.second) + ")");
    };
    if (v.is<int64_t>())
        check(static_cast<double>(v.as<int64_t>()));
    else if (v.is<double>())
        check(v.as<double>());
    else if (v.is<Vec3>())
        for (float c : {v.as<Vec3>().x, v.as<Vec3>().y, v.as<Vec3>().z}) check(c);
    else if (v.is<ValueList>())
        for (auto& e : v.as<ValueList>()) check_range(e, r, where);
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, Scene& scene, std::string label, const json& templates)
    : world_(world), scene_(scene), label_(std::move(label)), templates_(templates) {
    // Without this check, a "templates" of the wrong type would go unnoticed in a scene that uses
    // no template, and would show up as "unknown template" in one that does.
    if (!templates_.is_object())
        refuse(label_ + ": templates", "expected a JSON object, got " + quote(templates_));
}

// The nearest definition wins, as defs starts with the object's own keys. A key set to null still
// counts as found and hides the same key in a template. When nothing matches, *layer keeps its old
// value.
const json* SceneBuilder::Layers::find(const std::string& key, size_t* layer) const {
    for (size_t i = 0; i < defs.size(); ++i) {
        auto it = defs[i]->find(key);
        if (it != defs[i]->end()) {
            if (layer) *layer = i;
            return &*it;
        }
    }
    return nullptr;
}

std::string SceneBuilder::at(const GameObject& o, const std::string& field) const {
    return label_ + ": " + short_path(o.path()) + ": " + field;
}

void SceneBuilder::create_root(const json& def, const std::string& place) { create(def, nullptr, place, 1); }

// The object already exists, so it is not counted in objects_ and a "name" in `def` does not
// rename it. It stands at depth 1 like a root, which puts its children at depth 2.
void SceneBuilder::fill(GameObject& o, const json& def, const std::string& place) {
    if (!def.is_object()) refuse(label_ + ": " + place, "expected an object definition, got " + quote(def));
    const Layers layers = layers_of(def, label_ + ": " + place);
    set_keys(o, layers);
    create_children(o, layers, 1);
}

// For an object that uses Oak, where Oak uses Tree, defs becomes {object, Oak, Tree} and templates
// {Oak, Tree}.
SceneBuilder::Layers SceneBuilder::layers_of(const json& def, const std::string& where) const {
    Layers l;
    l.defs.push_back(&def);
    for (const json* cur = &def; cur->contains("template");) {
        const std::string& t = read_string((*cur)["template"], where + ": template");
        // If an object uses A, A uses B and B uses A, the third round finds A already listed and
        // reports "A" -> "B" -> "A". Without this test the walk would not end.
        if (std::find(l.templates.begin(), l.templates.end(), t) != l.templates.end()) {
            std::string loop;
            for (auto& n : l.templates) {
                loop += '"';
                loop += printable(n);
                loop += "\" -> ";
            }
            refuse(where + ": template", "templates name each other in a loop: " +
                                             printable(loop + "\"" + t + "\"", 3 * kMaxQuote));
        }
        auto it = templates_.find(t);
        if (it == templates_.end()) refuse(where + ": template", "unknown template \"" + printable(t) + "\"");
        if (!it->is_object())
            refuse(label_ + ": templates." + printable(t), "expected a JSON object, got " + quote(*it));
        l.templates.push_back(t);
        l.defs.push_back(&*it);
        cur = &*it;
    }
    return l;
}

void SceneBuilder::create(const json& def, GameObject* parent, const std::string& place, int depth) {
    const std::string in_parent = label_ + ": " + (parent ? short_path(parent->path()) + ": " : "");
    if (!def.is_object()) refuse(in_parent + place, "expected an object definition, got " + quote(def));
    // Until the name is known, errors name the place in the parent.
    const std::string own_name =
        def.contains("name") && def["name"].is_string() ? def["name"].get<std::string>() : "";
    const std::string where =
        own_name.empty()
            ? in_parent + place
            : label_ + ": " + short_path((parent ? parent->path() : "") + "/" + printable(own_name));
    const Layers layers = layers_of(def, where);
    // The name may come from a template. In that case `where` still shows the place in the parent,
    // as it was made from the object's own keys alone.
    const json* name_j = layers.find("name");
    if (!name_j) refuse(in_parent + place, "object without a name");
    const std::string& name = read_name(*name_j, where + ": name");
    // Roots are at depth 1, so depth 64 is accepted and 65 refused. This also bounds the recursion
    // between create and create_children.
    if (depth > kMaxChildDepth)
        refuse(where, "children nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
    if (++objects_ > kMaxObjects)
        refuse(where, "the scene has more than " + std::to_string(kMaxObjects) + " objects");
    // The parent's address keeps equal names under different parents apart, while roots share the
    // null parent and so must differ from each other. The check runs before scene_.create, so no
    // duplicate is made.
    if (!sibling_names_.insert(std::to_string(reinterpret_cast<uintptr_t>(parent)) + "/" + name).second)
        refuse(where + ": name", "another object here is already named \"" + printable(name) + "\"");
    GameObject* o = scene_.create(name, parent);
    set_keys(*o, layers);
    create_children(*o, layers, depth);
}

void SceneBuilder::set_keys(GameObject& o, const Layers& layers) {
    Pending p{&o, {}};
    // Each key is applied once, from the nearest layer that has it, and its value replaces the
    // farther one whole. An object's own "components" array therefore drops the template's
    // components instead of adding to them, and its own "persistent": false beats a template's
    // true.
    for (size_t li = 0; li < layers.defs.size(); ++li) {
        for (auto& [key, val] : layers.defs[li]->items()) {
            size_t first = 0;
            layers.find(key, &first);
            if (first != li) continue;  // a nearer layer has this key
            const std::string where = at(o, printable(key));
            if (!is_object_key(key)) refuse(where, "unknown object key");
            if (key == "children") continue;  // built after the object's own keys
            // The children list has been skipped by now, so its nesting does not count towards the
            // depth allowed for a value.
            check_value_depth(val, where);
            if (key == "tag")
                o.set_tag(read_string(val, where));
            else if (key == "active")
                o.set_active(read_bool(val, where));
            else if (key == "position")
                o.set_local_position(read_vec3(val, where));
            else if (key == "rotation")
                o.set_local_euler_angles(read_vec3(val, where));
            else if (key == "scale")
                o.set_local_scale(read_vec3(val, where));
            else if (key == "persistent" && read_bool(val, where))
                persistent_.push_back(&o);
            else if (key == "components") {
                if (!val.is_array()) refuse(where, "expected an array, got " + quote(val));
                for (size_t i = 0; i < val.size(); ++i)
                    p.comps.emplace_back(add_component(o, val[i], i), &val[i]);
            }
        }
    }
    pending_.push_back(std::move(p));
}

void SceneBuilder::create_children(GameObject& o, const Layers& layers, int depth) {
    size_t layer = 0;
    const json* ch = layers.find("children", &layer);
    if (!ch) return;
    if (!ch->is_array()) refuse(at(o, "children"), "expected an array, got " + quote(*ch));
    // The same list inside itself would be built without end.
    if (std::find(open_children_.begin(), open_children_.end(), ch) != open_children_.end())
        refuse(at(o, "template"), layer == 0 ? std::string("its children contain themselves")
                                             : "template \"" + printable(layers.templates[layer - 1]) +
                                                   "\" is used inside its own children");
    // Lists are compared by address. If a child of Tree uses Tree without a "children" key of its
    // own, find returns this same list again and the build is refused. The pop below lets two
    // siblings use one template, as only lists still being built count.
    open_children_.push_back(ch);
    for (size_t i = 0; i < ch->size(); ++i)
        create((*ch)[i], &o, "children[" + std::to_string(i) + "]", depth + 1);
    open_children_.pop_back();
}

// Only creates and attaches the component. Its fields wait for set_fields, though an unknown type
// is refused here already.
Component* SceneBuilder::add_component(GameObject& o, const json& def, size_t index) {
    const std::string where = at(o, "components[" + std::to_string(index) + "]");
    if (!def.is_object() || !def.contains("type") || !def["type"].is_string())
        refuse(where, "a component needs a \"type\"");
    const std::string& type = def["type"].get_ref<const std::string&>();
    const TypeInfo* info = Registry::instance().find(type);
    if (!info || !info->create) refuse(where, "unknown component type \"" + printable(type) + "\"");
    return o.add_component(info->create(), type);
}

// Objects come in creation order, parents before their children. pending_ is not emptied, so a
// second call would set every field again.
void SceneBuilder::set_fields() {
    for (auto& p : pending_)
        for (auto& [c, def] : p.comps) set_component_fields(*p.obj, *c, *def);
}

void SceneBuilder::set_component_fields(GameObject& o, Component& c, const json& def) {
    const TypeInfo* info = Registry::instance().find(c.type_name());
    const SceneFields fields(world_, scene_);
    for (auto& [key, val] : def.items()) {
        if (key == "type") continue;
        const std::string where = at(o, c.type_name() + "." + printable(key));
        if (key == "enabled") {
            c.set_enabled(read_bool(val, where));
            continue;
        }
        // "type" and "enabled" are handled above, so a registered field with either name could not
        // be set from a file.
        const FieldInfo* f = info->field(key);
        if (!f) refuse(where, "unknown field");
        Value v = fields.to_value(val, f->type, o, where);
        // The range applies to the converted value and is tested before the setter runs, so a
        // value out of range never reaches the component. The setter can still reject a value by
        // returning a text, which becomes the error; an empty text means success.
        if (f->range) check_range(v, *f->range, where);
        if (std::string err = f->set(c, v); !err.empty()) refuse(where, printable(err, 2 * kMaxQuote));
    }
    // Set or left out, a reference says where it is when found empty.
    for (auto& f : info->fields)
        if (f.set_origin) f.set_origin(c, at(o, c.type_name() + "." + f.name));
    warn_unset_required(o, c, *info, def);
}

// A field given as null counts as not set, the same as one left out. This only logs, so the scene
// still loads.
void SceneBuilder::warn_unset_required(const GameObject& o, const Component& c, const TypeInfo& info,
                                       const json& def) const {
    for (const FieldInfo& f : info.fields) {
        if (!f.required) continue;
        const auto it = def.find(f.name);
        if (it == def.end() || it->is_null())
            log::info("warning: " + at(o, c.type_name() + "." + f.name) + ": not set, its steps are skipped");
    }
}

}  // namespace engine::scenefile
