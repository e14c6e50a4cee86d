/*
 * Keeps the put-away handlers and the keep-awake flag in the current engine context, so each
 * context has its own, while the vibrator is one pointer for the whole process.
 */
#include "platform/app/Lifecycle.h"

#include <utility>
#include <vector>

#include "platform/core/EngineContext.h"

namespace engine::app {

namespace {

struct Handler {
    int id;
    std::function<void()> fn;
};

struct State {
    std::vector<Handler> handlers;
    int next = 1;
    bool awake = false;
};

State& state() { return EngineContext::current().state<State>(); }

void (*vibrator_fn)(int) = nullptr;

}  // namespace

int add_put_away_handler(std::function<void()> handler) {
    State& s = state();
    s.handlers.push_back({s.next, std::move(handler)});
    // Ids count up from 1 and are not reused after a removal, so a stale id removes nothing.
    return s.next++;
}

void remove_put_away_handler(int id) {
    auto& list = state().handlers;
    std::erase_if(list, [id](const Handler& h) { return h.id == id; });
}

void put_away() {
    auto list = state().handlers;  // a handler may add or remove handlers
    // A handler removed by an earlier one still runs this time; one added waits for the next call.
    for (auto& h : list) h.fn();
}

void set_keep_awake(bool on) { state().awake = on; }
bool keep_awake() { return state().awake; }

void vibrate(int ms) {
    if (vibrator_fn && ms > 0) vibrator_fn(ms);
}

void set_vibrator(void (*vibrator)(int ms)) { vibrator_fn = vibrator; }

}  // namespace engine::app
