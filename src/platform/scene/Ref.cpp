/*
 * Builds the error line for a dereferenced empty handle and logs it unless the current
 * EngineContext already holds the same line.
 */
#include "platform/scene/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_set>

#include "platform/core/EngineContext.h"
#include "platform/log/Log.h"

namespace engine::detail {

namespace {

// Places already reported: a behaviour that steps every frame says it once.
struct ReportedRefs {
    std::unordered_set<std::string> places;
};

}  // namespace

void report_empty_ref(const char* type_name, const std::string* origin) {
    int status = 0;
    // The result is malloc'd, hence the free once n has its copy; on failure it is null, which
    // free accepts.
    char* dm = abi::__cxa_demangle(type_name, nullptr, nullptr, &status);
    std::string n = (status == 0 && dm) ? dm : type_name;
    std::free(dm);
    std::string line = "missing reference to a " + n + ": step skipped";
    if (origin) line = *origin + ": " + line;
    if (EngineContext::current().state<ReportedRefs>().places.insert(line).second) log::error(line);
}

}  // namespace engine::detail
