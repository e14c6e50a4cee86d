/*
 * Each wait is turned into a fixed deadline (clock time now plus the delay, or a frame number) for
 * later comparison.
 */
#include "platform/routines/Routine.h"

#include "platform/time/Clock.h"

namespace engine {

WaitAwaiter wait_seconds(double seconds) {
    return {{WaitKind::Scaled, Clock::current().game_time + seconds}};
}

WaitAwaiter wait_real(double seconds) { return {{WaitKind::Unscaled, Clock::current().real_time + seconds}}; }

WaitAwaiter next_frame() { return {{WaitKind::Frames, double(Clock::current().frame + 1)}}; }

}  // namespace engine
