#include "missions/TextUnits.h"

#include <cstdint>

namespace missions {

namespace {
// Length in bytes of the UTF-8 sequence starting with `lead`; stray bytes count as one.
size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Walks code points; calls fn(byte_offset, byte_length, units) for each.
template <class Fn>
void for_each_code_point(const std::string& s, Fn fn) {
    size_t pos = 0;
    while (pos < s.size()) {
        size_t len = sequence_length(static_cast<unsigned char>(s[pos]));
        if (pos + len > s.size()) len = s.size() - pos;
        const int units = len == 4 ? 2 : 1;
        if (!fn(pos, len, units)) return;
        pos += len;
    }
}
}  // namespace

int utf16_length(const std::string& utf8) {
    int n = 0;
    for_each_code_point(utf8, [&](size_t, size_t, int units) {
        n += units;
        return true;
    });
    return n;
}

std::string utf16_prefix(const std::string& utf8, int units) {
    size_t end = 0;
    int taken = 0;
    for_each_code_point(utf8, [&](size_t pos, size_t len, int u) {
        if (taken + u > units) return false;
        taken += u;
        end = pos + len;
        return true;
    });
    return utf8.substr(0, end);
}

}  // namespace missions
