#pragma once
// Texts are stored as UTF-8 but typed and measured in 16-bit units.
#include <string>

namespace missions {

// Number of 16-bit units of a UTF-8 text.
int utf16_length(const std::string& utf8);
// The first `units` 16-bit units of a UTF-8 text, back in UTF-8. A cut inside
// a surrogate pair leaves out the half character.
std::string utf16_prefix(const std::string& utf8, int units);

}  // namespace missions
