/*
 * Takes each service off the list and drops the cached look-ups before destroying it.
 */
#include "platform/core/Service.h"

namespace engine {

void Services::clear() {
    while (!list_.empty()) {
        std::unique_ptr<Service> last = std::move(list_.back());
        list_.pop_back();
        cache_.clear();
        last.reset();
    }
    cache_.clear();
}

}  // namespace engine
