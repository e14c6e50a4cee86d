/*
 * Turns typed members and methods of component classes into untyped entries that work on
 * Component& and Value. Static initialisers made by the macro call register_type(), which adds a
 * TypeInfo and hands it to a TypeBuilder; the builder wraps member pointers in lambdas, with
 * Convert for fields and ArgOf for operation arguments. Those lambdas cast the component to its
 * class without a check, so an entry may be used just with a component of the type it was
 * registered for.
 */
#pragma once
// Type registry: every component type registers its name, its fields in
// declaration order, its class-wide fields and its bindable operations once,
// next to its class. Scene files, controls and the script runner use it.
//
//   REGISTER_COMPONENT(GamePlay) {
//       t.field("num", &GamePlay::num);
//       t.field("Arrow", &GamePlay::Arrow).required();
//       t.static_field("StopCo", &GamePlay::StopCo);
//       t.op("InstExit", &GamePlay::InstExit);
//   }
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Value.h"

namespace engine {

// Assets by name: each asset type specialises this next to its class with
// `static constexpr const char* kind` and `static std::shared_ptr<T> load(const std::string&)`
// (null when the name is unknown).
template <class T>
struct AssetTraits;

// A list is not a kind of its own: it has its element's kind with ValueType::array set. Float
// stands for both float and double members.
enum class ValueKind { Int, Float, Bool, String, Color, Vec3, Object, Component, Asset, Binding };

// The two functions are filled by the Convert of component references and of assets, and are empty
// for the other kinds, so test them before a call. For a list they handle one element, since the
// list takes over its element's type.
struct ValueType {
    ValueKind kind = ValueKind::Int;
    bool array = false;
    std::string detail;  // asset kind, or component type name
    // For component references: the component of the right type on an object.
    std::function<Ref<Component>(GameObject&)> pick;
    // For assets: load by name (null when unknown).
    std::function<Value(const std::string&)> load_asset;
    std::string describe() const;
    static ValueType of(ValueKind k) {
        ValueType t;
        t.kind = k;
        return t;
    }
};

struct OperationInfo;

// A control's event bound to a behaviour's operation, with an optional argument.
struct Binding {
    // A weak handle: the binding does not keep its target alive, and the target reads as empty
    // once destroyed.
    Ref<Component> target;
    // Not owned by the binding.
    const OperationInfo* op = nullptr;
    Value arg;
    void invoke() const;
};

// Tells which ArgOf reads the argument; None marks an operation without a parameter.
enum class ArgKind { None, Int, Float, Bool, String };

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // The Value is ignored when arg is None.
    std::function<void(Component&, const Value&)> call;
};

struct FieldInfo {
    std::string name;
    ValueType type;
    // A reference the behaviour cannot do its work without: a scene that
    // leaves it unset still loads, with one warning naming it.
    bool required = false;
    // Returns an error text, empty on success.
    std::function<std::string(Component&, const Value&)> set;
    std::function<Value(Component&)> get;
    // The values a scene may give (each element, each part of a vector):
    // what reaches physics or a loop has bounds.
    std::optional<std::pair<double, double>> range;
    // For references: tells the field's handles where they were set.
    std::function<void(Component&, const std::string& origin)> set_origin;
};

// There is no Component parameter here: the functions hold a pointer to the variable itself, which
// has to live as long as the entry.
struct StaticFieldInfo {
    std::string name;
    ValueType type;
    std::function<std::string(const Value&)> set;
    std::function<Value()> get;
    std::function<void()> reset;  // back to the value it had when registered
};

struct TypeInfo {
    std::string name;
    // The new component has no object yet; GameObject::add_component() sets that and the type
    // name.
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<StaticFieldInfo> statics;
    std::vector<OperationInfo> ops;
    const FieldInfo* field(const std::string& n) const;
    const StaticFieldInfo* static_field(const std::string& n) const;
    const OperationInfo* op(const std::string& n) const;
};

class Registry {
public:
    static Registry& instance();
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(const std::type_info& t) const;
    const std::map<std::string, TypeInfo>& types() const { return types_; }
    TypeInfo& add(const std::string& name, const std::type_info& t);
    // Every registered class-wide field back to its value at registration, so
    // one run (or test) does not leave its flags to the next.
    void reset_class_fields();

private:
    // A std::map leaves its elements in place as others are added, so a reference or pointer to
    // one TypeInfo outlasts later registrations.
    std::map<std::string, TypeInfo> types_;
    std::map<std::type_index, std::string> by_type_;
};

