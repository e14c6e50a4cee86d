#include "platform/core/EngineContext.h"

#include <atomic>

namespace engine {

namespace {
EngineContext* current_context = nullptr;
}  // namespace

EngineContext::EngineContext() : previous_(current_context) { current_context = this; }

EngineContext::~EngineContext() {
    // State goes while this context is still current: a subsystem's state may
    // reach the services it names.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) slots_[*it].reset();
    if (current_context == this) current_context = previous_;
}

EngineContext& EngineContext::current() {
    if (current_context) return *current_context;
    // Never freed: handles in static fields may reach it while the process exits.
    static EngineContext* process = new EngineContext(ProcessTag{});
    return *process;
}

std::size_t EngineContext::next_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace engine
