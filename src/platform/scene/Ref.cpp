/*
 * Reports use of an empty handle as one log line, with a readable type name where demangling
 * succeeds.
 */
#include "platform/scene/Ref.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/log/Log.h"

namespace engine::detail {

void report_empty_ref(const char* type_name) {
    int status = 0;
    char* dm = abi::__cxa_demangle(type_name, nullptr, nullptr, &status);
    std::string n = (status == 0 && dm) ? dm : type_name;
    // The demangler's buffer comes from malloc; freeing null does nothing.
    std::free(dm);
    log::error("missing reference to a " + n + ": step skipped");
}

}  // namespace engine::detail