// ---- conversions between member types and Values -------------------------

template <class T, class = void>
struct Convert;

// Lets TypeBuilder::field() see at compile time whether a member is a handle, which alone can take
// an origin.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using type = T;
};

template <class T>
struct IsRefList : std::false_type {};
template <class T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {};

std::string type_error(const ValueType& want, const Value& got);

// The Convert specialisations share one shape: type() describes the member, from() reads a Value
// into it and returns an error text or an empty string, and to() makes a Value from it. Here a
// mismatch returns before out is written, so the member keeps its old value. A double is refused,
// even a whole one.
template <>
struct Convert<int> {
    static ValueType type() { return ValueType::of(ValueKind::Int); }
    static std::string from(const Value& v, int& out) {
        if (!v.is<int64_t>()) return type_error(type(), v);
        out = static_cast<int>(v.as<int64_t>());
        return {};
    }
    static Value to(const int& x) { return Value(int64_t(x)); }
};
template <>
struct Convert<float> {
    static ValueType type() { return ValueType::of(ValueKind::Float); }
    static std::string from(const Value& v, float& out) {
        // A whole number is taken as well: an int64_t 2 gives 2.0f, though a double does not fit
        // an int field.
        if (v.is<double>())
            out = static_cast<float>(v.as<double>());
        else if (v.is<int64_t>())
            out = static_cast<float>(v.as<int64_t>());
        else
            return type_error(type(), v);
        return {};
    }
    // Widening to double is exact, so from() gives back the same float: 0.1f goes through about
    // 0.100000001490116.
    static Value to(const float& x) { return Value(double(x)); }
};
template <>
struct Convert<double> {
    static ValueType type() { return ValueType::of(ValueKind::Float); }
    static std::string from(const Value& v, double& out) {
        if (v.is<double>())
            out = v.as<double>();
        else if (v.is<int64_t>())
            out = static_cast<double>(v.as<int64_t>());
        else
            return type_error(type(), v);
        return {};
    }
    static Value to(const double& x) { return Value(x); }
};
template <>
struct Convert<bool> {
    static ValueType type() { return ValueType::of(ValueKind::Bool); }
    static std::string from(const Value& v, bool& out) {
        // Numbers are not read as truth values: 1 is a type error.
        if (!v.is<bool>()) return type_error(type(), v);
        out = v.as<bool>();
        return {};
    }
    static Value to(const bool& x) { return Value(x); }
};
template <>
struct Convert<std::string> {
    static ValueType type() { return ValueType::of(ValueKind::String); }
    static std::string from(const Value& v, std::string& out) {
        if (!v.is<std::string>()) return type_error(type(), v);
        out = v.as<std::string>();
        return {};
    }
    static Value to(const std::string& x) { return Value(x); }
};
template <>
struct Convert<Color> {
    static ValueType type() { return ValueType::of(ValueKind::Color); }
    static std::string from(const Value& v, Color& out) {
        if (!v.is<Color>()) return type_error(type(), v);
        out = v.as<Color>();
        return {};
    }
    static Value to(const Color& x) { return Value(x); }
};
template <>
struct Convert<Vec3> {
    static ValueType type() { return ValueType::of(ValueKind::Vec3); }
    static std::string from(const Value& v, Vec3& out) {
        if (!v.is<Vec3>()) return type_error(type(), v);
        out = v.as<Vec3>();
        return {};
    }
    static Value to(const Vec3& x) { return Value(x); }
};
template <>
struct Convert<Ref<GameObject>> {
    static ValueType type() { return ValueType::of(ValueKind::Object); }
    static std::string from(const Value& v, Ref<GameObject>& out) {
        if (v.is_none()) {
            // reset() drops the target but keeps the handle's origin, so a later use of the empty
            // handle can still name its field.
            out.reset();
            return {};
        }
        if (!v.is<Ref<GameObject>>()) return type_error(type(), v);
        out = v.as<Ref<GameObject>>();
        return {};
    }
    static Value to(const Ref<GameObject>& x) { return Value(x); }
};
template <>
struct Convert<Binding> {
    static ValueType type() { return ValueType::of(ValueKind::Binding); }
    static std::string from(const Value& v, Binding& out);
    static Value to(const Binding& b);
};

