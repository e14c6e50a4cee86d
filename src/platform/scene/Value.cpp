/*
 * Renders a Value as readable text for messages. to_string visits the variant with one overload
 * per alternative; doubles, colours and vectors share the number formatting of num, and nested
 * lists recurse.
 */
#include "platform/scene/Value.h"

#include <cstdio>
#include <initializer_list>

#include "platform/scene/GameObject.h"

namespace engine {

namespace {
// %g keeps six significant digits and drops trailing zeros: 2.0 gives "2", the same as an integer,
// and 1234567.0 gives "1.23457e+06".
std::string num(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// "[a, b, c]", built by appending: GCC 12 warns (-Wrestrict, wrongly) on a
// literal added before a temporary string.
std::string list(std::initializer_list<double> items) {
    std::string out = "[";
    for (double d : items) {
        // A size above 1 means an item already follows the bracket, so 1, 0.5, 0 becomes "[1, 0.5,
        // 0]".
        if (out.size() > 1) out += ", ";
        out += num(d);
    }
    out += "]";
    return out;
}
}  // namespace

std::string Value::to_string() const {
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return num(d); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const Color& c) const { return list({c.r, c.g, c.b, c.a}); }
        std::string operator()(const Vec3& v) const { return list({v.x, v.y, v.z}); }
        std::string operator()(const Ref<GameObject>& r) const {
            // A reference without a target prints like an empty Value, so the message code never
            // dereferences null.
            auto* o = r.get();
            return o ? o->path() : "none";
        }
        std::string operator()(const Ref<Component>& r) const {
            auto* c = r.get();
            return c ? c->object().path() + ":" + c->type_name() : "none";
        }
        std::string operator()(const AssetName& a) const { return a.kind + " \"" + a.name + "\""; }
        std::string operator()(const ValueList& l) const {
            std::string s = "[";
            for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i].to_string();
            return s + "]";
        }
    };
    return std::visit(V{}, data);
}

}  // namespace engine
