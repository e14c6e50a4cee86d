/*
 * Checks JSON values and converts them to the types the engine uses. A reader tests the type first
 * and the range second, and hands a mismatch to refuse, which throws; values are not clamped into
 * range. `where` goes into the error text and has no effect on the result. The string and name
 * readers return references into the JSON value, which must outlive them.
 */
#include "platform/scenes/SceneValues.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace engine::scenefile {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"; false on any other text.
bool parse_hex_color(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Two digits a step: 7 characters give three components and leave alpha at 1, 9 give four.
    // "#ff8000" becomes 1, 128/255 (about 0.502) and 0.
    for (size_t k = 0; 1 + 2 * k < s.size(); ++k) {
        const int hi = hex_digit(s[1 + 2 * k]), lo = hex_digit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        c[k] = (hi * 16 + lo) / 255.f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// A scalar counts 0, [] counts 1 and [[1]] counts 2. `limit` stops the recursion, so the result
// never exceeds it however deep the value goes.
int depth_of(const json& j, int limit) {
    if (!j.is_structured() || limit <= 0) return 0;
    int deepest = 0;
    for (const json& e : j) deepest = std::max(deepest, depth_of(e, limit - 1));
    return deepest + 1;
}

}  // namespace

void refuse(const std::string& where, const std::string& what) { throw LoadError{where + ": " + what}; }

const std::string& read_string(const json& j, const std::string& where) {
    if (!j.is_string()) refuse(where, "expected a string, got " + quote(j));
    return j.get_ref<const std::string&>();
}

bool read_bool(const json& j, const std::string& where) {
    if (!j.is_boolean()) refuse(where, "expected true or false, got " + quote(j));
    return j.get<bool>();
}

int64_t read_int(const json& j, const std::string& where) {
    if (!j.is_number_integer()) refuse(where, "expected integer, got " + quote(j));
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and pass.
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(INT_MAX)
                                             : j.get<int64_t>() >= INT_MIN && j.get<int64_t>() <= INT_MAX;
    if (!fits) refuse(where, "integer out of range: " + quote(j));
    return j.get<int64_t>();
}

double read_number(const json& j, const std::string& where) {
    if (!j.is_number()) refuse(where, "expected number, got " + quote(j));
    const double d = j.get<double>();
    // Keeps a later narrowing to float from overflowing: 1e39 is a finite double but is refused.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) refuse(where, "number out of range: " + quote(j));
    return d;
}

Vec3 read_vec3(const json& j, const std::string& where) {
    auto part = [&](const json& e) {
        if (!e.is_number()) refuse(where, "expected [x, y, z], got " + quote(j));
        const double d = e.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e6) refuse(where, "value out of range: " + quote(j));
        return static_cast<float>(d);
    };
    if (j.is_number()) {
        const float f = part(j);
        return {f, f, f};
    }
    if (!j.is_array() || j.size() != 3) refuse(where, "expected [x, y, z], got " + quote(j));
    Vec3 v{part(j[0]), part(j[1]), part(j[2])};
    // Components can pass one by one and still be too long together: [800000, 800000, 0] has a
    // length of about 1131371.
    if (glm::length(v) > 1e6f) refuse(where, "value out of range: " + quote(j));
    return v;
}

Color read_color(const json& j, const std::string& where) {
    const std::string expected = "expected a colour [r, g, b, a] or \"#rrggbb\", got " + quote(j);
    if (j.is_string()) {
        Color c;
        if (!parse_hex_color(j.get_ref<const std::string&>(), c)) refuse(where, expected);
        return c;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) refuse(where, expected);
    // Alpha stays 1 when the array has three components.
    float c[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < j.size(); ++k) {
        if (!j[k].is_number()) refuse(where, expected);
        const double d = j[k].get<double>();
        if (!(d >= 0 && d <= 1)) refuse(where, "colour components go from 0 to 1, got " + quote(j));
        c[k] = static_cast<float>(d);
    }
    return {c[0], c[1], c[2], c[3]};
}

const std::string& read_name(const json& j, const std::string& where) {
    if (!j.is_string()) refuse(where, "expected a string, got " + quote(j));
    const std::string& n = j.get_ref<const std::string&>();
    if (n.empty()) refuse(where, "an object needs a name");
    // size() counts bytes, so a non-ASCII letter in UTF-8 uses up more than one of the 128.
    if (n.size() > kMaxNameLength)
        refuse(where, "longer than " + std::to_string(kMaxNameLength) + " characters: " + quote(j));
    if (n.find('/') != std::string::npos || n.find("..") != std::string::npos)
        refuse(where, "a name holds no '/' or \"..\": " + quote(j));
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall below 0x20;
    // unsigned char avoids that.
    for (unsigned char c : n)
        if (c < 0x20 || c == 0x7f) refuse(where, "a name holds no control characters: " + quote(j));
    return n;
}

void check_value_depth(const json& j, const std::string& where) {
    // Counting one level past the maximum is enough: values nested 17 or 100 deep both count 17
    // and are refused, while 16 passes.
    if (depth_of(j, kMaxValueDepth + 1) > kMaxValueDepth)
        refuse(where, "value nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
}

}  // namespace engine::scenefile