const std::string& registered_name(const std::type_info& t);

template <class T>
struct Convert<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static ValueType type() {
        ValueType t = ValueType::of(ValueKind::Component);
        t.detail = registered_name(typeid(T));
        // Gives the first component on the object that is a T or derives from it, or an empty
        // handle when there is none.
        t.pick = [](GameObject& o) -> Ref<Component> {
            T* c = o.get_component<T>();
            return c ? c->template ref<Component>() : Ref<Component>();
        };
        return t;
    }
    static std::string from(const Value& v, Ref<T>& out) {
        if (v.is_none()) {
            out.reset();
            return {};
        }
        if (!v.is<Ref<Component>>()) return type_error(type(), v);
        // The Value holds the handle as a plain Component, so the real type is checked here.
        auto sp = std::dynamic_pointer_cast<T>(v.as<Ref<Component>>().lock());
        // A null sp has two causes. If the source handle is still alive the component is of the
        // wrong type, which is an error; if it is empty, the field just becomes empty too.
        if (!sp && v.as<Ref<Component>>()) return type_error(type(), v);
        // The temporary has no origin, so the assignment keeps the one out already had.
        out = Ref<T>(sp);
        return {};
    }
    static Value to(const Ref<T>& x) { return Value(Ref<Component>(x.lock())); }
};

// Chosen for a shared_ptr whose T has an AssetTraits with a kind; other shared_ptr members have no
// Convert and do not compile as fields.
template <class T>
struct Convert<std::shared_ptr<T>, std::void_t<decltype(AssetTraits<T>::kind)>> {
    static ValueType type() {
        ValueType t = ValueType::of(ValueKind::Asset);
        t.detail = AssetTraits<T>::kind;
        t.load_asset = [](const std::string& name) -> Value {
            // Loads just to find out whether the name is known. The Value carries kind and name,
            // not the asset, and from() loads by that name again.
            if (!AssetTraits<T>::load(name)) return Value();
            return Value(AssetName{AssetTraits<T>::kind, name});
        };
        return t;
    }
    static std::string from(const Value& v, std::shared_ptr<T>& out) {
        if (v.is_none()) {
            out.reset();
            return {};
        }
        if (!v.is<AssetName>()) return type_error(type(), v);
        // Unlike a wrong type, an unknown name does change the field: out is null when the error
        // text is returned.
        out = AssetTraits<T>::load(v.as<AssetName>().name);
        if (!out)
            return "unknown " + std::string(AssetTraits<T>::kind) + " \"" + v.as<AssetName>().name + "\"";
        return {};
    }
    static Value to(const std::shared_ptr<T>& x) {
        if (!x) return Value();
        // For a value to survive to() and then from(), the asset's name has to be one that load()
        // knows.
        return Value(AssetName{AssetTraits<T>::kind, x->name});
    }
};

template <class T>
struct Convert<std::vector<T>> {
    static ValueType type() {
        ValueType t = Convert<T>::type();
        t.array = true;
        return t;
    }
    static std::string from(const Value& v, std::vector<T>& out) {
        if (!v.is<ValueList>()) return type_error(type(), v);
        // Filled aside so that a bad element leaves the old list whole: for a vector of int, the
        // values 1, 2, "x" fail at the third, and out still has what it had before.
        std::vector<T> tmp;
        for (auto& e : v.as<ValueList>()) {
            T x{};
            auto err = Convert<T>::from(e, x);
            if (!err.empty()) return err;
            tmp.push_back(std::move(x));
        }
        out = std::move(tmp);
        return {};
    }
    static Value to(const std::vector<T>& xs) {
        ValueList l;
        for (auto& x : xs) l.push_back(Convert<T>::to(x));
        return Value(l);
    }
};

template <class A>
struct ArgOf;
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int get(const Value& v) {
        return v.is<int64_t>() ? int(v.as<int64_t>()) : v.is<double>() ? int(v.as<double>()) : 0;
    }
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float get(const Value& v) {
        return v.is<double>() ? float(v.as<double>()) : v.is<int64_t>() ? float(v.as<int64_t>()) : 0.f;
    }
};
template <>
struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool get(const Value& v) { return v.is<bool>() && v.as<bool>(); }
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string get(const Value& v) {
        return v.is<std::string>() ? v.as<std::string>() : std::string();
    }
};

