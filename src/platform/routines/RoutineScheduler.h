#pragma once
// The routines a world runs: started by components, resumed once a frame
// (after the components' frame step) when their wait is over.
//
// When a routine ends, its frame is freed and it never runs again:
//  - it returns (falls off its end or co_returns);
//  - it is stopped: by name or all of its component's; the world stops all of
//    a component's routines when the component is disabled, its object is
//    deactivated or destroyed, or its scene is replaced;
//  - its component is freed: the next routine pass drops it unresumed;
//  - the world is cleared or goes.
// A routine stopped while it runs (it stops itself, or code it calls stops
// it) goes on to its next wait or its return, and ends there: it is not
// resumed again. A routine awaited by another (`co_await sub()`) runs as a
// part of it: its waits are the awaiting routine's, it ends when that one
// ends, and the awaiting routine goes on when it returns. Only await routines
// of the same component, or ones that reach no component: the routine runs on
// the owner of the routine that awaits it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/routines/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; refused (one error line)
    // when the owner is not on an active object.
    void start(Component& owner, Routine r, const std::string& name);
    // Routines with this name (not empty) that the owner started.
    void stop(Component& owner, const std::string& name);
    // Every routine of the owner, and those whose owner is gone.
    void stop_all(Component& owner);
    // Resumes every routine whose wait is over at these times.
    void run(double game_time, double real_time, long frame);
    // Ends every routine (one running now ends at its next wait or return).
    void clear();
    std::size_t count() const;

private:
    struct Entry;
    void resume(Entry& e);
    void end(Entry& e);
    std::vector<std::unique_ptr<Entry>> entries_;
    bool in_pass_ = false;  // run() is going through entries_
};

}  // namespace engine