// Fills one TypeInfo, which it refers to but does not own. The methods return the builder, so
// required() and range() can follow a field() call; both act on the field added last, so their
// place in the chain matters.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(const std::string& name, M C::*member) {
        FieldInfo f;
        f.name = name;
        f.type = Convert<M>::type();
        // The member pointer is captured by value, so one entry serves all components of class C.
        f.set = [member](Component& c, const Value& v) {
            return Convert<M>::from(v, static_cast<C&>(c).*member);
        };
        f.get = [member](Component& c) { return Convert<M>::to(static_cast<C&>(c).*member); };
        if constexpr (IsRef<M>::value) {
            f.set_origin = [member](Component& c, const std::string& origin) {
                (static_cast<C&>(c).*member).set_origin(std::make_shared<const std::string>(origin));
            };
        } else if constexpr (IsRefList<M>::value) {
            // Call this after set: reading a list replaces its handles, while a single handle
            // keeps its origin through an assignment. An origin ending in "GamePlay.Arrow" becomes
            // "GamePlay.Arrow[0]" for the first element.
            f.set_origin = [member](Component& c, const std::string& origin) {
                auto& list = static_cast<C&>(c).*member;
                for (size_t i = 0; i < list.size(); ++i)
                    list[i].set_origin(
                        std::make_shared<const std::string>(origin + "[" + std::to_string(i) + "]"));
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Marks the field registered last as required (see FieldInfo).
    TypeBuilder& required() {
        // Without a field before it, the call does nothing.
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }
    // Bounds of the field added last, checked as a scene sets it.
    TypeBuilder& range(double lo, double hi) {
        // Needs a field already added, as back() on an empty vector is undefined. The field's set
        // function does not look at the range.
        info_.fields.back().range = std::make_pair(lo, hi);
        return *this;
    }
    template <class M>
    TypeBuilder& static_field(const std::string& name, M* var) {
        StaticFieldInfo f;
        f.name = name;
        f.type = Convert<M>::type();
        f.set = [var](const Value& v) { return Convert<M>::from(v, *var); };
        f.get = [var]() { return Convert<M>::to(*var); };
        // Copies the value at registration, so the variable must have its initial value by then. A
        // flag that is false here and set to true in a run is false again after reset.
        f.reset = [var, initial = *var]() { *var = initial; };
        info_.statics.push_back(std::move(f));
        return *this;
    }
    // The parameter list of fn picks between this overload and the one for a single argument.
    TypeBuilder& op(const std::string& name, void (C::*fn)()) {
        info_.ops.push_back(
            {name, ArgKind::None, [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& op(const std::string& name, void (C::*fn)(A)) {
        using Arg = std::decay_t<A>;
        // Arg is the parameter type without const and reference, so a method taking const
        // std::string& uses ArgOf<std::string>. The value that get() returns lives until the
        // method has returned.
        info_.ops.push_back({name, ArgOf<Arg>::kind, [fn](Component& c, const Value& v) {
                                 (static_cast<C&>(c).*fn)(ArgOf<Arg>::get(v));
                             }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// Returns true only so that a static variable's initialiser can make the call.
template <class C>
bool register_type(const char* name, void (*fn)(TypeBuilder<C>&)) {
    TypeInfo& info = Registry::instance().add(name, typeid(C));
    info.create = [] {
        auto c = std::make_shared<C>();
        // Same step as in GameObject::add_component<T>(). Without it the component would keep
        // kAllPhases and count as overriding all the per-frame and contact calls.
        c->frame_phases = phases_of<C>();
        return std::static_pointer_cast<Component>(c);
    };
    TypeBuilder<C> b(info);
    fn(b);
    return true;
}

}  // namespace engine

// Declares the registering function, then a static bool whose initialiser runs it, and last opens
// the function's definition, so that the braces after the macro become its body. The class name is
// pasted into identifiers and also becomes the registered name, so it must be a plain name without
// a namespace in front. The builder is called t in that body.
#define REGISTER_COMPONENT(Class)                                          \
    static void tractor_register_##Class(::engine::TypeBuilder<Class>& t); \
    [[maybe_unused]] static const bool tractor_registered_##Class =        \
        ::engine::register_type<Class>(#Class, &tractor_register_##Class); \
    static void tractor_register_##Class([[maybe_unused]] ::engine::TypeBuilder<Class>& t)
